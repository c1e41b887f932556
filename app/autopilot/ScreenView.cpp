#include "app/autopilot/ScreenView.h"

#include "engine/Button.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"
#include "engine/Matrix.h"
#include "engine/MovieClip.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "game/GameConstants.h"

#include <algorithm>
#include <cstdint>

namespace app::autopilot {

namespace {

// Faces of the controls, in the order of Control.
constexpr std::array<std::string_view, static_cast<std::size_t>(Control::COUNT)> FACES = {
    "welcome_playButton",  "welcome_leadboardButton",
    "storeButton",         "storeButtonNew",
    "welcome_exitButton",  "leadboard_backButton",
    "nextButton",          "prevButton",
    "unlockButton",        "selectButton",
    "startButton",         "yesExitGameButton",
    "noExitGameButton",    "gameOver_playAgainButton",
    "gameOver_mainButton", "gameOver_leadboardButton",
    "storeButton",         "storeButtonNew",
};

// A face counts once it is nearly opaque: a panel still fading in is not yet there for a player.
constexpr double SEEN_ALPHA = 0.9;

// "item12" gives 12; anything else (the power-up header's "item6PowAct") gives 0.
int numberAfter(std::string_view name, std::string_view prefix, char terminator) {
    if (!name.starts_with(prefix) || name.size() == prefix.size()) {
        return 0;
    }
    int number = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (c == terminator) {
            return number;
        }
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    return terminator == '\0' ? number : 0;
}

bool onScreen(const engine::Rectangle& r, double w, double h) {
    return r.right() > 0 && r.x < w && r.bottom() > 0 && r.y < h;
}

// What a picture is to the bot when it is drawn as an image.
enum class Picture : std::uint8_t { NONE, ITEM, OBSTACLE, CRASH, ROW_DISABLED, PIRATE };

// Everything the bot reads from a texture's name. It depends on the name alone, so it is worked out once
// and kept on the texture as its reader note instead of comparing names every frame. Packed into one word
// (bits 0-31 the faces, 32 the buy button, 33 a hero frame, 34-37 the picture, 38-61 the number, 63 set
// once read), so that reading it back costs a load and a few shifts.
class Note {
public:
    static Note of(const engine::Texture& texture);

    // Bit i: the face of control i.
    [[nodiscard]] std::uint32_t faces() const { return static_cast<std::uint32_t>(bits_); }
    // The consumables panel's buy button.
    [[nodiscard]] bool rowEnabled() const { return (bits_ >> 32 & 1U) != 0; }
    // A frame of a pirate's flight, when a movie clip shows it.
    [[nodiscard]] bool heroFrame() const { return (bits_ >> 33 & 1U) != 0; }
    [[nodiscard]] Picture picture() const { return static_cast<Picture>(bits_ >> 34 & 0xFU); }
    // The item's or the obstacle's number, the pirate's place in the catalogue.
    [[nodiscard]] int number() const { return number_; }

private:
    static constexpr std::uint64_t KNOWN = 1ULL << 63;
    static constexpr int NUMBER_BITS = 24;
    static Note classify(std::string_view name);

    std::uint64_t bits_ = 0;
    int number_ = 0;
};
static_assert(FACES.size() <= 32, "the faces are a 32-bit mask");

Note Note::classify(std::string_view name) {
    std::uint64_t faces = 0;
    for (std::size_t i = 0; i < FACES.size(); ++i) {
        if (FACES[i] == name) {
            faces |= 1U << i;
        }
    }
    bool heroFrame = false;
    for (const game::CharacterRow& pirate : game::GameConstants::CHARACTERS_BUILT_IN) {
        if (!pirate.framePrefix.empty() && name.starts_with(pirate.framePrefix)) {
            heroFrame = true;
        }
    }
    Picture picture = Picture::NONE;
    int number = 0;
    if (const int item = numberAfter(name, "item", '\0'); item > 0) {
        picture = Picture::ITEM;
        number = item;
    } else if (const int obstacle = numberAfter(name, "obstacle", '_'); obstacle > 0) {
        // The crash picture replaces the animation once the obstacle has hit.
        picture = name.ends_with("_crash") ? Picture::CRASH : Picture::OBSTACLE;
        number = obstacle;
    } else if (name == "activateDisabledButton" || name == "activeButton") {
        picture = Picture::ROW_DISABLED;
    } else {
        for (std::size_t i = 0; i < game::GameConstants::CHARACTERS_BUILT_IN.size(); ++i) {
            if (name == game::GameConstants::CHARACTERS_BUILT_IN[i].stillTexture) {
                picture = Picture::PIRATE;
                number = static_cast<int>(i);
            }
        }
    }
    Note note;
    note.bits_ = KNOWN | faces | static_cast<std::uint64_t>(name == "activateEnabledButton") << 32 |
                 static_cast<std::uint64_t>(heroFrame) << 33 | static_cast<std::uint64_t>(picture) << 34;
    note.number_ = number;
    return note;
}

Note Note::of(const engine::Texture& texture) {
    if (const std::uint64_t packed = texture.readerNote(); (packed & KNOWN) != 0) {
        Note note;
        note.bits_ = packed;
        note.number_ = static_cast<int>(packed >> 38 & ((1U << NUMBER_BITS) - 1));
        return note;
    }
    const Note note = classify(texture.name());
    // A number too large to pack (no picture of the game has one) is simply read again next time.
    if (note.number_ >= 0 && note.number_ < (1 << NUMBER_BITS)) {
        texture.setReaderNote(note.bits_ | static_cast<std::uint64_t>(note.number_) << 38);
    }
    return note;
}

} // namespace

ScreenView::ScreenView() {
    items_.reserve(256);
    obstacles_.reserve(16);
    rows_.reserve(8);
    above_.reserve(32);
}

std::string_view ScreenView::textureOf(Control control) {
    return FACES[index(control)];
}

engine::Point ScreenView::centre(Control control) const {
    const engine::Rectangle& b = controls_[index(control)].bounds;
    return {b.x + b.width / 2, b.y + b.height / 2};
}

bool ScreenView::anyControl() const {
    return std::any_of(controls_.begin(), controls_.end(), [](const Shown& s) { return s.shown; });
}

void ScreenView::look(engine::Stage& stage) {
    controls_ = {};
    heroShown_ = false;
    items_.clear();
    obstacles_.clear();
    rows_.clear();
    storePirate_ = {};
    width_ = stage.stageWidth();
    height_ = stage.stageHeight();
    visit(stage, 1.0);
    // A face under another screen is not there for the player: only what a tap on its centre reaches counts.
    for (Shown& control : controls_) {
        if (!control.shown) {
            continue;
        }
        const engine::Rectangle& b = control.bounds;
        const engine::DisplayObject* hit = stage.hitTestStage({b.x + b.width / 2, b.y + b.height / 2});
        while (hit != nullptr && hit != control.button) {
            hit = hit->parent();
        }
        control.shown = hit != nullptr;
    }
    std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.y < b.y; });
}

// getBounds(nullptr) folds the transforms from the object up to the stage; skipping those that are the
// identity changes no bit of the result, so the fold runs over the few that move or scale.
engine::Rectangle ScreenView::globalBounds(const engine::Quad& quad) const {
    engine::Matrix toStage = engine::Matrix{}.concat(quad.transformationMatrix());
    for (std::size_t i = above_.size(); i-- > 0;) {
        toStage = toStage.concat(*above_[i]);
    }
    return toStage.transformRect({0.0, 0.0, quad.localWidth(), quad.localHeight()});
}

void ScreenView::visit(const engine::DisplayObject& object, double alpha) {
    alpha *= object.alpha();
    if (!object.visible() || alpha <= 0.0) {
        return;
    }
    switch (object.kind()) {
    case engine::DisplayKind::BUTTON: {
        const auto& button = static_cast<const engine::Button&>(object);
        if (button.upState() == nullptr || !button.touchable() || !button.enabled() || alpha < SEEN_ALPHA) {
            return;
        }
        const Note note = Note::of(*button.upState());
        if (note.rowEnabled()) {
            const engine::Rectangle b = button.getBounds(nullptr);
            rows_.push_back({b.y, true, b});
            return;
        }
        // The game-over panel's store buttons share their faces with the menu's; both slots are filled and
        // the caller asks for the one its screen has. The later face in drawing order is the one on top.
        if (note.faces() != 0) {
            const engine::Rectangle b = button.getBounds(nullptr);
            for (std::size_t i = 0; i < FACES.size(); ++i) {
                if ((note.faces() >> i & 1U) != 0) {
                    controls_[i] = {true, b, &button};
                }
            }
        }
        return;
    }
    case engine::DisplayKind::IMAGE:
    case engine::DisplayKind::MOVIE_CLIP: {
        const auto& image = static_cast<const engine::Image&>(object);
        if (image.texture() == nullptr) {
            return;
        }
        const Note note = Note::of(*image.texture());
        if (note.heroFrame() && object.kind() == engine::DisplayKind::MOVIE_CLIP) {
            // The art's own size about its middle: the tilt widens the bounds, not the hero.
            const engine::Rectangle b = globalBounds(image);
            const double w = image.texture()->width() * image.scaleX();
            const double h = image.texture()->height() * image.scaleY();
            heroShown_ = true;
            hero_ = {b.x + (b.width - w) / 2, b.y + (b.height - h) / 2, w, h};
            return;
        }
        switch (note.picture()) {
        case Picture::ITEM:
        case Picture::OBSTACLE: {
            const engine::Rectangle b = globalBounds(image);
            if (onScreen(b, width_, height_)) {
                (note.picture() == Picture::ITEM ? items_ : obstacles_)
                    .push_back({b, note.number(), image.parent()});
            }
            break;
        }
        case Picture::ROW_DISABLED: {
            const engine::Rectangle b = globalBounds(image);
            rows_.push_back({b.y, false, b});
            break;
        }
        case Picture::PIRATE:
            storePirate_ = game::GameConstants::CHARACTERS_BUILT_IN[static_cast<std::size_t>(note.number())]
                               .stillTexture;
            break;
        case Picture::NONE:
        case Picture::CRASH:
            break;
        }
        return;
    }
    case engine::DisplayKind::CONTAINER: {
        const auto& container = static_cast<const engine::DisplayObjectContainer&>(object);
        const engine::Matrix& matrix = container.transformationMatrix();
        const bool moves = !(matrix == engine::Matrix{});
        if (moves) {
            above_.push_back(&matrix);
        }
        for (int i = 0; i < container.numChildren(); ++i) {
            visit(*container.getChildAt(i), alpha);
        }
        if (moves) {
            above_.pop_back();
        }
        return;
    }
    case engine::DisplayKind::OBJECT:
    case engine::DisplayKind::QUAD:
        return;
    }
}

} // namespace app::autopilot
