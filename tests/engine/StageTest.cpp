#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/KeyboardEvent.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

TEST(Stage, EnterFrameReachesSubscribersOnStageInSubscriptionOrder) {
    Stage stage(100, 100);
    std::vector<std::string> log;
    auto subscribe = [&](DisplayObject* object, std::string tag) {
        return object->addEventListener(Event::ENTER_FRAME, [&log, tag](Event& e) {
            log.push_back(tag + ":" + std::to_string(static_cast<EnterFrameEvent&>(e).passedTime()));
        });
    };
    auto* late = stage.addChild(std::make_unique<Sprite>());
    auto* early = stage.addChild(std::make_unique<Sprite>());
    auto offStage = std::make_unique<Sprite>();
    subscribe(early, "early");
    const ListenerId lateId = subscribe(late, "late");
    subscribe(offStage.get(), "off");
    stage.advanceTime(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"early:0.500000", "late:0.500000"}));

    log.clear();
    Sprite* joined = stage.addChild(std::move(offStage));
    std::unique_ptr<DisplayObject> gone = stage.removeChild(early);
    stage.advanceTime(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"late:0.250000", "off:0.250000"}));

    log.clear();
    late->removeEventListener(Event::ENTER_FRAME, lateId);
    stage.addChild(std::move(gone)); // rejoins at the end of the order
    stage.advanceTime(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"off:0.250000", "early:0.250000"}));
    EXPECT_EQ(stage.numEnterFrameSubscribers(), 2);
    stage.removeChild(joined); // destroyed: leaves the list
    EXPECT_EQ(stage.numEnterFrameSubscribers(), 1);
}

TEST(Stage, AddedAndRemovedFromStageReachTheWholeSubtree) {
    Stage stage(100, 100);
    auto branch = std::make_unique<Sprite>();
    auto* leaf = branch->addChild(std::make_unique<Sprite>());
    int added = 0;
    int builtAdded = 0;
    int removed = 0;
    leaf->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) {
        ++added;
        EXPECT_NE(leaf->stage(), nullptr);
        // A child built while joining gets its own event from addChild, and only that one.
        auto built = std::make_unique<Sprite>();
        built->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++builtAdded; });
        leaf->addChild(std::move(built));
    });
    leaf->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++removed; });
    Sprite* placed = stage.addChild(std::move(branch));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(builtAdded, 1);
    EXPECT_EQ(leaf->stage(), &stage);
    auto back = stage.removeChild(placed);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(leaf->stage(), nullptr);
}

TEST(Stage, TouchTargetIsKeptForTheWholeGesture) {
    Stage stage(200, 100);
    auto* left = stage.addChild(std::make_unique<Quad>(100, 100));
    auto* right = stage.addChild(std::make_unique<Quad>(100, 100));
    right->setX(100);
    std::vector<TouchPhase> leftPhases;
    int rightTouches = 0;
    int stageTouches = 0;
    left->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        Touch* touch = static_cast<TouchEvent&>(e).getTouch(left);
        ASSERT_NE(touch, nullptr);
        leftPhases.push_back(touch->phase());
    });
    right->addEventListener(TouchEvent::TOUCH, [&](Event&) { ++rightTouches; });
    stage.addEventListener(TouchEvent::TOUCH, [&](Event&) { ++stageTouches; });
    stage.handleTouch(1, TouchPhase::BEGAN, 50, 50);
    stage.handleTouch(1, TouchPhase::MOVED, 150, 50);
    stage.handleTouch(1, TouchPhase::ENDED, 150, 50);
    EXPECT_EQ(leftPhases, (std::vector<TouchPhase>{TouchPhase::BEGAN, TouchPhase::MOVED, TouchPhase::ENDED}));
    EXPECT_EQ(rightTouches, 0);
    EXPECT_EQ(stageTouches, 3); // bubbled
    EXPECT_EQ(stage.numActiveTouches(), 0);
    stage.handleTouch(2, TouchPhase::MOVED, 10, 10); // never began: ignored
    EXPECT_EQ(leftPhases.size(), 3U);
}

TEST(Stage, TouchTargetDestroyedMidGestureIsHarmless) {
    Stage stage(100, 100);
    auto* quad = stage.addChild(std::make_unique<Quad>(100, 100));
    stage.handleTouch(1, TouchPhase::BEGAN, 5, 5);
    stage.removeChild(quad);
    stage.handleTouch(1, TouchPhase::ENDED, 5, 5);
    EXPECT_EQ(stage.numActiveTouches(), 0);
}

TEST(Stage, BackKeyHandlersOnTheStageCanCancelTheKey) {
    Stage stage(10, 10);
    int later = 0;
    stage.addEventListener(KeyboardEvent::KEY_DOWN, [](Event& e) {
        if (static_cast<KeyboardEvent&>(e).keyCode() == KeyboardEvent::BACK) {
            e.preventDefault();
            e.stopImmediatePropagation();
        }
    });
    stage.addEventListener(KeyboardEvent::KEY_DOWN, [&](Event&) { ++later; });
    KeyboardEvent back(KeyboardEvent::KEY_DOWN, KeyboardEvent::BACK);
    stage.dispatchKey(back);
    EXPECT_TRUE(back.isDefaultPrevented());
    EXPECT_EQ(later, 0);
    KeyboardEvent other(KeyboardEvent::KEY_DOWN, KeyboardEvent::SPACE);
    stage.dispatchKey(other);
    EXPECT_EQ(later, 1);
}

class ButtonTest : public RenderFixture {};

TEST_F(ButtonTest, TriggersOnlyWhenTheTouchEndsInsideAndWhenEnabled) {
    auto up = Texture::empty(*renderer_, 40, 20);
    Stage stage(200, 100);
    auto* button = stage.addChild(std::make_unique<Button>(up.get()));
    button->setPosition(10, 10);
    auto* label = button->addChild(std::make_unique<Quad>(10, 10)); // touches on children count too
    label->setPosition(5, 5);
    int triggered = 0;
    int bubbled = 0;
    button->addEventListener(Event::TRIGGERED, [&](Event&) { ++triggered; });
    stage.addEventListener(Event::TRIGGERED, [&](Event&) { ++bubbled; });

    struct Gesture {
        double beganX, endedX;
        int expected;
    };
    const Gesture gestures[] = {{20, 30, 1}, {20, 150, 0}, {150, 20, 0}, {16, 16, 1}};
    for (const Gesture& g : gestures) {
        const int before = triggered;
        stage.handleTouch(7, TouchPhase::BEGAN, g.beganX, 15);
        stage.handleTouch(7, TouchPhase::MOVED, g.endedX, 15);
        stage.handleTouch(7, TouchPhase::ENDED, g.endedX, 15);
        EXPECT_EQ(triggered - before, g.expected) << g.beganX << " -> " << g.endedX;
    }
    EXPECT_EQ(bubbled, triggered);

    button->setEnabled(false);
    EXPECT_DOUBLE_EQ(button->face()->alpha(), 0.5);
    stage.handleTouch(7, TouchPhase::BEGAN, 20, 15);
    stage.handleTouch(7, TouchPhase::ENDED, 20, 15);
    EXPECT_EQ(triggered, 2);

    auto other = Texture::empty(*renderer_, 60, 30);
    button->setEnabled(true);
    button->setUpState(other.get());
    EXPECT_DOUBLE_EQ(button->width(), 60);
}

} // namespace
