#pragma once

#include "engine/Rectangle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Quad;
class Stage;
struct Matrix;
} // namespace engine

namespace game {
class InGame;
struct ItemKindRow;
} // namespace game

namespace app::autopilot {

// The buttons the autopilot knows by their faces.
enum class Control {
    PLAY,
    MENU_LEADERBOARD,
    MENU_STORE,
    MENU_STORE_NEW,
    MENU_EXIT,
    BACK,
    STORE_NEXT,
    STORE_PREV,
    STORE_UNLOCK,
    STORE_SELECT,
    START,
    EXIT_YES,
    EXIT_NO,
    OVER_PLAY_AGAIN,
    OVER_MAIN,
    OVER_LEADERBOARD,
    OVER_STORE,
    OVER_STORE_NEW,
    COUNT
};

// What the autopilot sees of one frame, the way a player reads the screen: the buttons that show (by their
// faces, off the display tree), and the hero, the items, the obstacles and the consumables rows with their
// places, read from the run screen's own objects (an item's kind is its row of the table, whatever picture
// it wears). Only what is drawn and on screen counts: an obstacle still waiting beyond the right edge is not
// seen.
//
// The tree is walked again only when a subtree the walk reads has changed (see treeRevision: children
// added, removed or reordered, an image given another texture), which the play's own layers, read from the
// screen's lists, do not count in. The walk keeps the objects it reads (the buttons, the movie clips, the
// pirate's picture, the run screen and the consumables panel) and the containers on the way to them, hidden
// or not, and each frame reads their visibility, alpha, transforms and states from that short list: the view
// is the one a walk of the whole tree would give.
class ScreenView {
public:
    struct Thing {
        engine::Rectangle bounds;
        int kind = 0; // the item's or the obstacle's type
        const engine::DisplayObject* object = nullptr;
        // An item's row of the run's table; null for an obstacle or an item of no kind.
        const game::ItemKindRow* row = nullptr;

        [[nodiscard]] double centreX() const { return bounds.x + bounds.width / 2; }
        [[nodiscard]] double centreY() const { return bounds.y + bounds.height / 2; }
    };
    // One row of the consumables panel: its button or its disabled or active look.
    struct Row {
        double y = 0;
        bool enabled = false;
        engine::Rectangle bounds;
    };

    // The flight as the steering sees it.
    struct Sight {
        double width = 0;
        double height = 0;
        engine::Rectangle hero;
        std::span<const Thing> items;
        std::span<const Thing> obstacles;
    };

    ScreenView();

    // Reads the stage, and the run screen's play when it is given; allocates nothing once its lists have
    // grown to the game's pools.
    void look(engine::Stage& stage, const game::InGame* run = nullptr);

    [[nodiscard]] bool shows(Control control) const { return controls_[index(control)].shown; }
    // The centre of the control's topmost face; meaningful only when it shows.
    [[nodiscard]] engine::Point centre(Control control) const;
    [[nodiscard]] bool anyControl() const;

    [[nodiscard]] bool heroShown() const { return heroShown_; }
    [[nodiscard]] const engine::Rectangle& hero() const { return hero_; }
    [[nodiscard]] const std::vector<Thing>& items() const { return items_; }
    // Obstacles that can still hit: a crashed one shows its crash picture instead and is left out.
    [[nodiscard]] const std::vector<Thing>& obstacles() const { return obstacles_; }
    // The consumables panel's rows, top to bottom (the catalogue's order).
    [[nodiscard]] const std::vector<Row>& rows() const { return rows_; }
    // The pirate the store shows, by its still picture's texture name; empty outside the store.
    [[nodiscard]] std::string_view storePirate() const { return storePirate_; }

    [[nodiscard]] Sight sight() const { return {width_, height_, hero_, items_, obstacles_}; }
    [[nodiscard]] double width() const { return width_; }
    [[nodiscard]] double height() const { return height_; }

    [[nodiscard]] static std::string_view textureOf(Control control);

private:
    struct Shown {
        bool shown = false;
        engine::Rectangle bounds;
        const engine::DisplayObject* button = nullptr;
    };
    // What a kept object is read for.
    enum class Role : std::uint8_t { CONTAINER, PLAY, ROWS, BUTTON, CLIP, PICTURE };
    // A kept object; the ones after it up to `end` lie inside it. In drawing order.
    struct Node {
        const engine::DisplayObject* object = nullptr;
        std::size_t end = 0;
        Role role = Role::CONTAINER;
    };
    // A container being read: where its stretch of the list ends, its alpha, whether it moved above_.
    struct Open {
        std::size_t end = 0;
        double alpha = 1.0;
        bool moves = false;
    };

    // What the kept list depends on: the objects it was walked from and the change counts of what it read.
    struct Walked {
        const engine::Stage* stage = nullptr;
        const game::InGame* run = nullptr;
        bool runOnStage = false;
        const engine::DisplayObject* panel = nullptr;
        int playIndex = 0;
        // The stage's changes outside the run screen (all of them when it is not on the stage), those of
        // the lists of children in the run screen, and those inside its children above the play.
        std::uint64_t outsideRun = 0;
        std::uint64_t runShape = 0;
        std::uint64_t abovePlay = 0;
        bool operator==(const Walked&) const = default;
    };

    static constexpr std::size_t index(Control control) { return static_cast<std::size_t>(control); }
    [[nodiscard]] static Walked walkedFrom(const engine::Stage& stage, const game::InGame* run,
                                           const Walked& last);
    // Walks the tree above the play and keeps what it reads, and the way to it, in nodes_.
    void walk(const engine::Stage& stage, const Walked& from);
    void keep(const engine::DisplayObject& object);
    // Reads the kept objects as a walk of the whole tree would.
    void readKept();
    void readButton(const engine::DisplayObject& object, double alpha);
    void readImage(const engine::DisplayObject& object);
    // The run screen's hero, items and obstacles, from its lists; `alpha` is the screen's own.
    void readPlay(const game::InGame& run, double alpha);
    // The consumables panel's rows, by their looks.
    void readRows(const engine::DisplayObjectContainer& panel, double alpha);
    // The bounds of a quad inside `holder`, a child of the container being visited.
    [[nodiscard]] engine::Rectangle boundsWithin(const engine::DisplayObject& holder,
                                                 const engine::Quad& quad);
    // The same bounds as getBounds(nullptr), from the transforms of the objects above on the way down.
    [[nodiscard]] engine::Rectangle globalBounds(const engine::Quad& quad) const;
    // The bounds of a quad placed at (tx, ty) inside the innermost of above_, which all only move: their
    // offsets added innermost first, as concatenating their matrices would.
    [[nodiscard]] engine::Rectangle movedBounds(double tx, double ty, const engine::Quad& quad) const;

    std::array<Shown, static_cast<std::size_t>(Control::COUNT)> controls_{};
    bool heroShown_ = false;
    engine::Rectangle hero_;
    std::vector<Thing> items_;
    std::vector<Thing> obstacles_;
    std::vector<Row> rows_;
    std::vector<Node> nodes_;
    std::vector<Open> open_;
    Walked walked_;
    // The transforms of the containers being visited that are not the identity, outermost first.
    std::vector<const engine::Matrix*> above_;
    // While the play is read: whether every one of above_ only moves.
    bool aboveOnlyMoves_ = false;
    std::string_view storePirate_;
    const game::InGame* run_ = nullptr;
    double width_ = 0;
    double height_ = 0;
};

} // namespace app::autopilot
