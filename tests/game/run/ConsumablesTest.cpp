#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "game/GameConstants.h"
#include "game/gameElements/ItemKinds.h"
#include "game/score/RunRecords.h"
#include "game/screens/inGame/ConsumablesPanel.h"
#include "game/ui/HUD.h"
#include "tests/game/run/RunFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using game::GameConstants;
using game::GameState;
using Look = game::ConsumablesPanel::Look;

// A launched game whose balance is `credit` (one run record holds it).
class Consumables : public ::testing::Test {
protected:
    void withBalance(int credit) {
        f.harness().context().records.scores.records().updateTopScoreLocalDB(credit, 0);
    }
    game::ConsumablesPanel& panel() { return *f.screen().consumablesContainer(); }
    void tapButton(engine::DisplayObject& button) {
        const engine::Rectangle b = button.getBounds(nullptr);
        f.harness().session().tap(b.x + b.width / 2, b.y + b.height / 2);
        f.frames(1);
    }
    int storedBalance() {
        return f.harness().context().records.scores.records().getCreditLocalDB().value_or(-1);
    }
    bool reported(const std::string& text) {
        const auto events = f.harness().reportEvents();
        return std::find(events.begin(), events.end(), text) != events.end();
    }
    bool logged(const std::string& name) {
        const auto events = f.harness().analyticsEvents();
        return std::find(events.begin(), events.end(), name) != events.end();
    }
    runtest::RunFixture f;
};

// A row can be bought exactly when the balance reaches its price: tried at no credit and at one below and
// at each price of the catalogue.
TEST_F(Consumables, ButtonsFollowTheBalance) {
    const game::ConsumableCatalogue& catalogue = f.harness().context().catalogues.CONSUMABLES;
    std::vector<int> balances = {0};
    for (const game::ConsumableRow& row : catalogue) {
        balances.push_back(row.price - 1);
        balances.push_back(row.price);
    }
    std::sort(balances.begin(), balances.end());
    balances.erase(std::unique(balances.begin(), balances.end()), balances.end());
    for (const int balance : balances) {
        SCOPED_TRACE(balance);
        if (balance > 0) {
            withBalance(balance - std::max(0, storedBalance()));
        }
        // Whatever start-up or an earlier run left in the flags, a fresh panel shows no active row.
        f.run().active[game::ItemKinds::row(game::Consumable::COIN)] = true;
        f.play();
        EXPECT_EQ(panel().creditValue()->text(), std::to_string(balance));
        for (int i = 0; i < game::ConsumablesPanel::ROWS; ++i) {
            const int price = catalogue[static_cast<std::size_t>(i)].price;
            EXPECT_EQ(panel().look(i), balance >= price ? Look::ENABLED : Look::DISABLED) << "row " << i;
            EXPECT_FALSE(f.run().active[static_cast<std::size_t>(i)]);
        }
        EXPECT_FALSE(f.screen().hud()->visible());
        EXPECT_FALSE(f.screen().headerIcon(0, false)->visible());
    }
}

// The rows keep their size while the list fits above Start and Back, and shrink the more rows there are
// once it would not.
TEST(ConsumablesRows, ShrinkOnlyWhenTheyWouldReachTheButtons) {
    const double top = game::ConsumablesPanel::buttonsTop(60);
    EXPECT_EQ(game::ConsumablesPanel::rowsScale(static_cast<int>(game::ItemKinds::PANEL_ORDER.size()), top),
              1);
    double previous = 1;
    bool shrank = false;
    for (int count = 1; count <= 12; ++count) {
        const double scale = game::ConsumablesPanel::rowsScale(count, top);
        EXPECT_LE(scale, previous) << count;
        shrank = shrank || scale < 1;
        previous = scale;
    }
    EXPECT_TRUE(shrank);
}

TEST_F(Consumables, ActivationPaysStartsTheRunAndLastsOneRun) {
    withBalance(750);
    f.play();
    tapButton(*panel().activateButton(0));
    EXPECT_EQ(storedBalance(), 0);
    EXPECT_EQ(f.screen().credit(), 0);
    EXPECT_TRUE(f.run().active[0]);
    EXPECT_FALSE(panel().visible());
    EXPECT_TRUE(f.screen().hud()->visible());
    EXPECT_TRUE(f.screen().headerIcon(0, true)->visible());
    EXPECT_FALSE(f.screen().headerIcon(0, false)->visible());
    EXPECT_TRUE(f.screen().headerIcon(1, false)->visible());
    EXPECT_EQ(f.run().gameState, GameState::IDLE);
    EXPECT_FALSE(reported("ActivateVelocityBtnClick da InGame"));
    EXPECT_TRUE(logged("User ActivateVelocityBtnClick"));
    EXPECT_TRUE(reported("START_GAME"));
    EXPECT_TRUE(logged("START_GAME"));
    EXPECT_FALSE(reported("START_BUTTON"));
}

TEST_F(Consumables, ExtraLivesReachTheRunAndEndWithIt) {
    struct Case {
        int index;
        int price;
        int lives;
        const char* text;
    };
    const Case cases[] = {{3, 1000, 4, "ActivateLive1PlusBtnClick da InGame"},
                          {4, 2500, 5, "ActivateLive2PlusBtnClick da InGame"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        withBalance(c.price - std::max(0, storedBalance()));
        f.play();
        ASSERT_EQ(panel().look(c.index), Look::ENABLED);
        tapButton(*panel().activateButton(c.index));
        f.frames(1);
        // Shown from the first ticks, although preparing the run showed three.
        EXPECT_EQ(f.run().lives, c.lives);
        EXPECT_EQ(f.screen().hud()->lives(), c.lives);
        EXPECT_TRUE(reported(c.text));
        EXPECT_TRUE(logged(std::string("User ") + c.text));
        // The next run has three lives again.
        f.play();
        ASSERT_TRUE(f.harness().press("startButton"));
        EXPECT_EQ(f.run().lives, 3);
        EXPECT_EQ(f.screen().hud()->lives(), 3);
    }
}

TEST_F(Consumables, StartWithoutAConsumableAndBackToTheMenu) {
    withBalance(5000);
    f.play();
    ASSERT_TRUE(f.harness().press("startButton"));
    EXPECT_EQ(storedBalance(), 5000);
    for (int i = 0; i < static_cast<int>(f.screen().headerSpots().size()); ++i) {
        EXPECT_TRUE(f.screen().headerIcon(i, false)->visible());
        EXPECT_FALSE(f.screen().headerIcon(i, true)->visible());
    }
    EXPECT_TRUE(reported("START_BUTTON"));
    EXPECT_TRUE(logged("User START_BUTTON"));

    f.play();
    ASSERT_TRUE(f.harness().press("leadboard_backButton"));
    EXPECT_EQ(f.screen().consumablesContainer(), nullptr);
    EXPECT_TRUE(reported("ConsumableBackBtnClick da InGame"));
    EXPECT_TRUE(logged("User onConsumableBackBtnClick da InGameda"));
    // Play again reads the balance afresh.
    withBalance(100);
    f.play();
    EXPECT_EQ(panel().creditValue()->text(), "5100");
}

} // namespace
