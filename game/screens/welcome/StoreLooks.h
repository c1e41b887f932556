#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Image;
class Juggler;
class Sprite;
} // namespace engine

namespace game {

class MenuArt;
struct CharacterRow;

// How the store shows a pirate's state: a locked one as a navy silhouette lit from behind by the sunset, with
// a padlock beside its price that stands open while the balance covers it, and an unlock answered with a
// short burst of sparkles out from behind the pirate (the menu plays the diamond chime with it). Which pirate
// is selected is deliberately not marked.
struct StoreLooks {
    // The picture the store shows of a pirate: its still frame, or the frame's silhouette while locked.
    [[nodiscard]] static std::string pictureName(const CharacterRow& character);
    // A locked pirate's silhouette is named for its still picture after this.
    static constexpr std::string_view LOCKED_PREFIX = "storeLocked ";
    // How much to grow that picture to show the pirate `shown` times its frame's size: the silhouette is
    // drawn at the store's size already.
    [[nodiscard]] static double zoom(const CharacterRow& character, double shown);
    [[nodiscard]] static std::unique_ptr<engine::Image> padlock(const MenuArt& art, bool opened);
    // The credit's plate, hanging from the screen's top edge: a plate of the given reference size whose top
    // is cut off flat, rim and corners with it, so that it reads as a tab and nothing of the sky shows above
    // it. Drawn at its device size.
    [[nodiscard]] static std::unique_ptr<engine::Image> hangingPlate(const MenuArt& art, double width,
                                                                     double height);
    // Sparkles flying out from behind a picture of the given size centred on (x, y), fading within a second;
    // the burst stays, faded, until the store is redrawn.
    static void celebrate(engine::Sprite& burst, const MenuArt& art, engine::Juggler& juggler, double x,
                          double y, double width, double height);
};

} // namespace game
