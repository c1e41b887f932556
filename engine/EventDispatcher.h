#pragma once

#include <any>
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Event.h"

namespace engine {

class ObjectWatch;

using ListenerId = std::uint64_t;

// Sends events to listeners registered by type.
//
// Member listeners are keyed by (object, member): adding the same pair twice keeps one subscription and
// removing takes the same pair. When the listening object is itself an EventDispatcher (any display
// object), the subscription ends by itself when either side is destroyed. Plain callables get a
// ListenerId to remove them with.
//
// Listeners added during a dispatch are first called by the next dispatch; a listener removed during a
// dispatch is not called again. A listener that throws std::exception is logged and the remaining
// listeners still run.
class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addEventListener(std::string_view type, Listener listener);
    void removeEventListener(std::string_view type, ListenerId id);

    // The member may take Event& or a derived event type; events of another type are not passed to it.
    template <class T, class E>
    requires std::derived_from<E, Event>
    void addEventListener(std::string_view type, T* object, void (T::*member)(E&));
    template <class T, class E>
    requires std::derived_from<E, Event>
    void removeEventListener(std::string_view type, T* object, void (T::*member)(E&));

    // An empty type removes every listener.
    void removeEventListeners(std::string_view type = {});
    [[nodiscard]] bool hasEventListener(std::string_view type) const;

    // Sends the event to this object's listeners and, when the event bubbles, to each ancestor's in turn.
    void dispatchEvent(Event& event);
    void dispatchEventWith(std::string_view type, bool bubbles = false, std::any data = {});

protected:
    // The next object a bubbling event travels to; display objects answer their parent.
    [[nodiscard]] virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // Called when the first listener of a type arrives or the last one leaves.
    virtual void listenersOfTypeChanged(const std::string& type, bool hasListeners);

private:
    friend class ObjectWatch;
    using MemberKey = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Entry {
        std::string type;
        ListenerId id = 0;
        const void* object = nullptr;
        MemberKey member{};
        EventDispatcher* subscriber = nullptr;
        const char* label = "";
        Listener call;
        bool removed = false;
    };

    template <class M> static MemberKey keyOf(M member);
    bool addMemberListener(std::string_view type, const void* object, const MemberKey& member,
                           EventDispatcher* subscriber, const char* label, Listener call);
    void removeMemberListener(std::string_view type, const void* object, const MemberKey& member);
    void markRemoved(Entry& entry);
    void compact();
    void compactIfIdle();
    void invokeListeners(Event& event);
    void dropSubscriber(EventDispatcher* subscriber);
    void forgetSubscription(EventDispatcher* dispatcher);

    std::deque<Entry> entries_;
    ListenerId nextId_ = 1;
    int dispatchDepth_ = 0;
    bool needsCompaction_ = false;
    // Dispatchers this object listens to through member listeners, one entry per subscription.
    std::vector<EventDispatcher*> subscriptions_;
    ObjectWatch* watches_ = nullptr;
};

template <class M> EventDispatcher::MemberKey EventDispatcher::keyOf(M member) {
    static_assert(sizeof(M) <= sizeof(MemberKey), "member pointer too large for a listener key");
    MemberKey key{};
    std::memcpy(key.data(), &member, sizeof(M));
    return key;
}

template <class T, class E>
requires std::derived_from<E, Event>
void EventDispatcher::addEventListener(std::string_view type, T* object, void (T::*member)(E&)) {
    EventDispatcher* subscriber = nullptr;
    if constexpr (std::is_base_of_v<EventDispatcher, T>) {
        subscriber = static_cast<EventDispatcher*>(object);
    }
    Listener call = [object, member](Event& event) {
        if constexpr (std::is_same_v<E, Event>) {
            (object->*member)(event);
        } else if (auto* typed = dynamic_cast<E*>(&event)) {
            (object->*member)(*typed);
        }
    };
    addMemberListener(type, object, keyOf(member), subscriber, typeid(T).name(), std::move(call));
}

template <class T, class E>
requires std::derived_from<E, Event>
void EventDispatcher::removeEventListener(std::string_view type, T* object, void (T::*member)(E&)) {
    removeMemberListener(type, object, keyOf(member));
}

} // namespace engine
