/*
 * Drives the root of a display tree: time goes to the juggler and then to the subscribed objects,
 * and raw touch points become events on display objects. The subscriber list changes together with
 * each object's enterFrameSubscribed_ flag, and entries are blanked instead of erased while a pass
 * runs. The first numTouches_ pointers of touches_ are the active touches; a touch is hit-tested
 * when it begins, and its later phases reuse that target.
 */
#include "engine/Stage.h"

#include <algorithm>

#include "engine/KeyboardEvent.h"
#include "engine/ObjectWatch.h"
#include "engine/Renderer.h"

namespace engine {

Stage::Stage(int width, int height, std::uint32_t color)
    : stageWidth_(width), stageHeight_(height), color_(color) {
    enterFrameSubscribers_.reserve(64);
    for (int i = 0; i < MAX_TOUCHES; ++i) {
        touches_[i] = nullptr;
    }
    DisplayObject::setStage(this);
}

Stage::~Stage() {
    // Clearing the flags first makes a later unsubscribeEnterFrame for these objects return at
    // once, the list being empty already.
    for (DisplayObject* object : enterFrameSubscribers_) {
        if (object != nullptr) {
            object->enterFrameSubscribed_ = false;
        }
    }
    enterFrameSubscribers_.clear();
    // Children leave the stage before its members go.
    removeEventListeners();
    while (numChildren() > 0) {
        std::unique_ptr<DisplayObject> child = removeChildAt(numChildren() - 1);
    }
    DisplayObject::setStage(nullptr);
}

void Stage::setStageSize(int width, int height) {
    stageWidth_ = width;
    stageHeight_ = height;
    dispatchEventWith(Event::RESIZE);
}

void Stage::advanceTime(double seconds) {
    juggler_.advanceTime(seconds);
    enterFrameEvent_.setPassedTime(seconds);
    ++enterFramePassDepth_;
    // The count is taken once, so an object subscribed during the pass waits for the next one. The
    // loop goes by index because push_back may move the vector's memory.
    const std::size_t count = enterFrameSubscribers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        DisplayObject* object = enterFrameSubscribers_[i];
        if (object != nullptr) {
            object->dispatchEvent(enterFrameEvent_);
        }
    }
    // Only the outermost pass removes blanked entries: a nested advanceTime doing so would shift
    // those its caller has yet to visit.
    if (--enterFramePassDepth_ == 0 && subscribersNeedCompaction_) {
        enterFrameSubscribers_.erase(
            std::remove(enterFrameSubscribers_.begin(), enterFrameSubscribers_.end(), nullptr),
            enterFrameSubscribers_.end());
        subscribersNeedCompaction_ = false;
    }
}

void Stage::subscribeEnterFrame(DisplayObject* object) {
    if (object->enterFrameSubscribed_) {
        return;
    }
    object->enterFrameSubscribed_ = true;
    enterFrameSubscribers_.push_back(object);
}

void Stage::unsubscribeEnterFrame(DisplayObject* object) {
    if (!object->enterFrameSubscribed_) {
        return;
    }
    object->enterFrameSubscribed_ = false;
    auto it = std::find(enterFrameSubscribers_.begin(), enterFrameSubscribers_.end(), object);
    if (it == enterFrameSubscribers_.end()) {
        return;
    }
    // Erasing during a pass would make the loop skip an object: with A, B, C and A being visited
    // at 0, B would move to 0 and the loop go on to C.
    if (enterFramePassDepth_ > 0) {
        *it = nullptr;
        subscribersNeedCompaction_ = true;
    } else {
        enterFrameSubscribers_.erase(it);
    }
}

int Stage::numEnterFrameSubscribers() const {
    return static_cast<int>(std::count_if(enterFrameSubscribers_.begin(), enterFrameSubscribers_.end(),
                                          [](auto* o) { return o != nullptr; }));
}

Touch* Stage::findTouch(int touchId) {
    for (int i = 0; i < numTouches_; ++i) {
        if (touches_[i]->id() == touchId) {
            return touches_[i];
        }
    }
    return nullptr;
}

// Moves the last active touch into the gap, so the active ones stay packed at the front but may
// change order: releasing 1 from 1, 2, 3 leaves 3, 2.
void Stage::releaseTouch(Touch* touch) {
    for (int i = 0; i < numTouches_; ++i) {
        if (touches_[i] == touch) {
            touch->target_.reset();
            touches_[i] = touches_[numTouches_ - 1];
            touches_[--numTouches_] = nullptr;
            return;
        }
    }
}

void Stage::handleTouch(int touchId, TouchPhase phase, double globalX, double globalY) {
    Touch* touch = nullptr;
    if (phase == TouchPhase::HOVER) {
        hoverTouch_.begin(touchId, hitTestStage({globalX, globalY}), globalX, globalY);
        hoverTouch_.phase_ = TouchPhase::HOVER;
        touch = &hoverTouch_;
    } else if (phase == TouchPhase::BEGAN) {
        // An id that is already active begins again in its own slot; a new id is ignored while all
        // slots are taken.
        touch = findTouch(touchId);
        if (touch == nullptr) {
            if (numTouches_ == MAX_TOUCHES) {
                return;
            }
            // A free slot: one not pointed to by any active touch.
            for (Touch& slot : touchStorage_) {
                if (std::find(touches_.begin(), touches_.begin() + numTouches_, &slot) ==
                    touches_.begin() + numTouches_) {
                    touch = &slot;
                    break;
                }
            }
            touches_[numTouches_++] = touch;
        }
        touch->begin(touchId, hitTestStage({globalX, globalY}), globalX, globalY);
    } else {
        touch = findTouch(touchId);
        if (touch == nullptr) {
            return; // a move or end whose beginning we never saw
        }
        touch->moveTo(phase, globalX, globalY);
    }

    DisplayObject* target = touch->target();
    if (target != nullptr) {
        // A hover event carries the hover touch alone, which is not in touches_; other events
        // carry all the active touches, not just the changed one.
        const int count = phase == TouchPhase::HOVER ? 1 : numTouches_;
        Touch* const* first = phase == TouchPhase::HOVER ? &touch : touches_.data();
        TouchEvent event{std::span<Touch* const>(first, static_cast<std::size_t>(count))};
        target->dispatchEvent(event);
    }
    // Released only after the dispatch, so that listeners still find the ended touch and its
    // target in the event.
    if (phase == TouchPhase::ENDED) {
        releaseTouch(touch);
    }
}

void Stage::dispatchKey(KeyboardEvent& event) {
    dispatchEvent(event);
}

DisplayObject* Stage::hitTestStage(const Point& globalPoint) {
    return hitTest(transformationMatrix().inverted().transformPoint(globalPoint));
}

// An invisible or untouchable stage keeps touches from its children too. Children are asked before
// the area is checked, so one lying outside the stage's size can still be hit.
DisplayObject* Stage::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) {
        return nullptr;
    }
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint)) {
        return hit;
    }
    const Rectangle area{0.0, 0.0, static_cast<double>(stageWidth_), static_cast<double>(stageHeight_)};
    return area.contains(localPoint) ? this : nullptr;
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    return transformedBounds({0.0, 0.0, static_cast<double>(stageWidth_), static_cast<double>(stageHeight_)},
                             targetSpace);
}

void Stage::render(Renderer& renderer) {
    renderer.render(*this);
}

} // namespace engine
