#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "engine/IAnimatable.h"
#include "engine/ObjectWatch.h"
#include "engine/Transitions.h"
#include "engine/TweenProperty.h"

namespace engine {

class DisplayObject;

// Animates properties of a display object from their values at the tween's start (after the delay) to
// the given targets. Targets are applied as given, so a rotation tween to 360 radians spins many turns.
// A destroyed target simply ends the tween.
class Tween : public IAnimatable {
public:
    static constexpr int MAX_PROPERTIES = 8;

    Tween(DisplayObject* target, double seconds, Transition transition = Transitions::LINEAR);
    ~Tween() override;

    // Starts over with a new target and time, dropping properties, callbacks and settings.
    void reset(DisplayObject* target, double seconds, Transition transition = Transitions::LINEAR);

    Tween& animate(TweenProperty property, double endValue);
    // By name: "x", "y", "alpha", "rotation", "scaleX", "scaleY", "scale", "pivotX", "pivotY", "width",
    // "height". Throws std::invalid_argument for another name.
    Tween& animate(std::string_view property, double endValue);
    Tween& moveTo(double x, double y);
    Tween& fadeTo(double alpha);
    Tween& scaleTo(double scale);

    Tween& setDelay(double seconds);
    // 0 repeats forever; 1 (the default) plays once.
    Tween& setRepeatCount(int count);
    Tween& setRepeatDelay(double seconds);
    // Every other repetition runs backwards.
    Tween& setReverse(bool reverse);
    Tween& setOnStart(std::function<void()> callback);
    Tween& setOnUpdate(std::function<void()> callback);
    Tween& setOnComplete(std::function<void()> callback);

    void advanceTime(double seconds) override;
    [[nodiscard]] bool isFinished() const override { return isComplete(); }
    [[nodiscard]] bool isComplete() const;

    [[nodiscard]] DisplayObject* target() const;
    [[nodiscard]] double currentTime() const { return currentTime_; }
    [[nodiscard]] double totalTime() const { return totalTime_; }
    [[nodiscard]] double delay() const { return delay_; }
    [[nodiscard]] double progress() const { return progress_; }
    [[nodiscard]] int repeatCount() const { return repeatCount_; }

    static double readProperty(const DisplayObject& object, TweenProperty property);
    static void writeProperty(DisplayObject& object, TweenProperty property, double value);

private:
    struct Property {
        TweenProperty property = TweenProperty::X;
        double start = 0.0;
        double end = 0.0;
    };

    ObjectWatch target_;
    Transition transition_ = Transitions::LINEAR;
    std::array<Property, MAX_PROPERTIES> properties_{};
    int numProperties_ = 0;
    double totalTime_ = 0.0;
    double currentTime_ = 0.0;
    double progress_ = 0.0;
    double delay_ = 0.0;
    int repeatCount_ = 1;
    double repeatDelay_ = 0.0;
    bool reverse_ = false;
    int currentCycle_ = -1;
    bool completed_ = false;
    std::function<void()> onStart_;
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;
};

} // namespace engine
