/*
 * Carries a set of touches with the event and filters them by target and phase. Only a span is
 * held, so the array behind it must outlive each lookup.
 */
#include "engine/TouchEvent.h"

namespace engine {

TouchEvent::TouchEvent(std::span<Touch* const> touches) : Event(TOUCH, true), touches_(touches) {}

Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    for (Touch* touch : touches_) {
        if ((!phase || touch->phase() == *phase) && touch->isTouching(target)) {
            return touch;
        }
    }
    return nullptr;
}

// Applies the same filter as getTouch but keeps every match, in span order; no match gives an
// empty vector.
std::vector<Touch*> TouchEvent::getTouches(const DisplayObject* target,
                                           std::optional<TouchPhase> phase) const {
    std::vector<Touch*> result;
    for (Touch* touch : touches_) {
        if ((!phase || touch->phase() == *phase) && touch->isTouching(target)) {
            result.push_back(touch);
        }
    }
    return result;
}

bool TouchEvent::interactsWith(const DisplayObject* target) const {
    return getTouch(target) != nullptr;
}

} // namespace engine
