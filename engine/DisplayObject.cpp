/*
 * Keeps a node's transform, its place in the tree and its link to the stage's frame events. The
 * transform setters only mark the cached matrix stale; it is rebuilt when next read, and
 * conversions between spaces chain these matrices along the parent links. Bounds, size and point
 * conversion rest on that chain. setStage and listenersOfTypeChanged together keep the enter-frame
 * subscription in step, whichever comes first, the stage or the listener.
 */
#include "engine/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/DisplayObjectContainer.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"

namespace engine {

namespace {

double normaliseAngle(double radians) {
    constexpr double pi = std::numbers::pi;
    if (radians > -pi && radians <= pi) {
        return radians;
    }
    // fmod keeps the sign and leaves less than one full turn, so a single correction is enough:
    // 1.5 pi becomes -0.5 pi, and -3 pi becomes pi.
    double r = std::fmod(radians, 2.0 * pi);
    if (r <= -pi) {
        r += 2.0 * pi;
    } else if (r > pi) {
        r -= 2.0 * pi;
    }
    return r;
}

} // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    // The stage was handed a raw pointer to this object, so it is withdrawn before the object
    // dies.
    if (enterFrameSubscribed_ && stage_ != nullptr) {
        stage_->unsubscribeEnterFrame(this);
    }
}

void DisplayObject::setX(double x) {
    x_ = x;
    matrixDirty_ = true;
}

void DisplayObject::setY(double y) {
    y_ = y;
    matrixDirty_ = true;
}

void DisplayObject::setPosition(double x, double y) {
    x_ = x;
    y_ = y;
    matrixDirty_ = true;
}

void DisplayObject::setPivotX(double pivotX) {
    pivotX_ = pivotX;
    matrixDirty_ = true;
}

void DisplayObject::setPivotY(double pivotY) {
    pivotY_ = pivotY;
    matrixDirty_ = true;
}

void DisplayObject::setScaleX(double scaleX) {
    scaleX_ = scaleX;
    matrixDirty_ = true;
}

void DisplayObject::setScaleY(double scaleY) {
    scaleY_ = scaleY;
    matrixDirty_ = true;
}

void DisplayObject::setScale(double scale) {
    scaleX_ = scaleY_ = scale;
    matrixDirty_ = true;
}

void DisplayObject::setRotation(double radians) {
    rotation_ = normaliseAngle(radians);
    matrixDirty_ = true;
}

void DisplayObject::setAlpha(double alpha) {
    alpha_ = std::clamp(alpha, 0.0, 1.0);
}

DisplayObject* DisplayObject::root() {
    DisplayObject* node = this;
    while (node->parent_ != nullptr) {
        node = node->parent_;
    }
    return node;
}

double DisplayObject::width() const {
    return getBounds(parent_).width;
}

double DisplayObject::height() const {
    return getBounds(parent_).height;
}

void DisplayObject::setWidth(double width) {
    // Measure with scale 1 on this axis so repeated calls do not compound.
    const double old = scaleX_;
    setScaleX(1.0);
    const double natural = this->width();
    setScaleX(natural != 0.0 ? width / natural : old);
}

// As in setWidth, the size at scale 1 is measured first: a natural height of 50 set to 100 gives
// scale 2. A natural height of zero cannot be divided by, so the old scale is put back.
void DisplayObject::setHeight(double height) {
    const double old = scaleY_;
    setScaleY(1.0);
    const double natural = this->height();
    setScaleY(natural != 0.0 ? height / natural : old);
}

const Matrix& DisplayObject::transformationMatrix() const {
    if (matrixDirty_) {
        matrix_ = Matrix::compose(x_, y_, pivotX_, pivotY_, scaleX_, scaleY_, rotation_);
        matrixDirty_ = false;
    }
    return matrix_;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) {
        return {};
    }
    if (targetSpace == parent_ && parent_ != nullptr) {
        return transformationMatrix();
    }
    Matrix toGlobal;
    for (const DisplayObject* node = this; node != nullptr; node = node->parent_) {
        if (node == targetSpace) {
            return toGlobal;
        }
        // Own matrix first, then the parent's, so points pass from the inner space outwards.
        toGlobal = toGlobal.concat(node->transformationMatrix());
    }
    if (targetSpace == nullptr) {
        return toGlobal;
    }
    // The target is not an ancestor, so the way leads through global space: up from here, then
    // down by the inverse of the target's own path.
    return toGlobal.concat(targetSpace->getTransformationMatrix(nullptr).inverted());
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return getTransformationMatrix(nullptr).transformPoint(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    return getTransformationMatrix(nullptr).inverted().transformPoint(global);
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    // A plain object has no extent, so its bounds are a zero-sized rectangle at its transformed
    // origin.
    const Point p = getTransformationMatrix(targetSpace).transformPoint({0.0, 0.0});
    return {p.x, p.y, 0.0, 0.0};
}

Rectangle DisplayObject::transformedBounds(const Rectangle& local, const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect(local);
}

DisplayObject* DisplayObject::hitTest(const Point&) {
    return nullptr;
}

std::unique_ptr<DisplayObject> DisplayObject::removeFromParent() {
    if (parent_ == nullptr) {
        return nullptr;
    }
    return parent_->removeChild(this);
}

void DisplayObject::render(Renderer&, double) {}

EventDispatcher* DisplayObject::bubbleParent() const {
    return parent_;
}

void DisplayObject::listenersOfTypeChanged(const std::string& type, bool hasListeners) {
    // Off the stage there is nothing to subscribe to; setStage looks for listeners when the object
    // joins one.
    if (stage_ == nullptr || type != Event::ENTER_FRAME) {
        return;
    }
    if (hasListeners) {
        stage_->subscribeEnterFrame(this);
    } else {
        stage_->unsubscribeEnterFrame(this);
    }
}

void DisplayObject::treeChanged() {
    for (DisplayObject* node = this; node != nullptr; node = node->parent_) {
        ++node->treeRevision_;
    }
}

void DisplayObject::setStage(Stage* stage) {
    if (stage_ == stage) {
        return;
    }
    // Must run while stage_ still names the old stage, which holds the subscription.
    if (stage_ != nullptr && enterFrameSubscribed_) {
        stage_->unsubscribeEnterFrame(this);
    }
    stage_ = stage;
    if (stage_ != nullptr && hasEventListener(Event::ENTER_FRAME)) {
        stage_->subscribeEnterFrame(this);
    }
}

} // namespace engine
