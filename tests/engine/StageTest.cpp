/*
 * Drives a Stage and its buttons through simulated frames, touches and keys, and checks what their
 * listeners record. The Stage tests build small display trees and dispatch through advanceTime,
 * handleTouch and dispatchKey, with listeners writing to local counters or logs. The button tests
 * derive from a render fixture because a Button is built from a texture, and they press at chosen
 * points to see where TRIGGERED fires. The last two check the touch areas computed by
 * TouchAreaFitter, first against worked rectangles, then by comparing a reused fitter with a fresh
 * one.
 */
#include <functional>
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
#include "engine/ui/TouchAreas.h"

using namespace engine;

namespace {

TEST(Stage, EnterFrameReachesSubscribersOnStageInSubscriptionOrder) {
    Stage stage(100, 100);
    std::vector<std::string> log;
    // The tag is captured by value because the parameter is gone once subscribe returns, while log
    // is shared by reference. std::to_string prints six decimals, so 0.5 is logged as "0.500000".
    auto subscribe = [&](DisplayObject* object, std::string tag) {
        return object->addEventListener(Event::ENTER_FRAME, [&log, tag](Event& e) {
            log.push_back(tag + ":" + std::to_string(static_cast<EnterFrameEvent&>(e).passedTime()));
        });
    };
    // late is added to the stage first but subscribes second, so the log tells subscription order
    // apart from child order.
    auto* late = stage.addChild(std::make_unique<Sprite>());
    auto* early = stage.addChild(std::make_unique<Sprite>());
    auto offStage = std::make_unique<Sprite>();
    subscribe(early, "early");
    const ListenerId lateId = subscribe(late, "late");
    subscribe(offStage.get(), "off");
    stage.advanceTime(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"early:0.500000", "late:0.500000"}));

    log.clear();
    // The sprite subscribed while it was off the stage; joining puts it after late, which is
    // already in the order. Keeping the pointer returned for early leaves that sprite and its
    // listener alive for the rejoin below.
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
    // The returned owner is dropped here, so the sprite dies at once and the count must fall from
    // 2 to 1.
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
    // leaf is already inside branch when branch joins, so this event has to travel down the
    // subtree. The handler then grows the tree during that very dispatch: if the walk also visited
    // the new child, builtAdded would reach 2.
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
    // Holding the returned owner keeps branch and leaf alive, so leaf->stage() can still be read
    // after the removal.
    auto back = stage.removeChild(placed);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(leaf->stage(), nullptr);
}

TEST(Stage, TouchTargetIsKeptForTheWholeGesture) {
    Stage stage(200, 100);
    auto* left = stage.addChild(std::make_unique<Quad>(100, 100));
    auto* right = stage.addChild(std::make_unique<Quad>(100, 100));
    // The quads now sit side by side, left over x 0..100 and right over 100..200, so the move to x
    // 150 below is over right although the gesture began on left.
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
    // The point (10, 10) lies over left, so a stray MOVED that was delivered would have made this
    // 4.
    EXPECT_EQ(leftPhases.size(), 3U);
}

TEST(Stage, TouchTargetDestroyedMidGestureIsHarmless) {
    Stage stage(100, 100);
    auto* quad = stage.addChild(std::make_unique<Quad>(100, 100));
    stage.handleTouch(1, TouchPhase::BEGAN, 5, 5);
    // Dropping the returned owner destroys the quad while touch 1 is still active on it. The ENDED
    // that follows has to finish the touch without reaching the dead target.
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
    // Registered after the cancelling listener on the same object, so it runs just when immediate
    // propagation was not stopped: not for BACK, once for SPACE.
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
    // The button covers x 10..50 and y 10..30, and the label x 15..25 within it. So 20 to 30
    // triggers, 20 to 150 ends outside, 150 to 20 began outside, and 16 is within the label's
    // span.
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
    // The gestures above gave two triggers, and the press on the disabled button must add none.
    EXPECT_EQ(triggered, 2);

    auto other = Texture::empty(*renderer_, 60, 30);
    button->setEnabled(true);
    button->setUpState(other.get());
    EXPECT_DOUBLE_EQ(button->width(), 60);
}

// The margins take a press around the picture, in the button's own units, and only there.
TEST_F(ButtonTest, TouchMarginsTakeAPressAroundThePicture) {
    auto up = Texture::empty(*renderer_, 40, 20);
    Stage stage(300, 200);
    auto* button = stage.addChild(std::make_unique<Button>(up.get()));
    button->setPosition(50, 40);
    button->setScale(2); // the picture covers 50..130 x 40..80
    // The order is left, top, right, bottom. The negative bottom margin counts as 0, so the 40 x
    // 20 picture gives x from -5 to 50, which is 55 wide, and the height stays 20.
    button->setTouchMargins(5, 0, 10, -3);
    EXPECT_EQ(button->touchArea(), (Rectangle{-5, 0, 55, 20}));
    int triggered = 0;
    button->addEventListener(Event::TRIGGERED, [&](Event&) { ++triggered; });
    struct Press {
        double x, y;
        int expected;
    };
    // At scale 2 from (50, 40) the area covers 40..150 x 40..80 on the stage. The presses stand
    // one unit either side of its edges: 41 and 149 hit, 39 and 151 miss, and y 81 misses below.
    const Press presses[] = {{41, 60, 1}, {39, 60, 0}, {149, 60, 1}, {151, 60, 0}, {90, 81, 0}, {90, 41, 1}};
    for (const Press& p : presses) {
        const int before = triggered;
        stage.handleTouch(3, TouchPhase::BEGAN, p.x, p.y);
        stage.handleTouch(3, TouchPhase::ENDED, p.x, p.y);
        EXPECT_EQ(triggered - before, p.expected) << p.x << "," << p.y;
    }
}

// Each case: pictures of buttons at (x, y, size) in a 200 x 100 screen and the touch areas they get for 40.
TEST_F(ButtonTest, FittedTouchAreasReachTheSizeWithinTheScreenAndNeverEachOther) {
    // pictures and areas run in parallel: areas[i] is what the button made from pictures[i] should
    // get, in stage coordinates.
    struct Case {
        const char* what;
        std::vector<Rectangle> pictures;
        std::vector<Rectangle> areas;
    };
    // Side by side, the pictures end at 70 and start at 80, so the areas meet at 75 and each
    // reaches 40 wide by growing outwards, to 35 and to 115. In the stacked case the upper area is
    // stopped by the screen at 0 and by the lower picture at 34, so it ends 34 high, while the
    // lower one grows down to 74.
    const Case cases[] = {
        {"alone: evenly about the picture", {{80, 40, 20, 10}}, {{70, 25, 40, 40}}},
        {"large enough already", {{80, 20, 50, 60}}, {{80, 20, 50, 60}}},
        {"in a corner: moved along the screen", {{2, 85, 20, 10}}, {{0, 60, 40, 40}}},
        {"side by side: cut halfway in the gap, each grown on its free side",
         {{50, 40, 20, 20}, {80, 40, 20, 20}},
         {{35, 30, 40, 40}, {75, 30, 40, 40}}},
        {"one above the other, the upper held by the screen's edge: it keeps what the gap allows",
         {{50, 10, 20, 20}, {50, 34, 20, 20}},
         {{40, 0, 40, 34}, {40, 34, 40, 40}}},
        {"apart enough: untouched",
         {{10, 40, 20, 20}, {150, 40, 20, 20}},
         {{0, 30, 40, 40}, {140, 30, 40, 40}}},
    };
    // One 10 x 10 face serves every button; scaling by picture.width / 10 and picture.height / 10
    // gives each its wanted size, even with unequal axes.
    auto face = Texture::empty(*renderer_, 10, 10);
    for (const Case& c : cases) {
        Stage stage(200, 100);
        std::vector<Button*> buttons;
        for (const Rectangle& picture : c.pictures) {
            auto* button = stage.addChild(std::make_unique<Button>(face.get()));
            button->setPosition(picture.x, picture.y);
            button->setScaleX(picture.width / 10);
            button->setScaleY(picture.height / 10);
            buttons.push_back(button);
        }
        TouchAreaFitter().fit(buttons, 40, {0, 0, 200, 100});
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // touchArea is in the button's own units, so it goes through the button's position and
            // scale before being compared. The tolerance absorbs rounding from the scaling.
            const Rectangle area =
                buttons[i]->getTransformationMatrix(nullptr).transformRect(buttons[i]->touchArea());
            const Rectangle& want = c.areas[i];
            EXPECT_NEAR(area.x, want.x, 1e-9) << c.what << ", button " << i;
            EXPECT_NEAR(area.y, want.y, 1e-9) << c.what << ", button " << i;
            EXPECT_NEAR(area.width, want.width, 1e-9) << c.what << ", button " << i;
            EXPECT_NEAR(area.height, want.height, 1e-9) << c.what << ", button " << i;
        }
    }
}

// A fitter used frame after frame, as the game uses it, fits what a fresh one would as buttons are shown,
// added, removed and made unreachable; one near the first cuts its area.
TEST_F(ButtonTest, AFitterKeptFromFrameToFrameFitsWhatAFreshOneWould) {
    auto face = Texture::empty(*renderer_, 20, 20);
    Stage stage(200, 100);
    auto* a = stage.addChild(std::make_unique<Button>(face.get()));
    a->setPosition(50, 40);
    auto* panel = stage.addChild(std::make_unique<Sprite>());
    panel->setVisible(false);
    panel->addChild(std::make_unique<Button>(face.get()))->setPosition(80, 40);
    TouchAreaFitter kept;
    Button* added = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool alone;
    };
    // The steps build on each other: the panel is still transparent while the extra button comes
    // and goes. Resetting the margins shrinks the area to the picture although nothing has moved,
    // so a kept fitter that looked just at positions would leave it too small.
    const Step steps[] = {
        {"alone", [] {}, true},
        {"a panel shown", [&] { panel->setVisible(true); }, false},
        {"the panel untouchable", [&] { panel->setTouchable(false); }, true},
        {"the panel transparent",
         [&] {
             panel->setTouchable(true);
             panel->setAlpha(0);
         },
         true},
        {"a button added",
         [&] { (added = stage.addChild(std::make_unique<Button>(face.get())))->setPosition(50, 5); }, false},
        {"the button removed", [&] { stage.removeChild(added); }, true},
        {"the panel back", [&] { panel->setAlpha(1); }, false},
        {"nothing changed", [] {}, false},
        {"its margins changed elsewhere", [&] { a->setTouchMargins(0, 0, 0, 0); }, false},
        {"moved", [&] { a->setX(52); }, false},
    };
    // In the button's own units: a 20 x 20 picture grown to 40 gains 10 on each side. With the
    // neighbour at x 80 the area is cut at 75 and starts at -15 instead.
    const Rectangle alone{-10, -10, 40, 40};
    for (const Step& step : steps) {
        step.change();
        kept.fitReachable(stage, 40, {0, 0, 200, 100});
        // Copied before the fresh fitter runs, because that one writes its result into the same
        // button.
        const Rectangle keptArea = a->touchArea();
        TouchAreaFitter().fitReachable(stage, 40, {0, 0, 200, 100});
        EXPECT_EQ(keptArea, a->touchArea()) << step.what;
        // This keeps the comparison above from passing emptily: the area must really change when
        // the neighbour becomes reachable and return when it does not.
        EXPECT_EQ(keptArea == alone, step.alone) << step.what;
    }
}

} // namespace
