/*
 * Keeps each watch in a doubly linked list whose head is the watched object's watches_.
 * Construction and reset insert a watch, while reset and destruction remove it, so the list holds
 * no destroyed watch.
 */
#include "engine/ObjectWatch.h"

#include "engine/EventDispatcher.h"

namespace engine {

ObjectWatch::ObjectWatch(EventDispatcher* object) : object_(object) {
    link();
}

ObjectWatch::~ObjectWatch() {
    unlink();
}

void ObjectWatch::reset(EventDispatcher* object) {
    unlink();
    object_ = object;
    link();
}

void ObjectWatch::link() {
    if (object_ == nullptr) {
        return;
    }
    next_ = object_->watches_;
    prev_ = nullptr;
    if (next_ != nullptr) {
        next_->prev_ = this;
    }
    object_->watches_ = this;
}

void ObjectWatch::unlink() {
    if (object_ == nullptr) {
        return;
    }
    if (prev_ != nullptr) {
        prev_->next_ = next_;
    } else {
        // Without a predecessor this watch is the head, so the object's own pointer must move on.
        object_->watches_ = next_;
    }
    if (next_ != nullptr) {
        next_->prev_ = prev_;
    }
    prev_ = next_ = nullptr;
    object_ = nullptr;
}

} // namespace engine
