/*
 * Keeps raw pointers to animatables in one list and ownership of some of them in another. A held
 * object points back to its juggler, and that link is cleared before the object is let go. During
 * a pass, bracketed by beginPass and endPass, removed slots are blanked and removed owned objects
 * parked; the outermost endPass drops the blanks and destroys what was parked.
 */
#include "engine/Juggler.h"

#include <algorithm>

#include "engine/DelayedCall.h"
#include "engine/Tween.h"

namespace engine {

Juggler::Juggler() = default;

Juggler::~Juggler() {
    // Back pointers go first: the owned objects destroyed below would otherwise call remove on
    // this juggler from their destructors.
    for (IAnimatable* object : objects_) {
        if (object != nullptr) {
            object->juggler_ = nullptr;
        }
    }
    objects_.clear();
    graveyard_.clear();
    owned_.clear();
}

void Juggler::add(IAnimatable* object) {
    if (object == nullptr || object == this || object->juggler_ == this) {
        return;
    }
    if (object->juggler_ != nullptr) {
        object->juggler_->remove(object);
    }
    objects_.push_back(object);
    object->juggler_ = this;
}

IAnimatable* Juggler::addOwned(std::unique_ptr<IAnimatable> object) {
    IAnimatable* raw = object.get();
    if (raw == nullptr) {
        return nullptr;
    }
    add(raw);
    owned_.push_back(std::move(object));
    return raw;
}

void Juggler::remove(IAnimatable* object) {
    if (object == nullptr || object->juggler_ != this) {
        return;
    }
    auto it = std::find(objects_.begin(), objects_.end(), object);
    if (it != objects_.end()) {
        detach(static_cast<std::size_t>(it - objects_.begin()));
    }
}

void Juggler::detach(std::size_t index) {
    IAnimatable* object = objects_[index];
    // Cleared before an owned object can die, so that its destructor does not come back into
    // remove.
    object->juggler_ = nullptr;
    objects_[index] = nullptr;
    needsCompaction_ = true;
    auto owned = std::find_if(owned_.begin(), owned_.end(), [&](const auto& o) { return o.get() == object; });
    if (owned != owned_.end()) {
        // Taken out of the list before it is destroyed, so owned_ is already consistent when the
        // destructor runs. Outside a pass it dies at the end of this block.
        std::unique_ptr<IAnimatable> dying = std::move(*owned);
        owned_.erase(owned);
        if (passDepth_ > 0) {
            graveyard_.push_back(std::move(dying));
        }
    }
    if (passDepth_ == 0) {
        compact();
    }
}

void Juggler::compact() {
    if (needsCompaction_) {
        objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
        needsCompaction_ = false;
    }
}

bool Juggler::contains(const IAnimatable* object) const {
    return object != nullptr && object->juggler_ == this;
}

void Juggler::removeTweens(const DisplayObject* target) {
    if (target == nullptr) {
        return;
    }
    // Counts as a pass so that detach leaves the slots in place and the index loop skips nothing.
    beginPass();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        auto* tween = dynamic_cast<Tween*>(objects_[i]);
        if (tween != nullptr && tween->target() == target) {
            detach(i);
        }
    }
    endPass();
}

bool Juggler::containsTweens(const DisplayObject* target) const {
    return target != nullptr && std::any_of(objects_.begin(), objects_.end(), [&](IAnimatable* object) {
               auto* tween = dynamic_cast<Tween*>(object);
               return tween != nullptr && tween->target() == target;
           });
}

void Juggler::purge() {
    beginPass();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i] != nullptr) {
            detach(i);
        }
    }
    endPass();
}

// The juggler owns the tween, so the returned pointer must not be used once the tween has finished
// or been removed.
Tween* Juggler::tween(DisplayObject* target, double seconds,
                      std::initializer_list<std::pair<TweenProperty, double>> props, Transition transition) {
    auto tween = std::make_unique<Tween>(target, seconds, transition);
    for (const auto& [property, value] : props) {
        tween->animate(property, value);
    }
    return add(std::move(tween));
}

DelayedCall* Juggler::delayCall(std::function<void()> call, double seconds) {
    return add(std::make_unique<DelayedCall>(std::move(call), seconds));
}

void Juggler::advanceTime(double seconds) {
    elapsedTime_ += seconds;
    beginPass();
    // Fixed before the loop: if the first of 2 objects adds a third, the list grows to 3 but this
    // pass still stops after index 1.
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count; ++i) {
        IAnimatable* object = objects_[i];
        if (object == nullptr) {
            continue;
        }
        object->advanceTime(seconds);
        // Skipped when the object removed or destroyed itself meanwhile.
        if (objects_[i] == object && object->isFinished()) {
            detach(i);
        }
    }
    endPass();
}

void Juggler::beginPass() {
    // Passes nest: a purge called from an object's advanceTime takes the depth from 1 to 2 and
    // back to 1, leaving the cleanup to the outer pass.
    ++passDepth_;
}

void Juggler::endPass() {
    // Removal only blanks slots while a pass runs, so indices stay valid for the loop.
    if (--passDepth_ == 0) {
        compact();
        graveyard_.clear();
    }
}

int Juggler::numObjects() const {
    // Blanked slots are left out, so the count is right in the middle of a pass too.
    return static_cast<int>(
        std::count_if(objects_.begin(), objects_.end(), [](auto* o) { return o != nullptr; }));
}

} // namespace engine
