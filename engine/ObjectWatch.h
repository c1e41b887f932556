#pragma once

namespace engine {

class EventDispatcher;

// A non-owning pointer to an EventDispatcher that turns null when the object is destroyed. Tweens, touches
// and dispatch loops hold these so that an object destroyed by a handler never leaves a dangling pointer.
// A watch neither copies nor moves: the watched object links to it by address.
class ObjectWatch {
public:
    explicit ObjectWatch(EventDispatcher* object = nullptr);
    ~ObjectWatch();
    ObjectWatch(const ObjectWatch&) = delete;
    ObjectWatch& operator=(const ObjectWatch&) = delete;

    void reset(EventDispatcher* object = nullptr);
    [[nodiscard]] EventDispatcher* get() const { return object_; }
    [[nodiscard]] bool alive() const { return object_ != nullptr; }
    template <class T> [[nodiscard]] T* as() const { return static_cast<T*>(object_); }

private:
    friend class EventDispatcher;
    void link();
    void unlink();

    EventDispatcher* object_ = nullptr;
    ObjectWatch* prev_ = nullptr;
    ObjectWatch* next_ = nullptr;
};

} // namespace engine
