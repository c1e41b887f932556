/*
 * Shows one obstacle as a looping animation or a still crash picture, building the art for a type
 * the first time it is asked for and keeping it for reuse. setType picks the art, setAlreadyHit
 * swaps in the crash picture, and the stage events start and stop the clips. A clip advances only
 * while it is on the stage's juggler, so both paths go through the stage.
 */
#include "game/gameElements/Obstacle.h"

#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/MovieClip.h"
#include "engine/Stage.h"

#include <cstdio>
#include <string_view>

namespace game {

Obstacle::Obstacle(engine::AssetManager& assets, const Scale& scale, int type, int distance, bool lookOut,
                   int speed)
    : assets_(assets), scale_(scale), speed_(speed), distance_(distance), lookOut_(lookOut) {
    position_.reserve(8); // "bottom" and "middle" stay inside the reserved room: no allocation in play
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &Obstacle::onAddedToStage);
    addEventListener(engine::Event::REMOVED_FROM_STAGE, this, &Obstacle::onRemovedFromStage);
    setType(type);
}

Obstacle::~Obstacle() = default;

void Obstacle::resetForReuse() {
    alreadyHit_ = false;
    lookOut_ = true;
    setRotation(0);
}

void Obstacle::setType(int type) {
    resetForReuse();
    type_ = type;
    // Slot 0 stays null because types count from 1.
    for (int t = 1; t <= NUM_TYPES; ++t) {
        if (t != type && animations_[t] != nullptr) {
            animations_[t]->setVisible(false);
            putOnClock(animations_[t], false);
        }
    }
    // An unknown type leaves the old clips hidden and gets no art, so art() gives null.
    if (type < 1 || type > NUM_TYPES) {
        return;
    }
    char name[32];
    if (animations_[type] == nullptr) {
        std::snprintf(name, sizeof name, "obstacle%d_0", type);
        auto clip = std::make_unique<engine::MovieClip>(assets_.getTextures(name), 5);
        scale_.applyTo(*clip);
        // Below the crash picture, which is drawn above the animations.
        animations_[type] = addChildAt(std::move(clip), 0);
    }
    animations_[type]->setVisible(true);
    putOnClock(animations_[type], true);

    // The buffer is reused: type 3 looked up "obstacle3_0" above and now gives "obstacle3_crash".
    const int length = std::snprintf(name, sizeof name, "obstacle%d_crash", type);
    engine::Texture* crashTexture =
        assets_.getTexture(std::string_view(name, static_cast<std::size_t>(length)));
    // One crash image serves all types, so a later type swaps its texture and refits its size.
    if (crash_ == nullptr) {
        auto crash = std::make_unique<engine::Image>(crashTexture);
        scale_.applyTo(*crash);
        crash_ = addChild(std::move(crash));
    } else {
        crash_->setTexture(crashTexture);
        crash_->readjustSize();
    }
    crash_->setVisible(false);
}

// Passing false only clears the flag; the animation comes back through setType.
void Obstacle::setAlreadyHit(bool hit) {
    alreadyHit_ = hit;
    if (hit) {
        if (crash_ != nullptr) {
            crash_->setVisible(true);
        }
        if (type_ >= 1 && type_ <= NUM_TYPES && animations_[type_] != nullptr) {
            animations_[type_]->setVisible(false);
        }
    }
}

engine::Rectangle Obstacle::getBounds(const engine::DisplayObject* targetSpace) const {
    bool any = false;
    engine::Rectangle bounds;
    for (int i = 0; i < numChildren(); ++i) {
        const engine::DisplayObject* child = getChildAt(i);
        if (!child->visible()) {
            continue;
        }
        const engine::Rectangle b = child->getBounds(targetSpace);
        // The first visible child's box is taken as it is, so the default rectangle never enters
        // the union.
        bounds = any ? bounds.unionWith(b) : b;
        any = true;
    }
    return any ? bounds : engine::Sprite::getBounds(targetSpace);
}

// Does nothing off stage, as in the constructor's setType call; onAddedToStage then puts the
// current clip on the clock.
void Obstacle::putOnClock(engine::MovieClip* clip, bool on) {
    if (stage() == nullptr) {
        return;
    }
    if (on) {
        stage()->juggler().add(clip);
    } else {
        stage()->juggler().remove(clip);
    }
}

void Obstacle::onAddedToStage(engine::Event&) {
    if (type_ >= 1 && type_ <= NUM_TYPES && animations_[type_] != nullptr) {
        putOnClock(animations_[type_], true);
    }
}

void Obstacle::onRemovedFromStage(engine::Event&) {
    // Goes through every clip built so far, so the juggler keeps no pointer to one of them.
    for (engine::MovieClip* clip : animations_) {
        if (clip != nullptr && stage() != nullptr) {
            stage()->juggler().remove(clip);
        }
    }
}

} // namespace game
