/*
 * Turns touches into a TRIGGERED event and shows the button's state on a single image. The setters
 * that affect the look store their value and call refreshFace, which works out texture, alpha,
 * scale and position afresh from the whole state, so they can be called in any order. The pressed
 * state follows the touch: it begins with it, comes and goes as the finger leaves and returns, and
 * decides at the end whether the button fires.
 */
#include "engine/Button.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "engine/TouchEvent.h"

namespace engine {

Button::Button(Texture* upState, Texture* downState)
    : face_(addChild(std::make_unique<Image>(upState))), upState_(upState), downState_(downState) {
    setKind(DisplayKind::BUTTON);
    addEventListener(TouchEvent::TOUCH, this, &Button::onTouch);
}

Button::~Button() = default;

void Button::setUpState(Texture* texture) {
    upState_ = texture;
    refreshFace();
}

void Button::setDownState(Texture* texture) {
    downState_ = texture;
    refreshFace();
}

void Button::setDisabledState(Texture* texture) {
    disabledState_ = texture;
    refreshFace();
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) {
        // onTouch ignores a disabled button, so the end of a touch under way would not clear the
        // pressed state.
        down_ = false;
    }
    refreshFace();
}

void Button::setAlphaWhenDisabled(double alpha) {
    alphaWhenDisabled_ = alpha;
    refreshFace();
}

void Button::setScaleWhenDown(double scale) {
    scaleWhenDown_ = scale;
    refreshFace();
}

void Button::setTouchMargins(double left, double top, double right, double bottom) {
    // A negative margin counts as 0, so margins can widen the touch area but not shrink it.
    marginLeft_ = std::max(0.0, left);
    marginTop_ = std::max(0.0, top);
    marginRight_ = std::max(0.0, right);
    marginBottom_ = std::max(0.0, bottom);
}

Rectangle Button::touchArea() const {
    // A face 100 wide with margins of 10 on both sides gives an area from -10 that is 120 wide.
    return {-marginLeft_, -marginTop_, face_->localWidth() + marginLeft_ + marginRight_,
            face_->localHeight() + marginTop_ + marginBottom_};
}

DisplayObject* Button::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) {
        return nullptr;
    }
    if (touchArea().contains(localPoint)) {
        return this;
    }
    // A child may reach beyond the touch area; a hit on it is reported as the button's own.
    return DisplayObjectContainer::hitTest(localPoint) != nullptr ? this : nullptr;
}

void Button::setDown(bool down) {
    if (down_ != down) {
        down_ = down;
        refreshFace();
    }
}

void Button::refreshFace() {
    Texture* texture = upState_;
    if (!enabled_ && disabledState_ != nullptr) {
        texture = disabledState_;
    } else if (down_ && downState_ != nullptr) {
        texture = downState_;
    }
    face_->setTexture(texture);
    // The textures may differ in size, so the image takes the new size before the centring below
    // uses it.
    face_->readjustSize();
    // Fading stands in for a missing disabled texture; with one set, the face stays at full alpha.
    face_->setAlpha(!enabled_ && disabledState_ == nullptr ? alphaWhenDisabled_ : 1.0);
    const double scale = down_ ? scaleWhenDown_ : 1.0;
    face_->setScale(scale);
    // Keeps a shrunken face centred: a width of 100 at scale 0.9 moves it 5 to the right, leaving
    // 5 free on either side.
    face_->setPosition(face_->localWidth() * (1.0 - scale) / 2.0, face_->localHeight() * (1.0 - scale) / 2.0);
}

void Button::onTouch(TouchEvent& event) {
    if (!enabled_) {
        return;
    }
    Touch* touch = event.getTouch(this);
    if (touch == nullptr) {
        return;
    }
    if (touch->phase() == TouchPhase::BEGAN) {
        setDown(true);
        return;
    }
    // Inside the unpressed touch area, so a scaled-down face does not shrink the target.
    const Point local = touch->getLocation(this);
    const bool inside = touchArea().contains(local) || (hitTest(local) != nullptr);
    if (touch->phase() == TouchPhase::MOVED) {
        setDown(inside);
    } else if (touch->phase() == TouchPhase::ENDED) {
        // Read before the release clears it. The face is back up by the time listeners hear of the
        // trigger, and a touch that ends outside fires nothing.
        const bool wasDown = down_;
        setDown(false);
        if (wasDown && inside) {
            dispatchEventWith(Event::TRIGGERED, true);
        }
    }
}

} // namespace engine
