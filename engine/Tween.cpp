/*
 * Moves properties of one display object along an easing curve as time is fed in. The chained
 * setters record end values, timing and callbacks; advanceTime then passes the delay, captures the
 * start values once, writes the eased values and finally repeats or completes. All of this hangs
 * on currentTime_, which runs from minus the delay up to totalTime_, and from minus the repeat
 * delay on later cycles. The target can vanish between calls or inside a callback, so it is looked
 * up on each advance and again after the start callback.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/DisplayObject.h"

namespace engine {

namespace {

// An empty callback is skipped. A std::exception is logged and swallowed, so the tween carries on
// after a failing callback.
void runCallback(const std::function<void()>& callback, const char* what) {
    if (!callback) {
        return;
    }
    // A copy, because the callback may reset this tween for reuse and so replace itself.
    const std::function<void()> call = callback;
    try {
        call();
    } catch (const std::exception& error) {
        spdlog::error("tween {} callback failed: {}", what, error.what());
    }
}

} // namespace

Tween::Tween(DisplayObject* target, double seconds, Transition transition) {
    reset(target, seconds, transition);
}

Tween::~Tween() = default;

void Tween::reset(DisplayObject* target, double seconds, Transition transition) {
    target_.reset(target);
    transition_ = transition != nullptr ? transition : Transitions::LINEAR;
    numProperties_ = 0;
    // The floor keeps the division by totalTime_ in advanceTime valid for a zero or negative
    // duration.
    totalTime_ = std::max(0.0001, seconds);
    currentTime_ = 0.0;
    progress_ = 0.0;
    delay_ = 0.0;
    repeatCount_ = 1;
    repeatDelay_ = 0.0;
    reverse_ = false;
    // -1 means not started: advanceTime captures the start values only while the cycle is
    // negative.
    currentCycle_ = -1;
    completed_ = false;
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onComplete_ = nullptr;
}

// Naming a property twice replaces its end value and takes no second slot, so it works even when
// the array is full.
Tween& Tween::animate(TweenProperty property, double endValue) {
    for (int i = 0; i < numProperties_; ++i) {
        if (properties_[i].property == property) {
            properties_[i].end = endValue;
            return *this;
        }
    }
    if (numProperties_ == MAX_PROPERTIES) {
        throw std::length_error("a tween animates at most " + std::to_string(MAX_PROPERTIES) + " properties");
    }
    // The start of 0.0 is a placeholder until advanceTime reads the real value from the target.
    properties_[numProperties_++] = Property{property, 0.0, endValue};
    return *this;
}

Tween& Tween::animate(std::string_view property, double endValue) {
    static constexpr std::pair<std::string_view, TweenProperty> names[] = {
        {"x", TweenProperty::X},
        {"y", TweenProperty::Y},
        {"alpha", TweenProperty::ALPHA},
        {"rotation", TweenProperty::ROTATION},
        {"scaleX", TweenProperty::SCALE_X},
        {"scaleY", TweenProperty::SCALE_Y},
        {"scale", TweenProperty::SCALE},
        {"pivotX", TweenProperty::PIVOT_X},
        {"pivotY", TweenProperty::PIVOT_Y},
        {"width", TweenProperty::WIDTH},
        {"height", TweenProperty::HEIGHT},
    };
    for (const auto& [name, value] : names) {
        if (name == property) {
            return animate(value, endValue);
        }
    }
    throw std::invalid_argument("no tween property named " + std::string(property));
}

Tween& Tween::moveTo(double x, double y) {
    return animate(TweenProperty::X, x).animate(TweenProperty::Y, y);
}

Tween& Tween::fadeTo(double alpha) {
    return animate(TweenProperty::ALPHA, alpha);
}

Tween& Tween::scaleTo(double scale) {
    return animate(TweenProperty::SCALE, scale);
}

// Replaces an earlier delay instead of adding to it: from time 0, a delay of 2 gives -2, and a
// later call with 0.5 gives -2 + 2 - 0.5 = -0.5.
Tween& Tween::setDelay(double seconds) {
    // Delay is kept as negative time before the start.
    currentTime_ = currentTime_ + delay_ - seconds;
    delay_ = seconds;
    return *this;
}

Tween& Tween::setRepeatCount(int count) {
    // A negative count becomes 0 and so repeats forever.
    repeatCount_ = std::max(0, count);
    return *this;
}

Tween& Tween::setRepeatDelay(double seconds) {
    repeatDelay_ = seconds;
    return *this;
}

Tween& Tween::setReverse(bool reverse) {
    reverse_ = reverse;
    return *this;
}

Tween& Tween::setOnStart(std::function<void()> callback) {
    onStart_ = std::move(callback);
    return *this;
}

Tween& Tween::setOnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::setOnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

bool Tween::isComplete() const {
    return completed_;
}

DisplayObject* Tween::target() const {
    return target_.as<DisplayObject>();
}

void Tween::advanceTime(double seconds) {
    if (completed_ || seconds <= 0.0) {
        return;
    }
    DisplayObject* target = this->target();
    if (target == nullptr) {
        // A vanished target finishes the tween without running the complete callback.
        completed_ = true;
        return;
    }
    const double previousTime = currentTime_;
    const double restTime = totalTime_ - currentTime_;
    // Time beyond the end of this cycle is kept for the next one: with totalTime_ 1, currentTime_
    // 0.75 and a step of 0.5, 0.25 is carried over.
    const double carryOver = seconds > restTime ? seconds - restTime : 0.0;
    currentTime_ = std::min(totalTime_, currentTime_ + seconds);
    if (currentTime_ <= 0.0) {
        return; // still in the delay
    }
    // Runs once per reset, on the first advance past the delay, so changes made to the target
    // during the delay count and later cycles reuse the same start values.
    if (currentCycle_ < 0 && previousTime <= 0.0) {
        currentCycle_ = 0;
        for (int i = 0; i < numProperties_; ++i) {
            properties_[i].start = readProperty(*target, properties_[i].property);
        }
        runCallback(onStart_, "start");
        // The start callback may have destroyed the target, so the pointer fetched earlier can't
        // be relied on.
        if ((target = this->target()) == nullptr) {
            completed_ = true;
            return;
        }
    }
    const double ratio = currentTime_ / totalTime_;
    // Cycles count from 0, so the odd ones run backwards. The ratio is mirrored before easing:
    // 0.25 becomes transition_(0.75), retracing the forward path.
    const bool backwards = reverse_ && currentCycle_ % 2 == 1;
    progress_ = transition_(backwards ? 1.0 - ratio : ratio);
    for (int i = 0; i < numProperties_; ++i) {
        const Property& p = properties_[i];
        // From 10 to 30 at progress 0.25 this writes 10 + 20 * 0.25 = 15.
        writeProperty(*target, p.property, p.start + (p.end - p.start) * progress_);
    }
    runCallback(onUpdate_, "update");
    // Members are read afresh here: if the update callback reset the tween, currentTime_ is 0 and
    // below totalTime_, so the new run is neither repeated nor completed.
    if (previousTime < totalTime_ && currentTime_ >= totalTime_) {
        if (repeatCount_ == 0 || repeatCount_ > 1) {
            currentTime_ = -repeatDelay_;
            ++currentCycle_;
            // The count holds the plays left, including the current one: 3 goes to 2, then 1, and
            // the next end completes. 0 is left alone and never runs out.
            if (repeatCount_ > 1) {
                --repeatCount_;
            }
            if (carryOver > 0.0) {
                // The leftover goes through the whole method again, so it first uses up any repeat
                // delay and may finish further cycles within one call.
                advanceTime(carryOver);
            }
        } else {
            // Set before the callback, so that a reset made inside it clears the flag and the
            // tween can run again.
            completed_ = true;
            runCallback(onComplete_, "complete");
        }
    }
}

double Tween::readProperty(const DisplayObject& object, TweenProperty property) {
    switch (property) {
    case TweenProperty::X:
        return object.x();
    case TweenProperty::Y:
        return object.y();
    case TweenProperty::ALPHA:
        return object.alpha();
    case TweenProperty::ROTATION:
        return object.rotation();
    case TweenProperty::SCALE_X:
    // A uniform scale takes its start from scaleX alone; scaleY is not consulted.
    case TweenProperty::SCALE:
        return object.scaleX();
    case TweenProperty::SCALE_Y:
        return object.scaleY();
    case TweenProperty::PIVOT_X:
        return object.pivotX();
    case TweenProperty::PIVOT_Y:
        return object.pivotY();
    case TweenProperty::WIDTH:
        return object.width();
    case TweenProperty::HEIGHT:
        return object.height();
    }
    // Reached only by a value outside the named enumerators.
    return 0.0;
}

// Mirrors readProperty case by case, so a new property needs an entry in both, and in the name
// table if it is to be found by name.
void Tween::writeProperty(DisplayObject& object, TweenProperty property, double value) {
    switch (property) {
    case TweenProperty::X:
        object.setX(value);
        break;
    case TweenProperty::Y:
        object.setY(value);
        break;
    case TweenProperty::ALPHA:
        object.setAlpha(value);
        break;
    case TweenProperty::ROTATION:
        object.setRotation(value);
        break;
    case TweenProperty::SCALE_X:
        object.setScaleX(value);
        break;
    case TweenProperty::SCALE_Y:
        object.setScaleY(value);
        break;
    case TweenProperty::SCALE:
        object.setScale(value);
        break;
    case TweenProperty::PIVOT_X:
        object.setPivotX(value);
        break;
    case TweenProperty::PIVOT_Y:
        object.setPivotY(value);
        break;
    case TweenProperty::WIDTH:
        object.setWidth(value);
        break;
    case TweenProperty::HEIGHT:
        object.setHeight(value);
        break;
    }
}

} // namespace engine
