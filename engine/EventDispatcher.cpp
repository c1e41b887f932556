/*
 * Keeps listeners as entries in one deque and calls them in the order they were added, first on
 * the target and then, for a bubbling event, on one parent after another. Removal only flags an
 * entry; the deque shrinks once no dispatch is running on that dispatcher. A subscription held by
 * another dispatcher is recorded on both sides, in the entry and in the subscriber's list, so that
 * whichever dies first can clear the other.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/ObjectWatch.h"

namespace engine {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Watches may sit in dispatch loops still on the stack; clearing their object tells those
    // loops that this dispatcher is gone.
    for (ObjectWatch* watch = watches_; watch != nullptr;) {
        ObjectWatch* next = watch->next_;
        watch->object_ = nullptr;
        watch->prev_ = watch->next_ = nullptr;
        watch = next;
    }
    watches_ = nullptr;
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.subscriber != nullptr) {
            entry.subscriber->forgetSubscription(this);
        }
    }
    std::vector<EventDispatcher*> subscriptions = std::move(subscriptions_);
    // The list has one item per subscription, but dropSubscriber clears a dispatcher's entries in
    // one go: [A, B, A] sorts to [A, A, B] and becomes [A, B].
    std::sort(subscriptions.begin(), subscriptions.end());
    subscriptions.erase(std::unique(subscriptions.begin(), subscriptions.end()), subscriptions.end());
    for (EventDispatcher* dispatcher : subscriptions) {
        dispatcher->dropSubscriber(this);
    }
}

ListenerId EventDispatcher::addEventListener(std::string_view type, Listener listener) {
    const ListenerId id = nextId_++;
    // Asked before the push, or the new entry would count itself and the type would never look
    // new.
    const bool first = !hasEventListener(type);
    entries_.push_back(
        Entry{std::string(type), id, nullptr, {}, nullptr, "callable", std::move(listener), false});
    if (first) {
        listenersOfTypeChanged(entries_.back().type, true);
    }
    return id;
}

void EventDispatcher::removeEventListener(std::string_view type, ListenerId id) {
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.id == id && entry.type == type) {
            markRemoved(entry);
            compactIfIdle();
            // Leaving at once matters: compaction may just have erased from the deque this loop
            // walks.
            return;
        }
    }
}

bool EventDispatcher::addMemberListener(std::string_view type, const void* object, const MemberKey& member,
                                        EventDispatcher* subscriber, const char* label, Listener call) {
    for (const Entry& entry : entries_) {
        if (!entry.removed && entry.object == object && entry.member == member && entry.type == type) {
            return false;
        }
    }
    if (subscriber == this) {
        subscriber = nullptr; // both sides die together
    }
    const bool first = !hasEventListener(type);
    entries_.push_back(
        Entry{std::string(type), nextId_++, object, member, subscriber, label, std::move(call), false});
    if (subscriber != nullptr) {
        // Pushed once per entry, even for a dispatcher already listed, because forgetSubscription
        // takes out one item per removed entry.
        subscriber->subscriptions_.push_back(this);
    }
    if (first) {
        listenersOfTypeChanged(entries_.back().type, true);
    }
    return true;
}

void EventDispatcher::removeMemberListener(std::string_view type, const void* object,
                                           const MemberKey& member) {
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.object == object && entry.member == member && entry.type == type) {
            markRemoved(entry);
            compactIfIdle();
            return;
        }
    }
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    for (Entry& entry : entries_) {
        if (!entry.removed && (type.empty() || entry.type == type)) {
            markRemoved(entry);
        }
    }
    // Compaction waits until the loop is over, since erasing inside it would invalidate the
    // iteration.
    compactIfIdle();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return !entry.removed && entry.type == type; });
}

void EventDispatcher::markRemoved(Entry& entry) {
    // Flagged before hasEventListener is asked below, so this entry no longer counts and the last
    // removal of a type is noticed.
    entry.removed = true;
    if (entry.subscriber != nullptr) {
        entry.subscriber->forgetSubscription(this);
        entry.subscriber = nullptr;
    }
    needsCompaction_ = true;
    if (!hasEventListener(entry.type)) {
        listenersOfTypeChanged(entry.type, false);
    }
}

void EventDispatcher::compactIfIdle() {
    // The depth counts nested dispatches: a listener that dispatches on the same object again
    // raises it to 2, and entries stay put until it is back at 0.
    if (dispatchDepth_ == 0 && needsCompaction_) {
        compact();
    }
}

void EventDispatcher::compact() {
    needsCompaction_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

// Called from the subscriber's destructor, which has already emptied its own list, so the entries
// are cleared here without calling forgetSubscription back.
void EventDispatcher::dropSubscriber(EventDispatcher* subscriber) {
    bool changed = false;
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.subscriber == subscriber) {
            entry.removed = true;
            entry.subscriber = nullptr;
            changed = true;
        }
    }
    if (changed) {
        needsCompaction_ = true;
        compactIfIdle();
    }
}

void EventDispatcher::forgetSubscription(EventDispatcher* dispatcher) {
    auto it = std::find(subscriptions_.begin(), subscriptions_.end(), dispatcher);
    if (it != subscriptions_.end()) {
        subscriptions_.erase(it);
    }
}

void EventDispatcher::listenersOfTypeChanged(const std::string&, bool) {}

void EventDispatcher::invokeListeners(Event& event) {
    // Entries live in a deque and are only erased when no dispatch runs, so references stay valid while
    // listeners add more; the count taken here keeps new listeners out of this dispatch.
    ObjectWatch self(this);
    ++dispatchDepth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        if (entry.removed || entry.type != event.type()) {
            continue;
        }
        try {
            entry.call(event);
        } catch (const std::exception& error) {
            spdlog::error("listener {} for event '{}' failed: {}", entry.label, event.type(), error.what());
        }
        // A listener may destroy this dispatcher; from then on no member may be touched, not even
        // the depth counter.
        if (!self.alive()) {
            return;
        }
        if (event.stopsImmediatePropagation()) {
            // Leaves the loop rather than the method, so the depth still drops and pending
            // removals are compacted.
            break;
        }
    }
    --dispatchDepth_;
    compactIfIdle();
}

void EventDispatcher::dispatchEvent(Event& event) {
    event.resetForDispatch();
    event.target_ = this;
    ObjectWatch node(this);
    while (node.alive()) {
        EventDispatcher* current = node.get();
        event.currentTarget_ = current;
        current->invokeListeners(event);
        // stopsPropagation is looked at only here, so the current object's remaining listeners
        // have still run.
        if (!event.bubbles() || event.stopsPropagation() || !node.alive()) {
            break;
        }
        // The parent is asked for after the listeners ran, so a move they made in the tree changes
        // the event's path. A null parent ends the loop.
        node.reset(current->bubbleParent());
    }
    event.currentTarget_ = nullptr;
}

void EventDispatcher::dispatchEventWith(std::string_view type, bool bubbles, std::any data) {
    // The event lives on this stack frame, so listeners must not keep a reference to it.
    Event event{std::string(type), bubbles, std::move(data)};
    dispatchEvent(event);
}

} // namespace engine
