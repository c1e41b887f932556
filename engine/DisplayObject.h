#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/BlendMode.h"
#include "engine/EventDispatcher.h"
#include "engine/Matrix.h"
#include "engine/Point.h"
#include "engine/Rectangle.h"

namespace engine {

class DisplayObjectContainer;
class Renderer;
class Stage;

// The engine class an object is (or derives from, the nearest one), so that code reading the whole tree
// every frame can tell images, buttons and containers apart without asking the type system.
enum class DisplayKind : std::uint8_t { OBJECT, CONTAINER, BUTTON, QUAD, IMAGE, MOVIE_CLIP };

// A node of the display tree. Its transform is: move by -pivot, scale, rotate (radians, clockwise on
// screen), then move to (x, y) in the parent's space. ADDED_TO_STAGE and REMOVED_FROM_STAGE reach every
// object of a subtree that joins or leaves the stage.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    [[nodiscard]] double x() const { return x_; }
    void setX(double x);
    [[nodiscard]] double y() const { return y_; }
    void setY(double y);
    void setPosition(double x, double y);
    [[nodiscard]] double pivotX() const { return pivotX_; }
    void setPivotX(double pivotX);
    [[nodiscard]] double pivotY() const { return pivotY_; }
    void setPivotY(double pivotY);
    [[nodiscard]] double scaleX() const { return scaleX_; }
    void setScaleX(double scaleX);
    [[nodiscard]] double scaleY() const { return scaleY_; }
    void setScaleY(double scaleY);
    // Sets both axes.
    void setScale(double scale);
    // Normalised to (-pi, pi].
    [[nodiscard]] double rotation() const { return rotation_; }
    void setRotation(double radians);
    [[nodiscard]] double alpha() const { return alpha_; }
    // Clamped to [0, 1].
    void setAlpha(double alpha);
    [[nodiscard]] bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    [[nodiscard]] bool touchable() const { return touchable_; }
    void setTouchable(bool touchable) { touchable_ = touchable; }
    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode mode) { blendMode_ = mode; }

    [[nodiscard]] DisplayKind kind() const { return kind_; }
    // Containers (buttons and the stage too) hold children; images include movie clips.
    [[nodiscard]] bool isContainer() const {
        return kind_ == DisplayKind::CONTAINER || kind_ == DisplayKind::BUTTON;
    }
    [[nodiscard]] bool isImage() const {
        return kind_ == DisplayKind::IMAGE || kind_ == DisplayKind::MOVIE_CLIP;
    }

    // Counts the changes in this object's subtree that no property shows: a child added, removed or
    // reordered anywhere in it, or an image in it given another texture (a movie clip stepping through its
    // frames aside). Whoever reads a subtree can keep what it found there while the counts of that
    // subtree stay the same, and reread only the properties that animate.
    [[nodiscard]] std::uint64_t treeRevision() const { return treeRevision_; }

    [[nodiscard]] DisplayObjectContainer* parent() const { return parent_; }
    // The stage this object is shown on, or null while it is not connected to one.
    [[nodiscard]] Stage* stage() const { return stage_; }
    [[nodiscard]] DisplayObject* root();

    // Size of the bounds in the parent's space (scale and rotation included). The setters change scale.
    [[nodiscard]] double width() const;
    void setWidth(double width);
    [[nodiscard]] double height() const;
    void setHeight(double height);

    // Bounds in the space of `targetSpace`; null means the root's (global) space.
    [[nodiscard]] virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    // The transform from this object's space to `targetSpace`'s (null: global space).
    [[nodiscard]] Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // This object's space to its parent's.
    [[nodiscard]] const Matrix& transformationMatrix() const;
    [[nodiscard]] Point localToGlobal(const Point& local) const;
    [[nodiscard]] Point globalToLocal(const Point& global) const;

    // The object under a point of this object's space: this or a descendant, or null. Invisible and
    // untouchable objects are never hit; a fully transparent one is.
    [[nodiscard]] virtual DisplayObject* hitTest(const Point& localPoint);

    // Hands back ownership; empty when there is no parent.
    std::unique_ptr<DisplayObject> removeFromParent();

    // Draws this object with the renderer's current transform, which already includes this object's.
    virtual void render(Renderer& renderer, double parentAlpha);

protected:
    // Each engine class names itself in its constructor; the most derived one runs last.
    void setKind(DisplayKind kind) { kind_ = kind; }
    EventDispatcher* bubbleParent() const override;
    void listenersOfTypeChanged(const std::string& type, bool hasListeners) override;
    // Bounds of a rectangle of this object's space, seen from `targetSpace`.
    [[nodiscard]] Rectangle transformedBounds(const Rectangle& local, const DisplayObject* targetSpace) const;
    // Called (on the whole subtree) when the object joins or leaves a stage; events come afterwards.
    virtual void setStage(Stage* stage);
    // Counts a change in this object's treeRevision and in those of all the containers above it.
    void treeChanged();

private:
    friend class DisplayObjectContainer;
    friend class Stage;

    double x_ = 0.0;
    double y_ = 0.0;
    double pivotX_ = 0.0;
    double pivotY_ = 0.0;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    double rotation_ = 0.0;
    double alpha_ = 1.0;
    bool visible_ = true;
    bool touchable_ = true;
    BlendMode blendMode_ = BlendMode::AUTO;
    DisplayKind kind_ = DisplayKind::OBJECT;
    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
    bool enterFrameSubscribed_ = false;
    std::uint64_t treeRevision_ = 0;
    mutable Matrix matrix_;
    mutable bool matrixDirty_ = true;
};

} // namespace engine
