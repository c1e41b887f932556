#pragma once

#include "engine/DisplayObjectContainer.h"

namespace engine {

class Image;
class Texture;
class TouchEvent;

// A pressable face: an Image child (index 0) plus whatever children the game adds. Dispatches a bubbling
// TRIGGERED when a touch that began on the button ends inside its bounds. Touches anywhere on its
// children count as touches on the button.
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
};

} // namespace engine
