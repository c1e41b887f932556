#pragma once

#include "engine/DisplayObjectContainer.h"

namespace engine {

class Image;
class Texture;
class TouchEvent;

// A pressable face: an Image child (index 0) plus whatever children the game adds. Dispatches a bubbling
// TRIGGERED when a touch that began on the button ends inside its touch area. Touches anywhere on its
// children count as touches on the button, and so do touches within its touch margins: room around a
// small picture that still takes a press, so that it is a finger's width to hit without being drawn
// larger.
class Button : public DisplayObjectContainer {
public:
    explicit Button(Texture* upState, Texture* downState = nullptr);
    ~Button() override;

    [[nodiscard]] Texture* upState() const { return upState_; }
    void setUpState(Texture* texture);
    [[nodiscard]] Texture* downState() const { return downState_; }
    void setDownState(Texture* texture);
    [[nodiscard]] Texture* disabledState() const { return disabledState_; }
    void setDisabledState(Texture* texture);

    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The face's alpha while disabled without a disabled texture (0.5 by default; 1 keeps the look).
    void setAlphaWhenDisabled(double alpha);
    // The face scales by this about its centre while held (1, no change, by default).
    void setScaleWhenDown(double scale);
    [[nodiscard]] bool isDown() const { return down_; }

    [[nodiscard]] Image* face() const { return face_; }

    // The room around the unpressed picture that takes a press too, in the button's own units (0 on every
    // side by default; a negative margin is taken as 0).
    void setTouchMargins(double left, double top, double right, double bottom);
    // The area that takes a press in the button's own space: the unpressed picture and its margins.
    [[nodiscard]] Rectangle touchArea() const;

    DisplayObject* hitTest(const Point& localPoint) override;

private:
    void onTouch(TouchEvent& event);
    void setDown(bool down);
    void refreshFace();

    Image* face_;
    Texture* upState_;
    Texture* downState_;
    Texture* disabledState_ = nullptr;
    bool enabled_ = true;
    bool down_ = false;
    double alphaWhenDisabled_ = 0.5;
    double scaleWhenDown_ = 1.0;
    double marginLeft_ = 0.0;
    double marginTop_ = 0.0;
    double marginRight_ = 0.0;
    double marginBottom_ = 0.0;
};

} // namespace engine
