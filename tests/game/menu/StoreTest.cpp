/*
 * Plays the store the way a user would, pressing buttons by name in a launched menu, and checks
 * what is shown, what is logged and what is kept. The effects of browsing, unlocking and selecting
 * are checked first in the running game, then in the database file and in a second launch on the
 * same directory. Two further tests cover the price limit and the way into the store from the game
 * over panel.
 */
#include "engine/Button.h"
#include "engine/Image.h"
#include "game/GameConstants.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/InGame.h"
#include "game/screens/welcome/StoreContainer.h"
#include "game/ui/GameOverContainer.h"
#include "tests/game/menu/MenuFixture.h"

#include <string>

namespace menu_test {
namespace {

using Strings = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so saved state does not pass from one test to
// another, while launches within one test can share the directory.
class Store : public ::testing::Test {
protected:
    support::TempDirectory dir;

    // The container is null once the store is closed, so this may be called only while the store
    // is open.
    static game::StoreContainer& store(MenuLaunch& launch) { return *launch.welcome().store().container(); }
    // Moves forward only: with the store already on or past the wanted pirate it presses nothing.
    // A failed press ends the loop, but ASSERT_TRUE leaves just this helper, and the calling test
    // carries on.
    static void browseTo(MenuLaunch& launch, int characterNumber) {
        while (launch.welcome().store().characterNumber() < characterNumber) {
            ASSERT_TRUE(launch.press("nextButton"));
        }
    }
};

TEST_F(Store, BrowsesThePiratesWithoutWrappingAndMarksTheNewOneOnItsFirstViewOnly) {
    {
        // The end of this block destroys the launch before the database is queried and a second
        // launch opens the same directory.
        MenuLaunch launch(dir.path());
        ASSERT_TRUE(launch.press("storeButtonNew"));
        game::Welcome& w = launch.welcome();
        // Indexed by character number: for n = 1 the test looks for "storeLocked
        // piratessa1A3.0016", for n = 0 for the bare name.
        const std::array<const char*, 4> pictures = {"Animation tre.0015", "piratessa1A3.0016",
                                                     "pirataCineseA1.0012", "scimmiaA1.0012"};
        for (int n = 0; n < 4; ++n) {
            browseTo(launch, n);
            SCOPED_TRACE(n);
            EXPECT_EQ(w.store().characterNumber(), n);
            // The first pirate starts unlocked; the others show as their still frame's silhouette.
            EXPECT_TRUE(launch.harness->isShown(n == 0 ? std::string(pictures[n])
                                                       : std::string("storeLocked ") + pictures[n]));
            // As browsing does not wrap, pirate 0 has no way back and pirate 3 no way on.
            EXPECT_EQ(launch.harness->isShown("prevButton"), n > 0);
            EXPECT_EQ(launch.harness->isShown("nextButton"), n < 3);
            EXPECT_EQ(launch.harness->isShown("storeNew"), n > 0) << "every pirate but the first starts new";
            EXPECT_EQ(launch.harness->isShown("selectButton"), n == 0);
            engine::Image* picture = store(launch).picture();
            // The figure stands right of its frame's middle: the frame moves left so that the figure is
            // centred, with the arrows an even gap either side of it.
            const double figureMiddle =
                picture->x() + picture->width() * (0.5 + game::GameConstants::FIGURE_SHIFT);
            // 480 is the middle across. With a width of 200 and a shift of 0.1, say, x would have
            // to be 360, since 360 + 200 * 0.6 = 480.
            EXPECT_NEAR(figureMiddle, 480, 0.5);
            const game::StoreContainer& shown = store(launch);
            // Both arrows exist only on pirates 1 and 2, so the gaps are compared there: from the
            // previous arrow's right edge to the middle, and from the middle to the next arrow's
            // left edge.
            if (shown.prevButton() != nullptr && shown.nextButton() != nullptr) {
                EXPECT_NEAR(480 - (shown.prevButton()->x() + shown.prevButton()->width()),
                            shown.nextButton()->x() - 480, 0.5);
            }
            EXPECT_DOUBLE_EQ(picture->y() + picture->height() / 2, 270);
        }
        // By now all four pirates have been viewed, which must clear the menu's own flag as well
        // as the one in each row.
        EXPECT_FALSE(w.menu().storeNew());
        for (const game::CharacterRow& row : launch.harness->context().catalogues.CHARACTERS) {
            EXPECT_EQ(row.nuovo, 0);
        }
        // Steps to pirate 2 and back to 3, both already viewed in the loop.
        ASSERT_TRUE(launch.press("prevButton"));
        EXPECT_FALSE(launch.harness->isShown("storeNew")) << "seen once is seen";
        ASSERT_TRUE(launch.press("nextButton"));
        EXPECT_FALSE(launch.harness->isShown("storeNew"));

        // The menu is hidden under the store; leaving it shows the plain store button.
        for (const char* hidden :
             {"welcome_hero", "welcome_playButton", "welcome_leadboardButton", "welcome_exitButton",
              "welcome_title", "moreGamesButton", "storeButtonNew"}) {
            EXPECT_FALSE(launch.harness->isShown(hidden)) << hidden;
        }
        // Keeps the reports of the browsing out of the comparison below, which expects just the
        // two presses that follow.
        launch.markLogs();
        ASSERT_TRUE(launch.press("leadboard_backButton"));
        EXPECT_TRUE(launch.harness->isShown("storeButton"));
        EXPECT_FALSE(launch.harness->isShown("storeButtonNew"));
        EXPECT_EQ(w.store().container(), nullptr);

        // The store reopens on the pirate last shown, not on the selected one.
        ASSERT_TRUE(launch.press("storeButton"));
        EXPECT_EQ(w.store().characterNumber(), 3);
        EXPECT_EQ(launch.newReports(),
                  (Strings{"onStoreBackBtnClick da welcome", "User onStoreBtnClick da welcome"}));
    }
    // Read with the launch gone, so the value must have reached the file and not only the
    // catalogue in memory.
    EXPECT_EQ(sqliteShell(dir.path() / "brackwell", "select nuovo from characters where idPirata = 3"),
              "0\n");
    // The seen marks outlive a restart, hence the plain store button, but the place where browsing
    // stopped does not.
    MenuLaunch again(dir.path());
    EXPECT_TRUE(again.harness->isShown("storeButton"));
    ASSERT_TRUE(again.press("storeButton"));
    EXPECT_EQ(again.welcome().store().characterNumber(), 0) << "a restart opens on the first pirate";
    browseTo(again, 3);
    EXPECT_FALSE(again.harness->isShown("storeNew"));
}

// Tries the price of 5000 from one below, exactly met and well exceeded; the exact amount must be
// enough.
TEST_F(Store, UnlockNeedsThePriceInFull) {
    struct Case {
        int balance;
        bool unlockOffered;
    };
    for (const Case c : {Case{4999, false}, Case{5000, true}, Case{12000, true}}) {
        SCOPED_TRACE(c.balance);
        // Each balance gets its own directory, so nothing saved by the case before can affect this
        // one.
        support::TempDirectory fresh;
        MenuLaunch launch(fresh.path());
        launch.setBalance(c.balance);
        ASSERT_TRUE(launch.press("storeButtonNew"));
        EXPECT_EQ(store(launch).creditValue()->text(), std::to_string(c.balance) + " ");
        EXPECT_EQ(store(launch).creditLabel()->text(), "YOUR CREDIT");
        EXPECT_FALSE(launch.harness->isShown("unlockButton")) << "the first pirate is already unlocked";
        EXPECT_EQ(store(launch).priceLabel(), nullptr);
        browseTo(launch, 1);
        EXPECT_EQ(launch.harness->isShown("unlockButton"), c.unlockOffered);
        // Ends the test if there is no label, because the next lines dereference it.
        ASSERT_NE(store(launch).priceLabel(), nullptr);
        EXPECT_EQ(store(launch).priceLabel()->text(), "CREDIT TO UNLOCK:");
        EXPECT_EQ(store(launch).priceValue()->text(), "5000");
        EXPECT_FALSE(launch.harness->isShown("selectButton"));
    }
}

TEST_F(Store, UnlockAndSelectAreStoredAndSurviveARestart) {
    {
        MenuLaunch launch(dir.path());
        launch.setBalance(5000);
        ASSERT_TRUE(launch.press("storeButtonNew"));
        launch.markLogs();
        // Going on to pirate 2 and back to 1 puts two next presses and one previous press in the
        // logs, and leaves pirate 3 unviewed.
        browseTo(launch, 2);
        ASSERT_TRUE(launch.press("prevButton"));
        ASSERT_TRUE(launch.press("unlockButton"));
        // The whole balance is spent, 5000 - 5000. The text updated in place has no trailing
        // space, unlike the one drawn when the store opens or is redrawn after a selection.
        EXPECT_EQ(store(launch).creditValue()->text(), "0");
        EXPECT_TRUE(launch.harness->isShown("selectButton"));
        EXPECT_FALSE(launch.harness->isShown("unlockButton"));
        EXPECT_EQ(store(launch).priceLabel(), nullptr);
        EXPECT_EQ(store(launch).priceValue(), nullptr);
        EXPECT_EQ(launch.harness->context().catalogues.characterNumberSelected, 0)
            << "unlocking does not select";
        // Queried while the game is still running, so the unlock has to be written at once and not
        // at exit. Row 1 changes in its second column only; the 1 in the third stays with row 0.
        EXPECT_EQ(sqliteShell(launch.harness->databaseFile(),
                              "select idPirata, sbloccato, selezionato from characters order by idPirata"),
                  "0|1|1\n1|1|0\n2|0|0\n3|0|0\n");

        ASSERT_TRUE(launch.press("selectButton"));
        EXPECT_EQ(launch.harness->context().catalogues.characterNumberSelected, 1);
        EXPECT_EQ(launch.welcome().store().characterNumber(), 1);
        EXPECT_TRUE(launch.harness->isShown("selectButton")) << "redrawn on the same pirate";
        EXPECT_EQ(store(launch).creditValue()->text(), "0 ");
        // Selecting the pirate that is already selected changes nothing, yet it is logged a second
        // time.
        ASSERT_TRUE(launch.press("selectButton"));
        EXPECT_EQ(launch.harness->context().catalogues.characterNumberSelected, 1);
        launch.keyBack();

        EXPECT_EQ(
            launch.newReports(),
            (Strings{"onStoreNextBtnClick Da Welcome", "onStoreNextBtnClick Da Welcome",
                     "onStorePrevBtnClick Da Welcome", "StoreUnLockBtnClick characterNumber = 1da Welcome",
                     "User StoreSelectBtnClick characterNumber = 1 da welcome",
                     "User StoreSelectBtnClick characterNumber = 1 da welcome",
                     "onKeyBackStore da welcome"}));
        // Analytics has its own wording: here the unlock line ends after the number, while its
        // report goes on.
        EXPECT_EQ(
            launch.newAnalytics(),
            (Strings{"User onStoreNextBtnClick Da Welcome", "User onStoreNextBtnClick Da Welcome",
                     "User onStorePrevBtnClick Da Welcome", "User StoreUnLockBtnClick characterNumber = 1",
                     "User StoreSelectBtnClick characterNumber = 1 da welcome",
                     "User StoreSelectBtnClick characterNumber = 1 da welcome",
                     "User onKeyBackStore da welcome"}));
        // Seven buttons are pressed in this block: the store button, next twice, previous, unlock
        // and select twice. The back key is not among them.
        EXPECT_EQ(std::count(launch.audio->calls.begin(), launch.audio->calls.end(), "effect sndCoffee"), 7);
    }
    // The selection has moved from row 0 to row 1, so exactly one row carries it, and pirate 0
    // remains unlocked.
    EXPECT_EQ(sqliteShell(dir.path() / "brackwell",
                          "select idPirata, sbloccato, selezionato from characters order by idPirata"),
              "0|1|0\n1|1|1\n2|0|0\n3|0|0\n");
    EXPECT_EQ(sqliteShell(dir.path() / "brackwell",
                          "select credit from scoresPartialData order by totalScore desc, id desc limit 1"),
              "0\n");

    MenuLaunch again(dir.path());
    EXPECT_EQ(again.harness->context().catalogues.characterNumberSelected, 1);
    // Pirate 3 was not viewed in the first launch, so the store button still announces something
    // new.
    ASSERT_TRUE(again.press("storeButtonNew"));
    EXPECT_EQ(store(again).creditValue()->text(), "0 ");
    browseTo(again, 1);
    EXPECT_TRUE(again.harness->isShown("selectButton"));
    EXPECT_EQ(store(again).priceLabel(), nullptr);
}

TEST_F(Store, OpenedFromTheGameOverPanelItLeadsBackToTheMenu) {
    MenuLaunch launch(dir.path());
    game::navigate(launch.welcome(), game::Destination::PLAY);
    game::navigate(*launch.game().screenInGame()->gameOverContainer(), game::Destination::STORE);
    // Screen changes are applied by hand here, before the welcome screen is asked for its mode.
    launch.game().applyScreenChanges();
    EXPECT_EQ(launch.welcome().screenMode(), game::MenuMode::STORE);
    EXPECT_TRUE(launch.harness->isShown("nextButton"));
    ASSERT_TRUE(launch.press("leadboard_backButton"));
    EXPECT_EQ(launch.welcome().screenMode(), game::MenuMode::WELCOME);
    EXPECT_TRUE(launch.harness->isShown("welcome_playButton"));
    // Back from the menu asks about leaving the game, which shows that closing the store led to
    // the ordinary menu and not back to the panel.
    launch.keyBack();
    EXPECT_EQ(launch.welcome().screenMode(), game::MenuMode::EXIT_DIALOG);
}

} // namespace
} // namespace menu_test
