#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/DisplayObjectContainer.h"
#include "engine/EnterFrameEvent.h"
#include "engine/Juggler.h"
#include "engine/Touch.h"
#include "engine/TouchEvent.h"

namespace engine {

class KeyboardEvent;

// The root of the display tree, as large as the device screen. A frame is advanceTime (the juggler, then
// ENTER_FRAME to every subscribed object on the stage in subscription order), then Renderer::render.
class Stage : public DisplayObjectContainer {
public:
    static constexpr int MAX_TOUCHES = 10;

    Stage(int width, int height, std::uint32_t color = 0x000000);
    ~Stage() override;

    [[nodiscard]] int stageWidth() const { return stageWidth_; }
    [[nodiscard]] int stageHeight() const { return stageHeight_; }
    // Dispatches RESIZE on the stage.
    void setStageSize(int width, int height);
    [[nodiscard]] std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t color) { color_ = color; }

    // The animation clock.
    [[nodiscard]] Juggler& juggler() { return juggler_; }
    void advanceTime(double seconds);

    // A touch in stage pixels. BEGAN hits the topmost touchable visible object; MOVED, STATIONARY and
    // ENDED go to the object the touch began on; HOVER goes to the object under the point. The TouchEvent
    // bubbles from the target.
    void handleTouch(int touchId, TouchPhase phase, double globalX, double globalY);
    [[nodiscard]] int numActiveTouches() const { return numTouches_; }
    // Sent to the stage's own listeners (back-key handlers subscribe there).
    void dispatchKey(KeyboardEvent& event);

    // The topmost touchable visible object at a stage point (the stage itself when nothing else is hit).
    [[nodiscard]] DisplayObject* hitTestStage(const Point& globalPoint);
    DisplayObject* hitTest(const Point& localPoint) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

    using DisplayObjectContainer::render;
    void render(Renderer& renderer);

    [[nodiscard]] int numEnterFrameSubscribers() const;

private:
    friend class DisplayObject;
    void subscribeEnterFrame(DisplayObject* object);
    void unsubscribeEnterFrame(DisplayObject* object);
    Touch* findTouch(int touchId);
    void releaseTouch(Touch* touch);

    int stageWidth_;
    int stageHeight_;
    std::uint32_t color_;
    Juggler juggler_;
    std::vector<DisplayObject*> enterFrameSubscribers_;
    int enterFramePassDepth_ = 0;
    bool subscribersNeedCompaction_ = false;
    EnterFrameEvent enterFrameEvent_;
    std::array<Touch, MAX_TOUCHES> touchStorage_;
    std::array<Touch*, MAX_TOUCHES> touches_{};
    int numTouches_ = 0;
    Touch hoverTouch_;
};

} // namespace engine
