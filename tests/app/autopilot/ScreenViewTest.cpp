/*
 * Checks that a ScreenView reused from frame to frame reports exactly what a new one reports for
 * the same stage. lookBoth makes both views look and differenceOf names the first mismatch, with
 * an empty string for agreement. One test does this through a whole session played by the bot; the
 * other changes a button and a picture one property at a time. The kept view has to look between
 * changes, since a stale result can only show up against what it saw before.
 */
#include "app/autopilot/ScreenView.h"
#include "app/Autopilot.h"
#include "engine/AssetManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "game/Game.h"
#include "game/GameConstants.h"
#include "game/screens/InGame.h"
#include "game/screens/inGame/ConsumablesPanel.h"
#include "game/screens/welcome/StoreLooks.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace {

using app::autopilot::Control;
using app::autopilot::ScreenView;

// Takes the row by value, so the built-in table keeps its own state and only the copy is locked.
game::CharacterRow locked(game::CharacterRow pirate) {
    pirate.sbloccato = 0;
    return pirate;
}

// No tolerance is needed: both views look at the same stage in the same frame, so even a tiny
// deviation is a real difference.
bool sameRectangle(const engine::Rectangle& a, const engine::Rectangle& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Everything the bot reads of a view, compared exactly; the first difference is named.
std::string differenceOf(const ScreenView& kept, const ScreenView& fresh) {
    for (int i = 0; i < static_cast<int>(Control::COUNT); ++i) {
        const auto control = static_cast<Control>(i);
        // The centre is compared only where both views show the control; for a control that
        // neither shows, its value does not matter.
        if (kept.shows(control) != fresh.shows(control) ||
            (fresh.shows(control) && !(kept.centre(control) == fresh.centre(control)))) {
            return "control " + std::string(ScreenView::textureOf(control));
        }
    }
    if (kept.heroShown() != fresh.heroShown() ||
        (fresh.heroShown() && !sameRectangle(kept.hero(), fresh.hero()))) {
        return "hero";
    }
    auto sameThings = [](const std::vector<ScreenView::Thing>& a, const std::vector<ScreenView::Thing>& b) {
        if (a.size() != b.size()) {
            return false;
        }
        // Compared by position, so the same things listed in another order count as a difference
        // too. The size check above keeps b[i] in range.
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameRectangle(a[i].bounds, b[i].bounds) || a[i].kind != b[i].kind ||
                a[i].object != b[i].object || a[i].row != b[i].row) {
                return false;
            }
        }
        return true;
    };
    if (!sameThings(kept.items(), fresh.items())) {
        return "items";
    }
    if (!sameThings(kept.obstacles(), fresh.obstacles())) {
        return "obstacles";
    }
    if (kept.rows().size() != fresh.rows().size()) {
        return "rows";
    }
    for (std::size_t i = 0; i < fresh.rows().size(); ++i) {
        const ScreenView::Row& a = kept.rows()[i];
        const ScreenView::Row& b = fresh.rows()[i];
        if (a.y != b.y || a.enabled != b.enabled || !sameRectangle(a.bounds, b.bounds)) {
            return "row " + std::to_string(i);
        }
    }
    if (kept.storePirate() != fresh.storePirate()) {
        return "store pirate";
    }
    return {};
}

// A view that has looked at every frame against one looking for the first time, which walks the whole tree.
std::string lookBoth(ScreenView& kept, app::Session& session) {
    const game::InGame* run = session.game() != nullptr ? session.game()->screenInGame() : nullptr;
    kept.look(*session.stage(), run);
    // Built anew on each call, so it can carry nothing over from an earlier frame.
    ScreenView fresh;
    fresh.look(*session.stage(), run);
    return differenceOf(kept, fresh);
}

TEST(ScreenView, AViewKeptFromFrameToFrameSeesWhatAFreshLookSeesThroughASession) {
    support::GameHarness harness;
    app::Autopilot autopilot(harness.session(), 3, 3);
    ScreenView kept;
    std::set<Control> seen;
    long frames = 0;
    // The bot steps first, then both views look, then the session moves on, so the comparison also
    // covers what the step itself changed. The frame limit ends the loop if the bot never
    // finishes, and the assertion after it then fails.
    for (; frames < 100000 && !autopilot.finished(); ++frames) {
        autopilot.step();
        const std::string difference = lookBoth(kept, harness.session());
        ASSERT_EQ(difference, "") << "frame " << frames;
        // Gathered so that the end of the test can prove the views were compared on these screens,
        // and did not merely agree on a few.
        for (int i = 0; i < static_cast<int>(Control::COUNT); ++i) {
            if (kept.shows(static_cast<Control>(i))) {
                seen.insert(static_cast<Control>(i));
            }
        }
        harness.session().frame();
    }
    ASSERT_TRUE(autopilot.finished());
    // The session went through the screens that open, close and change under the view.
    for (const Control control : {Control::PLAY, Control::BACK, Control::STORE_NEXT, Control::START,
                                  Control::OVER_PLAY_AGAIN, Control::EXIT_YES}) {
        EXPECT_TRUE(seen.count(control) == 1) << ScreenView::textureOf(control);
    }
    // The bot was asked for three runs, so at least three must be logged.
    EXPECT_GT(autopilot.log().runs().size(), 2u);
}

TEST(ScreenView, AButtonShownLaterMovedOrGivenAnotherFaceIsSeenTheFrameItChanges) {
    support::GameHarness harness;
    // Comes before the atlas is fetched, because the assets are reached through the session's
    // game.
    harness.bootToMenu();
    app::Session& session = harness.session();
    engine::Stage& stage = *session.stage();
    const engine::AssetManager& atlas = *session.game()->assets();
    ScreenView kept;
    // Each call is also the kept view's next look, so the state it remembers is the one from the
    // previous step. A failed ASSERT leaves only this lambda; the steps after it still run.
    auto expectSeen = [&](bool shown, const char* step) {
        ASSERT_EQ(lookBoth(kept, session), "") << step;
        EXPECT_EQ(kept.shows(Control::EXIT_YES), shown) << step;
    };
    expectSeen(false, "the menu");

    // A panel opened over the menu, its button still hidden.
    auto* panel = stage.addChild(std::make_unique<engine::Sprite>());
    // Starts with a face other than the one looked for, so that becoming visible and getting the
    // right face are tested as separate changes.
    auto* button = panel->addChild(std::make_unique<engine::Button>(atlas.getTexture("noExitGameButton")));
    button->setPosition(100, 100);
    button->setVisible(false);
    expectSeen(false, "hidden");
    button->setVisible(true);
    expectSeen(false, "another face");
    button->setUpState(atlas.getTexture("yesExitGameButton"));
    expectSeen(true, "its face");
    const engine::Point before = kept.centre(Control::EXIT_YES);
    // Moves the parent and leaves the button's own position alone: the kept view must notice a
    // change higher up the tree. The centre has to shift by the same 40 pixels.
    panel->setPosition(40, 30);
    expectSeen(true, "moved");
    EXPECT_DOUBLE_EQ(kept.centre(Control::EXIT_YES).x, before.x + 40);
    // Again set on the parent: half transparent is already enough for the button not to count as
    // shown.
    panel->setAlpha(0.5);
    expectSeen(false, "faded");
    panel->setAlpha(1);
    button->setEnabled(false);
    expectSeen(false, "disabled");
    button->setEnabled(true);
    // Nothing about the button changes here, only the drawing order: at index 0 the panel lies
    // beneath the menu, which covers it.
    stage.setChildIndex(panel, 0);
    expectSeen(false, "under the menu");
    stage.bringToFront(panel);
    expectSeen(true, "over it again");

    // A picture given a pirate's texture: the store's pirate.
    const game::CharacterRow& pirate = game::GameConstants::CHARACTERS_BUILT_IN[1];
    auto* picture = panel->addChild(std::make_unique<engine::Image>(atlas.getTexture("storeNew")));
    expectSeen(true, "a picture");
    // An image whose texture belongs to no pirate must leave the name empty.
    EXPECT_EQ(kept.storePirate(), "");
    picture->setTexture(atlas.getTexture(pirate.stillTexture));
    expectSeen(true, "a pirate's picture");
    EXPECT_EQ(kept.storePirate(), pirate.stillTexture);
    // Locked, the same pirate shows as its silhouette, and is still told apart.
    picture->setTexture(atlas.getTexture(game::StoreLooks::pictureName(locked(pirate))));
    expectSeen(true, "a pirate's silhouette");
    // The name reported is still that of the unlocked picture, although the texture on the stage
    // is now the silhouette's.
    EXPECT_EQ(kept.storePirate(), pirate.stillTexture);

    // The button and the picture go with the panel, so the kept view must drop both the control
    // and the pirate it remembered.
    stage.removeChild(panel);
    expectSeen(false, "closed");
    EXPECT_EQ(kept.storePirate(), "");

    // Inside the run screen, over its play: a button put in the consumables panel.
    ASSERT_TRUE(harness.press("welcome_playButton"));
    // The kept view looks on every frame of the wait, so it follows the change of screen step by
    // step. A mismatch keeps the condition false for that frame.
    ASSERT_TRUE(
        harness.runUntil([&] { return lookBoth(kept, session).empty() && kept.shows(Control::START); }));
    game::InGame* run = session.game()->screenInGame();
    ASSERT_NE(run, nullptr);
    auto* inPanel = run->consumablesContainer()->addChild(
        std::make_unique<engine::Button>(atlas.getTexture("yesExitGameButton")));
    // START was shown at the last look, so its centre is valid to read here.
    inPanel->setPosition(kept.centre(Control::START).x, kept.centre(Control::START).y);
    expectSeen(true, "in the run screen's panel");
}

} // namespace
