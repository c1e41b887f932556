/*
 * Owns children as an ordered list and keeps parent links, stage links and revision counts in step
 * with it. Adding links the child first, bubbles ADDED, then passes the stage down the subtree and
 * broadcasts ADDED_TO_STAGE. Removal sends its events while the child is still attached and
 * detaches it afterwards. Handlers may change the tree in between, so the child's survival and
 * parent are checked again after events. List order decides both drawing, first to last, and hit
 * testing, last to first.
 */
#include "engine/DisplayObjectContainer.h"

#include <algorithm>

#include "engine/ObjectWatch.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"

namespace engine {

namespace {

// Lists parents before their children, so an event sent in this order reaches a container before
// its contents.
void collectSubtree(DisplayObject* object, std::vector<DisplayObject*>& out) {
    out.push_back(object);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(object)) {
        for (int i = 0; i < container->numChildren(); ++i) {
            collectSubtree(container->getChildAt(i), out);
        }
    }
}

// Sends a non-bubbling event to every object of a subtree. Handlers may reshape or destroy the tree, so
// each object is watched and is skipped once it is gone or no longer in the wanted state.
void broadcast(DisplayObject* root, const char* type, bool wantOnStage) {
    // Objects that a handler adds during the sending are not in this snapshot and get no event
    // from this pass.
    std::vector<DisplayObject*> objects;
    collectSubtree(root, objects);
    std::unique_ptr<ObjectWatch[]> watches(new ObjectWatch[objects.size()]);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        watches[i].reset(objects[i]);
    }
    Event event{type};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto* object = watches[i].as<DisplayObject>();
        if (object != nullptr && (object->stage() != nullptr) == wantOnStage) {
            object->dispatchEvent(event);
        }
    }
}

} // namespace

DisplayObjectContainer::DisplayObjectContainer() {
    setKind(DisplayKind::CONTAINER);
}

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children go first, while this object is still whole.
    while (!children_.empty()) {
        std::unique_ptr<DisplayObject> child = std::move(children_.back());
        children_.pop_back();
        // Unlinked before it is destroyed, and taken off the stage so that its subtree gives up
        // its enter-frame subscriptions. No REMOVED events are sent from here.
        child->parent_ = nullptr;
        child->setStage(nullptr);
    }
}

DisplayObject* DisplayObjectContainer::addChildObject(std::unique_ptr<DisplayObject> child) {
    return addChildObjectAt(std::move(child), numChildren());
}

DisplayObject* DisplayObjectContainer::addChildObjectAt(std::unique_ptr<DisplayObject> child, int index) {
    if (!child) {
        return nullptr;
    }
    DisplayObject* object = child.get();
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, std::move(child));
    // Set before ADDED goes out, because the event bubbles along parent_.
    object->parent_ = this;
    childrenChanged();
    ObjectWatch watch(object);
    object->dispatchEventWith(Event::ADDED, true);
    // A handler of ADDED may have destroyed the child or moved it elsewhere. The subtree gets its
    // stage before ADDED_TO_STAGE is sent, so handlers can already use stage().
    if (watch.alive() && stage() != nullptr && object->parent_ == this) {
        object->setStage(stage());
        broadcast(object, Event::ADDED_TO_STAGE, true);
    }
    return watch.as<DisplayObject>();
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    const int index = getChildIndex(child);
    if (index < 0) {
        return nullptr;
    }
    return removeChildAt(index);
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    DisplayObject* object = getChildAt(index);
    if (object == nullptr) {
        return nullptr;
    }
    ObjectWatch watch(object);
    object->dispatchEventWith(Event::REMOVED, true);
    if (watch.alive() && stage() != nullptr) {
        broadcast(object, Event::REMOVED_FROM_STAGE, true);
    }
    // The handlers may have moved or destroyed the child.
    if (!watch.alive() || object->parent_ != this) {
        return nullptr;
    }
    // Searched again rather than reusing index, since handlers may have added, removed or
    // reordered siblings.
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == object; });
    std::unique_ptr<DisplayObject> owned = std::move(*it);
    children_.erase(it);
    childrenChanged();
    owned->parent_ = nullptr;
    owned->setStage(nullptr);
    return owned;
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
    if (end < 0 || end >= numChildren()) {
        end = numChildren() - 1;
    }
    // Each removal shifts the rest down, so the same index is removed again: with four children,
    // begin 1 and end 2 take out the second and third. Dropping the returned pointer destroys the
    // child. The second test ends the loop early if handlers shortened the list.
    for (int i = begin; i <= end && begin < numChildren(); ++i) {
        removeChildAt(begin);
    }
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    const int old = getChildIndex(child);
    if (old < 0) {
        return;
    }
    index = std::clamp(index, 0, numChildren() - 1);
    std::unique_ptr<DisplayObject> owned = std::move(children_[old]);
    children_.erase(children_.begin() + old);
    // The index counts in the list after the erase: moving A in A, B, C to 2 leaves B, C and then
    // inserts at the end, giving B, C, A.
    children_.insert(children_.begin() + index, std::move(owned));
    childrenChanged();
}

void DisplayObjectContainer::bringToFront(DisplayObject* child) {
    setChildIndex(child, numChildren() - 1);
}

void DisplayObjectContainer::swapChildren(DisplayObject* first, DisplayObject* second) {
    const int a = getChildIndex(first);
    const int b = getChildIndex(second);
    if (a >= 0 && b >= 0) {
        std::swap(children_[a], children_[b]);
        childrenChanged();
    }
}

void DisplayObjectContainer::sortChildren(
    const std::function<bool(const DisplayObject&, const DisplayObject&)>& less) {
    // Stable, so children that compare equal keep their drawing order.
    std::stable_sort(children_.begin(), children_.end(),
                     [&](const auto& a, const auto& b) { return less(*a, *b); });
    childrenChanged();
}

void DisplayObjectContainer::childrenChanged() {
    // The counts rise all the way to the root, so a reader at a higher level notices a change
    // below it.
    for (DisplayObjectContainer* container = this; container != nullptr; container = container->parent()) {
        ++container->shapeRevision_;
    }
    treeChanged();
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    return children_[index].get();
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (children_[i].get() == child) {
            return i;
        }
    }
    return -1;
}

// Looks at direct children only; with duplicate names the one furthest back wins.
DisplayObject* DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name() == name) {
            return child.get();
        }
    }
    return nullptr;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // Climbing from the object costs only its depth, not a search of this subtree.
    for (const DisplayObject* node = object; node != nullptr; node = node->parent()) {
        if (node == this) {
            return true;
        }
    }
    return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    if (children_.empty()) {
        return DisplayObject::getBounds(targetSpace);
    }
    Rectangle bounds = children_.front()->getBounds(targetSpace);
    for (std::size_t i = 1; i < children_.size(); ++i) {
        bounds = bounds.unionWith(children_[i]->getBounds(targetSpace));
    }
    return bounds;
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) {
        return nullptr;
    }
    // Topmost child first, so the hit is the object in front. Points are taken into the child's
    // space: for a child merely moved to x 100, 130 becomes 30. A miss on the children is a miss
    // on the container.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = children_[i].get();
        if (!child->visible() || !child->touchable()) {
            continue;
        }
        const Point childPoint = child->transformationMatrix().inverted().transformPoint(localPoint);
        if (DisplayObject* hit = child->hitTest(childPoint)) {
            return hit;
        }
    }
    return nullptr;
}

void DisplayObjectContainer::render(Renderer& renderer, double parentAlpha) {
    // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25.
    const double alpha = parentAlpha * this->alpha();
    // Indexing rather than iterators: rendering calls no game code, but text fields may render lazily.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        DisplayObject* child = children_[i].get();
        if (!child->visible() || child->alpha() <= 0.0) {
            continue;
        }
        renderer.pushState(child->transformationMatrix(), child->blendMode());
        child->render(renderer, alpha);
        renderer.popState();
    }
}

void DisplayObjectContainer::setStage(Stage* stage) {
    DisplayObject::setStage(stage);
    for (const auto& child : children_) {
        child->setStage(stage);
    }
}

} // namespace engine
