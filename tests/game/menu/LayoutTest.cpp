/*
 * Walks one launch through the menu, the leadboard, the store and the exit dialog on several
 * screen sizes, checking that the controls stay on the screen and do not overlap. In each mode the
 * test collects that mode's widgets and hands them to a shared check, which leaves out hidden ones
 * and adds the sound button. Screenshots are saved on the way for viewing and are not compared
 * with anything. The steps depend on each other: each mode is reached from the one before it.
 */
#include "engine/Stage.h"
#include "game/screens/welcome/ExitDialog.h"
#include "game/screens/welcome/LeadboardTable.h"
#include "game/screens/welcome/StoreContainer.h"
#include "game/ui/SoundButton.h"
#include "tests/game/menu/MenuFixture.h"

namespace menu_test {
namespace {

struct Screen {
    int width;
    int height;
};

class MenuLayout : public ::testing::TestWithParam<Screen> {
protected:
    support::TempDirectory dir;

    // Every shown control lies on the screen and clear of every other one (and of the sound button).
    static void expectApart(MenuLaunch& launch, const std::vector<engine::DisplayObject*>& objects,
                            const std::string& mode) {
        const engine::Rectangle screen{0, 0, static_cast<double>(GetParam().width),
                                       static_cast<double>(GetParam().height)};
        std::vector<engine::DisplayObject*> shown;
        // Null and hidden objects are skipped, so a caller may list widgets that the current mode
        // does not show.
        for (engine::DisplayObject* o : objects) {
            if (o != nullptr && o->visible()) {
                shown.push_back(o);
            }
        }
        // Added last, so in the messages below the highest index is the sound button. Indices
        // count the shown objects, not the caller's list.
        shown.push_back(launch.game().soundButton());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const engine::Rectangle a = shown[i]->getBounds(nullptr);
            // Half a pixel of slack is given at the right and bottom only: on a 960 wide screen an
            // edge at 960.4 passes and 961 fails, while x = -0.1 fails.
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= screen.width + 0.5 &&
                        a.y + a.height <= screen.height + 0.5)
                << mode << ": object " << i << " leaves the screen";
            // Starting at i + 1 checks each pair once and never an object against itself.
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const engine::Rectangle b = shown[j]->getBounds(nullptr);
                // The comparisons are strict, so touching is allowed: an object ending at x = 100
                // does not overlap one starting at 100.
                const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                                     b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << mode << ": objects " << i << " and " << j << " overlap";
            }
        }
    }
    void shoot(MenuLaunch& launch, const std::string& step) {
        const auto folder = std::filesystem::path(BRACKWELL_BINARY_DIR) / "screenshots" / "menu";
        std::filesystem::create_directories(folder);
        // The size leads the name, as in 960x540-1-menu.png, which keeps the screen sizes from
        // overwriting each other's pictures.
        launch.harness->screenshot(folder / (std::to_string(GetParam().width) + "x" +
                                             std::to_string(GetParam().height) + "-" + step + ".png"));
    }
};

TEST_P(MenuLayout, EveryModeFitsTheScreen) {
    support::GameHarness::Config config;
    config.width = GetParam().width;
    config.height = GetParam().height;
    MenuLaunch launch(dir.path(), config);
    // These runs total 223462 points, far above the 1000 at which the exit dialog test sees the
    // rate-me button, so that button takes part in the layout.
    launch.writeRuns({{2026, 5, 18, 123456}, {2026, 5, 15, 99999}, {2026, 4, 2, 7}});
    launch.setBalance(7000);
    game::Welcome& w = launch.welcome();
    w.initialize();
    launch.harness->runUntilMs(launch.harness->session().nowMs() + 4100);
    shoot(launch, "1-menu");
    // The backdrop covers the screen and rests on its bottom edge, where the bottom row stands on its cloud
    // bank: a wider screen than the design loses sky at the top, a narrower one its sides alike.
    const engine::Rectangle backdrop = w.background()->getBounds(nullptr);
    // Left and top may be negative, since the backdrop is allowed to run past the screen; its
    // bottom edge and its horizontal centre are fixed.
    EXPECT_LE(backdrop.x, 0);
    EXPECT_LE(backdrop.y, 0);
    EXPECT_NEAR(backdrop.y + backdrop.height, GetParam().height, 0.5);
    EXPECT_NEAR(backdrop.x + backdrop.width / 2, GetParam().width / 2.0, 0.5);
    // The hero floats beside the play row; it is art, not a control, so only its bounds are checked here.
    expectApart(launch,
                objects(w.title(), w.menu().playButton(), w.menu().leadboardButton(),
                        w.menu().storeButtonNew(), w.menu().exitButton(), w.menu().rateMeButton(),
                        w.menu().moreGamesButton()),
                "menu");
    const engine::Rectangle hero = w.menu().hero()->getBounds(nullptr);
    // The hero has to end at the play button's top, with one pixel of tolerance.
    EXPECT_LE(hero.y + hero.height, w.menu().playButton()->y() + 1);

    launch.press("welcome_leadboardButton");
    shoot(launch, "2-leadboard");
    const game::LeadboardTable& table = *w.leadboard().table();
    std::vector<engine::DisplayObject*> leadboard = objects(
        table.heading(), w.menu().storeButtonNew(), w.menu().moreGamesButton(), w.leadboard().backButton());
    // The column headings join the buttons in one list, so they are also checked against each
    // other. Of the lines, only the last in each column is checked, and a column must have at
    // least one for back() to be valid.
    for (int c = 0; c < game::LeadboardTable::COLUMNS; ++c) {
        // A column's last line stays above the bottom row.
        const engine::Rectangle last = table.lines(c).back()->getBounds(nullptr);
        EXPECT_LT(last.y + last.height, w.leadboard().backButton()->y());
        leadboard.push_back(table.columnHeading(c));
    }
    expectApart(launch, leadboard, "leadboard");

    // The store is entered straight from the leadboard, where its button is shown too.
    launch.press("storeButtonNew");
    launch.press("nextButton");
    shoot(launch, "3-store-locked");
    const game::StoreContainer& store = *w.store().container();
    expectApart(launch,
                objects(store.creditLabel(), store.creditValue(), store.picture(), store.prevButton(),
                        store.nextButton(), store.unlockButton(), store.priceLabel(), store.priceValue(),
                        store.backButton()),
                "store");
    launch.press("unlockButton");
    shoot(launch, "4-store-unlocked");
    launch.press("nextButton");
    launch.press("nextButton");
    shoot(launch, "5-store-new");
    // The badge is checked against the credit value and the picture alone; the other store
    // controls were checked above.
    expectApart(launch,
                objects(w.store().container()->creditValue(), w.store().container()->newBadge(),
                        w.store().container()->picture()),
                "store badge");

    // Two back keys lead from the store to the exit dialog, which must exist by the time it is
    // dereferenced below.
    launch.keyBack();
    launch.keyBack();
    shoot(launch, "6-exit");
    const game::ExitDialog& dialog = *w.exitDialog().dialog();
    expectApart(launch,
                objects(dialog.pirate(), dialog.yesButton(), dialog.noButton(), dialog.moreGamesButton(),
                        dialog.rateMeButton()),
                "exit dialog");
    // One plate holds the question's card and every button, centred on the screen.
    ASSERT_NE(dialog.plate(), nullptr);
    const engine::Rectangle plate = dialog.plate()->getBounds(nullptr);
    EXPECT_NEAR(plate.x + plate.width / 2, GetParam().width / 2.0, 0.5);
    for (engine::DisplayObject* piece : objects(dialog.pirate(), dialog.yesButton(), dialog.noButton(),
                                                dialog.moreGamesButton(), dialog.rateMeButton())) {
        const engine::Rectangle b = piece->getBounds(nullptr);
        // Strict on all four sides: a piece that touches the plate's edge fails. Unlike
        // expectApart, this loop has no null check, so every piece listed must exist.
        EXPECT_TRUE(b.x > plate.x && b.y > plate.y && b.x + b.width < plate.x + plate.width &&
                    b.y + b.height < plate.y + plate.height)
            << "a piece of the exit dialog leaves its plate";
    }
    launch.press("noExitGameButton");
    // The same 4100 ms pass as before the first menu shot, so both menus are looked at after an
    // equal wait.
    launch.harness->runUntilMs(launch.harness->session().nowMs() + 4100);
    shoot(launch, "7-menu-after-no");
    // storeButton() stands here in place of the storeButtonNew() of the first menu check; the
    // store has been visited in between.
    expectApart(launch,
                objects(w.title(), w.menu().playButton(), w.menu().leadboardButton(), w.menu().storeButton(),
                        w.menu().exitButton(), w.menu().rateMeButton(), w.menu().moreGamesButton()),
                "menu after no");
}

// The widths range from 1.6 times the height (1280x800) to about 2.17 times (2340x1080), and
// 960x540 and 1920x1080 share one shape at two scales.
INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(Screen{960, 540}, Screen{800, 480}, Screen{1280, 800},
                                           Screen{1920, 1080}, Screen{2340, 1080}),
                         [](const auto& info) {
                             // Names each case by its size, such as 800x480. Names must be unique
                             // within the suite, so a size can be listed only once.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
} // namespace menu_test
