#include "app/autopilot/ScreenView.h"

#include "engine/Button.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"
#include "engine/MovieClip.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "game/GameConstants.h"

#include <algorithm>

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

} // namespace

ScreenView::ScreenView() {
    items_.reserve(256);
    obstacles_.reserve(16);
    rows_.reserve(8);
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

void ScreenView::visit(const engine::DisplayObject& object, double alpha) {
    alpha *= object.alpha();
    if (!object.visible() || alpha <= 0.0) {
        return;
    }
    if (const auto* button = dynamic_cast<const engine::Button*>(&object)) {
        if (button->upState() == nullptr || !button->touchable() || !button->enabled() ||
            alpha < SEEN_ALPHA) {
            return;
        }
        const std::string_view face = button->upState()->name();
        if (face == "activateEnabledButton") {
            const engine::Rectangle b = button->getBounds(nullptr);
            rows_.push_back({b.y, true, b});
            return;
        }
        // The game-over panel's store buttons share their faces with the menu's; both slots are filled and
        // the caller asks for the one its screen has. The later face in drawing order is the one on top.
        for (std::size_t i = 0; i < FACES.size(); ++i) {
            if (FACES[i] == face) {
                controls_[i] = {true, button->getBounds(nullptr), button};
            }
        }
        return;
    }
    if (const auto* image = dynamic_cast<const engine::Image*>(&object)) {
        if (image->texture() == nullptr) {
            return;
        }
        const std::string_view name = image->texture()->name();
        if (dynamic_cast<const engine::MovieClip*>(image) != nullptr) {
            for (const game::CharacterRow& pirate : game::GameConstants::CHARACTERS_BUILT_IN) {
                if (!pirate.framePrefix.empty() && name.starts_with(pirate.framePrefix)) {
                    // The art's own size about its middle: the tilt widens the bounds, not the hero.
                    const engine::Rectangle b = image->getBounds(nullptr);
                    const double w = image->texture()->width() * image->scaleX();
                    const double h = image->texture()->height() * image->scaleY();
                    heroShown_ = true;
                    hero_ = {b.x + (b.width - w) / 2, b.y + (b.height - h) / 2, w, h};
                    return;
                }
            }
        }
        if (const int item = numberAfter(name, "item", '\0'); item > 0) {
            const engine::Rectangle b = image->getBounds(nullptr);
            if (onScreen(b, width_, height_)) {
                items_.push_back({b, item, image->parent()});
            }
            return;
        }
        if (const int obstacle = numberAfter(name, "obstacle", '_'); obstacle > 0) {
            // The crash picture replaces the animation once the obstacle has hit.
            if (name.ends_with("_crash")) {
                return;
            }
            const engine::Rectangle b = image->getBounds(nullptr);
            if (onScreen(b, width_, height_)) {
                obstacles_.push_back({b, obstacle, image->parent()});
            }
            return;
        }
        if (name == "activateDisabledButton" || name == "activeButton") {
            const engine::Rectangle b = image->getBounds(nullptr);
            rows_.push_back({b.y, false, b});
            return;
        }
        for (const game::CharacterRow& pirate : game::GameConstants::CHARACTERS_BUILT_IN) {
            if (name == pirate.stillTexture) {
                storePirate_ = pirate.stillTexture;
            }
        }
        return;
    }
    if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&object)) {
        for (int i = 0; i < container->numChildren(); ++i) {
            visit(*container->getChildAt(i), alpha);
        }
    }
}

} // namespace app::autopilot
