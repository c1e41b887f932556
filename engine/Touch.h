#pragma once

#include "engine/ObjectWatch.h"
#include "engine/Point.h"
#include "engine/TouchPhase.h"

namespace engine {

class DisplayObject;

// One finger (or the mouse) on the stage. The target is the object the gesture began on and stays so until
// the touch ends; it turns null if that object is destroyed meanwhile.
class Touch {
public:
    explicit Touch(int id = 0);

    [[nodiscard]] int id() const { return id_; }
    [[nodiscard]] TouchPhase phase() const { return phase_; }
    [[nodiscard]] double globalX() const { return globalX_; }
    [[nodiscard]] double globalY() const { return globalY_; }
    [[nodiscard]] double previousGlobalX() const { return previousGlobalX_; }
    [[nodiscard]] double previousGlobalY() const { return previousGlobalY_; }
    [[nodiscard]] DisplayObject* target() const;
    // The touch position in the coordinate space of `space` (the stage's when null).
    [[nodiscard]] Point getLocation(const DisplayObject* space) const;
    [[nodiscard]] Point getPreviousLocation(const DisplayObject* space) const;
    // Whether the target is `object` or lies inside it.
    [[nodiscard]] bool isTouching(const DisplayObject* object) const;

private:
    friend class Stage;
    void begin(int id, DisplayObject* target, double x, double y);
    void moveTo(TouchPhase phase, double x, double y);

    int id_;
    TouchPhase phase_ = TouchPhase::HOVER;
    double globalX_ = 0.0;
    double globalY_ = 0.0;
    double previousGlobalX_ = 0.0;
    double previousGlobalY_ = 0.0;
    ObjectWatch target_;
};

} // namespace engine
