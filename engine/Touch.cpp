/*
 * Holds one touch's current and previous global positions: begin() starts it, each moveTo()
 * advances it, and the getters convert either point on request.
 */
#include "engine/Touch.h"

#include "engine/DisplayObject.h"
#include "engine/DisplayObjectContainer.h"

namespace engine {

Touch::Touch(int id) : id_(id) {}

DisplayObject* Touch::target() const {
    return target_.as<DisplayObject>();
}

Point Touch::getLocation(const DisplayObject* space) const {
    const Point global{globalX_, globalY_};
    return space != nullptr ? space->globalToLocal(global) : global;
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    const Point global{previousGlobalX_, previousGlobalY_};
    return space != nullptr ? space->globalToLocal(global) : global;
}

// Climbs from the target through its parents, so a container counts as touched through its
// descendants; a null object gives false.
bool Touch::isTouching(const DisplayObject* object) const {
    for (const DisplayObject* node = target(); node != nullptr; node = node->parent()) {
        if (node == object) {
            return true;
        }
    }
    return false;
}

void Touch::begin(int id, DisplayObject* target, double x, double y) {
    id_ = id;
    phase_ = TouchPhase::BEGAN;
    // Both positions start equal, so a new touch shows no movement.
    globalX_ = previousGlobalX_ = x;
    globalY_ = previousGlobalY_ = y;
    target_.reset(target);
}

void Touch::moveTo(TouchPhase phase, double x, double y) {
    // Saved before being overwritten: from x 10, moving to 15 leaves previous 10, current 15.
    previousGlobalX_ = globalX_;
    previousGlobalY_ = globalY_;
    globalX_ = x;
    globalY_ = y;
    phase_ = phase;
}

} // namespace engine
