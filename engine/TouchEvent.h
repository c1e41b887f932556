#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/Event.h"
#include "engine/Touch.h"

namespace engine {

class DisplayObject;

// A bubbling event carrying the stage's current touches.
class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH = "touch";

    explicit TouchEvent(std::span<Touch* const> touches = {});

    // The first touch whose target is `target` or inside it, in the given phase (any phase when empty).
    [[nodiscard]] Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = {}) const;
    [[nodiscard]] std::vector<Touch*> getTouches(const DisplayObject* target,
                                                 std::optional<TouchPhase> phase = {}) const;
    [[nodiscard]] bool interactsWith(const DisplayObject* target) const;
    [[nodiscard]] std::span<Touch* const> touches() const { return touches_; }
    void setTouches(std::span<Touch* const> touches) { touches_ = touches; }

private:
    std::span<Touch* const> touches_;
};

} // namespace engine
