#pragma once

#include <functional>
#include <vector>

namespace game {

// A stack of ready elements that the owner takes from and gives back, so that play creates no display
// object once the pool has grown to its working size. The owner's `create` makes (and places) a new element;
// its `clean`, when given, readies one that comes back. The pool holds plain pointers: the elements belong
// to the display list they were added to. Display objects wait hidden while the pool holds them (they are
// parked out of sight anyway), so that neither the renderer nor anything reading the screen visits them.
template <class T> class ObjectPool {
public:
    using Create = std::function<T*()>;
    using Clean = std::function<void(T*)>;

    ObjectPool(Create create, Clean clean = {}, int minSize = 50, int maxSize = 200);

    // The most recently returned element, a new one while fewer than maxSize were made, or null.
    [[nodiscard]] T* checkOut();
    void checkIn(T* element);

    [[nodiscard]] int minSize() const { return minSize_; }
    void setMinSize(int value);
    [[nodiscard]] int maxSize() const { return maxSize_; }
    void setMaxSize(int value);
    // Elements made so far, those in play included.
    [[nodiscard]] int size() const { return size_; }
    // Elements held ready.
    [[nodiscard]] int length() const { return static_cast<int>(held_.size()); }
    [[nodiscard]] bool disposed() const { return disposed_; }
    void dispose();

private:
    void hold(T* element);

    Create create_;
    Clean clean_;
    int minSize_ = 0;
    int maxSize_ = 0;
    int size_ = 0;
    std::vector<T*> held_;
    bool disposed_ = false;
};

template <class T>
ObjectPool<T>::ObjectPool(Create create, Clean clean, int minSize, int maxSize)
    : create_(std::move(create)), clean_(std::move(clean)) {
    setMinSize(minSize);
    setMaxSize(maxSize);
    // Room for every element the pool may make, so that returning one never grows the stack.
    held_.reserve(static_cast<std::size_t>(maxSize_));
    for (int i = 0; i < minSize_; ++i) {
        hold(create_());
    }
    size_ = minSize_;
}

template <class T> T* ObjectPool<T>::checkOut() {
    if (held_.empty()) {
        if (size_ < maxSize_ && create_) {
            ++size_;
            return create_();
        }
        return nullptr;
    }
    T* element = held_.back();
    held_.pop_back();
    if constexpr (requires { element->setVisible(true); }) {
        element->setVisible(true);
    }
    return element;
}

template <class T> void ObjectPool<T>::checkIn(T* element) {
    if (clean_) {
        clean_(element);
    }
    hold(element);
}

template <class T> void ObjectPool<T>::hold(T* element) {
    if constexpr (requires { element->setVisible(false); }) {
        element->setVisible(false);
    }
    held_.push_back(element);
}

template <class T> void ObjectPool<T>::setMinSize(int value) {
    minSize_ = value;
    if (minSize_ > maxSize_) {
        maxSize_ = minSize_;
    }
}

template <class T> void ObjectPool<T>::setMaxSize(int value) {
    maxSize_ = value;
    if (maxSize_ < minSize_) {
        minSize_ = maxSize_;
    }
}

template <class T> void ObjectPool<T>::dispose() {
    if (disposed_) {
        return;
    }
    disposed_ = true;
    create_ = nullptr;
    clean_ = nullptr;
    held_.clear();
}

} // namespace game
