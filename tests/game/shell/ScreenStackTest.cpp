/*
 * Tests the screen stack on its own, with a host that records the changes, and then inside the
 * running game. Calls to push, pop and replace only queue a request; apply() makes the requests in
 * order and tells the host of each change. Until then shown() and top() give the present state,
 * and requestedTop() the screen that will be on top once the queue is done. The game tests check
 * when the queue is applied: after an input's dispatch has ended, or within the frame that asked.
 */
#include "game/ScreenStack.h"
#include "engine/Button.h"
#include "engine/Stage.h"
#include "game/Game.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/InGame.h"
#include "game/screens/Preloader.h"
#include "game/screens/Welcome.h"
#include "game/screens/welcome/LeadboardMode.h"
#include "game/screens/welcome/MenuMainMode.h"
#include "game/ui/GameOverContainer.h"
#include "tests/support/GameHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using game::Screen;
using game::ScreenChange;
using game::ScreenStack;
using Kind = ScreenChange::Kind;
using Screens = std::vector<Screen>;
using Changes = std::vector<ScreenChange>;

// Notes every change; `onChange` may ask for more while one is made.
class RecordingHost final : public ScreenStack::Host {
public:
    void screenChanged(const ScreenChange& change) override {
        changes.push_back(change);
        // Calling an empty std::function throws, and most tests of the stack alone set no hook.
        if (onChange) {
            onChange(change);
        }
    }
    Changes changes;
    std::function<void(const ScreenChange&)> onChange;
};

struct Request {
    Kind kind;
    Screen screen; // unused by a pop
};

TEST(ScreenStack, RequestsWaitForApplyAndAreMadeInOrder) {
    struct Case {
        const char* name;
        std::vector<Request> requests;
        Changes changes;
        Screens shown;
    };
    // Every case starts with PRELOADER alone. A change reads kind, from, to, so the pop in the
    // second case goes from STORE back to MENU. In the last case two requests give one change,
    // because the pop would have emptied the stack.
    const std::vector<Case> cases = {
        {"replace",
         {{Kind::REPLACE, Screen::MENU}},
         {{Kind::REPLACE, Screen::PRELOADER, Screen::MENU}},
         {Screen::MENU}},
        {"push then pop",
         {{Kind::REPLACE, Screen::MENU}, {Kind::PUSH, Screen::STORE}, {Kind::POP, Screen::MENU}},
         {{Kind::REPLACE, Screen::PRELOADER, Screen::MENU},
          {Kind::PUSH, Screen::MENU, Screen::STORE},
          {Kind::POP, Screen::STORE, Screen::MENU}},
         {Screen::MENU}},
        {"the run's panel to the leaderboard: the menu, then the mode over it",
         {{Kind::REPLACE, Screen::RUN}, {Kind::REPLACE, Screen::MENU}, {Kind::PUSH, Screen::LEADBOARD}},
         {{Kind::REPLACE, Screen::PRELOADER, Screen::RUN},
          {Kind::REPLACE, Screen::RUN, Screen::MENU},
          {Kind::PUSH, Screen::MENU, Screen::LEADBOARD}},
         {Screen::MENU, Screen::LEADBOARD}},
        {"a pop of the only screen is ignored",
         {{Kind::POP, Screen::MENU}, {Kind::PUSH, Screen::EXIT_DIALOG}},
         {{Kind::PUSH, Screen::PRELOADER, Screen::EXIT_DIALOG}},
         {Screen::PRELOADER, Screen::EXIT_DIALOG}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host and stack for each case, so that no record or pending request carries over.
        RecordingHost host;
        ScreenStack stack(host, Screen::PRELOADER);
        for (const Request& r : c.requests) {
            if (r.kind == Kind::PUSH) {
                stack.push(r.screen);
            } else if (r.kind == Kind::POP) {
                stack.pop();
            } else {
                stack.replace(r.screen);
            }
        }
        EXPECT_TRUE(host.changes.empty()) << "nothing is made before apply";
        EXPECT_EQ(stack.shown(), Screens{Screen::PRELOADER});
        // Looks ahead through the queue: after "push then pop" it is already MENU while shown()
        // still holds PRELOADER.
        EXPECT_EQ(stack.requestedTop(), c.shown.back());
        // The count is of changes made, not of requests: the ignored pop leaves 1 out of 2.
        EXPECT_EQ(stack.apply(), c.changes.size());
        EXPECT_EQ(host.changes, c.changes);
        EXPECT_EQ(stack.shown(), c.shown);
        EXPECT_FALSE(stack.hasPending());
        // The queue was emptied, so applying again makes nothing.
        EXPECT_EQ(stack.apply(), 0U);
    }
}

TEST(ScreenStack, ARequestMadeWhileApplyingIsMadeByTheSameApply) {
    RecordingHost host;
    ScreenStack stack(host, Screen::MENU);
    host.onChange = [&](const ScreenChange& change) {
        // Only the change to RUN asks for more. The change to MENU that follows asks for nothing,
        // which lets apply() come to an end.
        if (change.to == Screen::RUN) {
            EXPECT_EQ(stack.top(), Screen::RUN) << "the host sees the stack as changed";
            stack.replace(Screen::MENU);
        }
    };
    stack.replace(Screen::RUN);
    // One change was asked for before apply() and one during it, and a single call makes both.
    EXPECT_EQ(stack.apply(), 2U);
    // The outer parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(host.changes, (Changes{{Kind::REPLACE, Screen::MENU, Screen::RUN},
                                     {Kind::REPLACE, Screen::RUN, Screen::MENU}}));
    EXPECT_EQ(stack.shown(), Screens{Screen::MENU});
}

// The game's own stack, driven through the player's input.
class GameScreens : public ::testing::Test {
protected:
    // Members are built before this body runs, so the harness is ready although it is declared
    // further down.
    GameScreens() { harness.bootToMenu(); }
    game::Game& manager() { return *harness.session().game(); }
    ScreenStack& screens() { return *manager().screens(); }
    void tapCentre(const engine::DisplayObject& object) {
        const engine::Rectangle b = object.getBounds(nullptr);
        // The middle of the bounds: x 100 and width 40 give 120. The tap goes through the session
        // like a player's, so the button's own handling is part of the test.
        harness.session().tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    support::GameHarness harness;
};

TEST_F(GameScreens, ATapsChangeWaitsForItsDispatchToEndAndIsMadeBeforeTheFrame) {
    ASSERT_EQ(screens().shown(), Screens{Screen::MENU});
    bool seen = false;
    // Runs after the menu's own handler, as the tap's Triggered bubbles up from the button.
    manager().addEventListener(engine::Event::TRIGGERED, [&](engine::Event&) {
        seen = true;
        EXPECT_EQ(screens().top(), Screen::MENU);
        // The request is already queued while top() is still the menu, which shows that the
        // button's handler has run and that nothing has been applied.
        EXPECT_EQ(screens().requestedTop(), Screen::RUN);
        EXPECT_TRUE(manager().screenWelcome()->visible()) << "no switch in the middle of a dispatch";
        EXPECT_FALSE(manager().screenInGame()->visible());
    });
    const long frames = harness.session().framesRun();
    tapCentre(*manager().screenWelcome()->menu().playButton());
    // The checks inside the listener prove nothing if it was not called, so this has to hold
    // first.
    ASSERT_TRUE(seen);
    EXPECT_EQ(harness.session().framesRun(), frames) << "made at the input's apply point, not by a frame";
    EXPECT_EQ(screens().shown(), Screens{Screen::RUN});
    EXPECT_FALSE(manager().screenWelcome()->visible());
    EXPECT_TRUE(manager().screenInGame()->visible());
}

TEST(GameScreensAtLaunch, ThePreloadersRequestFromTheFrameEventIsMadeInThatFrame) {
    support::GameHarness fresh;
    fresh.frames(2);
    game::Game& game = *fresh.session().game();
    int askedAtFrame = -1;
    game.addEventListener(game::NavigationEvent::CHANGE_SCREEN, [&](engine::Event&) {
        // Keeps the first request only; a later one must not overwrite the frame number.
        if (askedAtFrame < 0) {
            askedAtFrame = static_cast<int>(fresh.session().framesRun());
            EXPECT_EQ(game.screens()->top(), Screen::PRELOADER);
        }
    });
    ASSERT_TRUE(fresh.runUntil([&] { return askedAtFrame >= 0; }, 600));
    // The counter goes up when a frame ends. A request made while it reads 250 belongs to the
    // frame after which it reads 251, and the menu must be shown by then.
    EXPECT_EQ(fresh.session().framesRun(), askedAtFrame + 1) << "asked and made in the same frame";
    EXPECT_EQ(game.screens()->shown(), Screens{Screen::MENU});
    EXPECT_TRUE(game.screenWelcome()->visible());
    EXPECT_FALSE(game.screenPreloader()->visible());
}

TEST_F(GameScreens, TheExitDialogKeepsTheMenusBackKeyAndItsPopReturnsToTheMenu) {
    harness.session().keyBack();
    EXPECT_EQ(screens().shown(), (Screens{Screen::MENU, Screen::EXIT_DIALOG}));
    // The second press must not stack another dialog on the first, so the depth stays at two.
    harness.session().keyBack();
    EXPECT_EQ(screens().shown(), (Screens{Screen::MENU, Screen::EXIT_DIALOG})) << "shown afresh, in place";
    ASSERT_TRUE(harness.press("noExitGameButton"));
    EXPECT_EQ(screens().shown(), Screens{Screen::MENU});
    EXPECT_EQ(manager().screenWelcome()->screenMode(), game::MenuMode::WELCOME);
    // With the dialog gone the key belongs to the menu again and opens the dialog once more.
    harness.session().keyBack();
    EXPECT_EQ(screens().shown(), (Screens{Screen::MENU, Screen::EXIT_DIALOG})) << "the menu's key again";
}

TEST_F(GameScreens, TwoRequestsInOneFrameAreMadeInTheOrderAsked) {
    ASSERT_TRUE(harness.press("welcome_playButton"));
    ASSERT_EQ(screens().shown(), Screens{Screen::RUN});
    // The run's panel asks for the leaderboard while the same dispatch goes on to ask for the store.
    game::GameOverContainer& panel = *manager().screenInGame()->gameOverContainer();
    // Each destination is reached by way of the menu, so the second request takes the leaderboard
    // away again. Made in the opposite order, the two would end with LEADBOARD on top.
    game::navigate(panel, game::Destination::LEADBOARD);
    game::navigate(panel, game::Destination::STORE);
    // These requests come from the test itself and not from an input, so they wait for the next
    // frame.
    EXPECT_EQ(screens().shown(), Screens{Screen::RUN});
    harness.frames(1);
    EXPECT_EQ(screens().shown(), (Screens{Screen::MENU, Screen::STORE}));
    EXPECT_EQ(manager().screenWelcome()->screenMode(), game::MenuMode::STORE);
    EXPECT_TRUE(harness.isShown("nextButton"));
    // The mode that was passed through must not leave its table behind under the store.
    EXPECT_EQ(manager().screenWelcome()->leadboard().table(), nullptr)
        << "the store took the leaderboard's place";
}

} // namespace
