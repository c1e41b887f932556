#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/DisplayObject.h"

namespace engine {

// A display object that owns an ordered list of children; later children are drawn on top.
//
// Children may be added and removed at any time, also from inside event handlers and juggler passes: a
// removed child is neither drawn nor visited afterwards. removeChild hands the child back so the caller
// can keep it and add it again later.
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    template <class T> T* addChild(std::unique_ptr<T> child);
    template <class T> T* addChildAt(std::unique_ptr<T> child, int index);
    DisplayObject* addChildObject(std::unique_ptr<DisplayObject> child);
    // Inserts at index (clamped to [0, numChildren]). A child of another container is taken from it.
    DisplayObject* addChildObjectAt(std::unique_ptr<DisplayObject> child, int index);

    // Empty when `child` is not a child of this container.
    std::unique_ptr<DisplayObject> removeChild(DisplayObject* child);
    std::unique_ptr<DisplayObject> removeChildAt(int index);
    // Removes and destroys the children in [begin, end]; end < 0 means the last child.
    void removeChildren(int begin = 0, int end = -1);

    // Moves an existing child to another index (clamped), or to the top.
    void setChildIndex(DisplayObject* child, int index);
    void bringToFront(DisplayObject* child);
    void swapChildren(DisplayObject* first, DisplayObject* second);
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);

    [[nodiscard]] int numChildren() const { return static_cast<int>(children_.size()); }
    // Counts the changes of the lists of children in this container's subtree, its own included: those
    // changes counted by treeRevision that alter which objects the tree holds and in what order.
    [[nodiscard]] std::uint64_t shapeRevision() const { return shapeRevision_; }
    // Null when out of range.
    [[nodiscard]] DisplayObject* getChildAt(int index) const;
    // -1 when not a child.
    [[nodiscard]] int getChildIndex(const DisplayObject* child) const;
    [[nodiscard]] DisplayObject* getChildByName(std::string_view name) const;
    // Whether `object` is this container or lies anywhere inside it.
    [[nodiscard]] bool contains(const DisplayObject* object) const;

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Renderer& renderer, double parentAlpha) override;

protected:
    void setStage(Stage* stage) override;

private:
    void childrenChanged();

    std::vector<std::unique_ptr<DisplayObject>> children_;
    std::uint64_t shapeRevision_ = 0;
};

template <class T> T* DisplayObjectContainer::addChild(std::unique_ptr<T> child) {
    return static_cast<T*>(addChildObject(std::unique_ptr<DisplayObject>(std::move(child))));
}

template <class T> T* DisplayObjectContainer::addChildAt(std::unique_ptr<T> child, int index) {
    return static_cast<T*>(addChildObjectAt(std::unique_ptr<DisplayObject>(std::move(child)), index));
}

} // namespace engine
