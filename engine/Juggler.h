#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/IAnimatable.h"
#include "engine/Transitions.h"
#include "engine/TweenProperty.h"

namespace engine {

class DelayedCall;
class DisplayObject;
class Tween;

// Advances animatables. Objects may be added and removed during a pass: one added starts on the next
// pass, one removed is not advanced again. An animatable belongs to one juggler at a time; adding it to
// another takes it from the first. Owned animatables are destroyed when they finish or are removed.
class Juggler : public IAnimatable {
public:
    Juggler();
    ~Juggler() override;

    // Adding an object already held does nothing.
    void add(IAnimatable* object);
    template <class T> T* add(std::unique_ptr<T> object);
    void remove(IAnimatable* object);
    [[nodiscard]] bool contains(const IAnimatable* object) const;
    // Removes every tween (and delayed call, when it is a tween target holder) whose target is `target`.
    void removeTweens(const DisplayObject* target);
    [[nodiscard]] bool containsTweens(const DisplayObject* target) const;
    // Removes everything.
    void purge();

    // An owned tween, already added; chain animate/setOnComplete on it.
    Tween* tween(DisplayObject* target, double seconds,
                 std::initializer_list<std::pair<TweenProperty, double>> props,
                 Transition transition = Transitions::LINEAR);
    // An owned delayed call, already added.
    DelayedCall* delayCall(std::function<void()> call, double seconds);

    void advanceTime(double seconds) override;
    [[nodiscard]] double elapsedTime() const { return elapsedTime_; }
    [[nodiscard]] int numObjects() const;

private:
    IAnimatable* addOwned(std::unique_ptr<IAnimatable> object);
    void detach(std::size_t index);
    void compact();
    void beginPass();
    void endPass();

    std::vector<IAnimatable*> objects_;
    std::vector<std::unique_ptr<IAnimatable>> owned_;
    // Owned objects removed during a pass die after it, never inside their own advanceTime.
    std::vector<std::unique_ptr<IAnimatable>> graveyard_;
    int passDepth_ = 0;
    bool needsCompaction_ = false;
    double elapsedTime_ = 0.0;
};

template <class T> T* Juggler::add(std::unique_ptr<T> object) {
    return static_cast<T*>(addOwned(std::unique_ptr<IAnimatable>(std::move(object))));
}

} // namespace engine
