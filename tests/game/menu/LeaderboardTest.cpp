#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/InGame.h"
#include "game/screens/welcome/LeadboardTable.h"
#include "game/ui/GameOverContainer.h"
#include "tests/game/menu/MenuFixture.h"

namespace menu_test {
namespace {

using Strings = std::vector<std::string>;

class Leaderboard : public ::testing::Test {
protected:
    support::TempDirectory dir;

    static Strings column(const game::Welcome& w, int c) { return texts(w.leadboard().table()->lines(c)); }
    // Whether any pixel in a band of the screen is as bright as the figures are drawn (white).
    static bool brightPixelIn(support::GameHarness& h, int x0, int y0, int x1, int y1) {
        h.session().renderNow();
        const auto surface = h.session().renderer()->readPixels();
        for (int y = y0; y < y1; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                              static_cast<std::ptrdiff_t>(y) * surface->pitch;
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
                    return true;
                }
            }
        }
        return false;
    }
    // The texts shown on the stage, in drawing order.
    static Strings shownTexts(const engine::DisplayObject& object) {
        Strings shown;
        if (!object.visible() || object.alpha() <= 0) {
            return shown;
        }
        if (const auto* field = dynamic_cast<const engine::TextField*>(&object)) {
            if (!field->text().empty()) {
                shown.push_back(field->text());
            }
        } else if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&object)) {
            for (int i = 0; i < container->numChildren(); ++i) {
                for (std::string& text : shownTexts(*container->getChildAt(i))) {
                    shown.push_back(std::move(text));
                }
            }
        }
        return shown;
    }
    // The rendered frame's RGB rows.
    struct Frame {
        explicit Frame(support::GameHarness& h) {
            h.session().renderNow();
            surface = h.session().renderer()->readPixels();
        }
        [[nodiscard]] int channel(int x, int y, int c) const {
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                              static_cast<std::ptrdiff_t>(y) * surface->pitch;
            return row[static_cast<std::ptrdiff_t>(x) * 4 + c];
        }
        // The largest difference of a channel between two pixels.
        [[nodiscard]] int contrast(int x0, int y0, int x1, int y1) const {
            int most = 0;
            for (int c = 0; c < 3; ++c) {
                most = std::max(most, std::abs(channel(x0, y0, c) - channel(x1, y1, c)));
            }
            return most;
        }
        engine::Renderer::SurfacePtr surface;
    };
};

TEST_F(Leaderboard, WithoutRunsShowsOnlyTheHeadings) {
    MenuLaunch launch(dir.path());
    launch.press("welcome_leadboardButton");
    game::Welcome& w = launch.welcome();
    ASSERT_NE(w.leadboard().table(), nullptr);
    EXPECT_TRUE(w.leadboard().noScore());
    EXPECT_EQ(w.leadboard().table()->heading()->text(), "HIGHSCORES - TOP 10");
    const Strings titles = {"DAYLY", "WEEKLY", "MONTHLY", "ALL TIME"};
    for (int c = 0; c < game::LeadboardTable::COLUMNS; ++c) {
        EXPECT_EQ(w.leadboard().table()->columnHeading(c)->text(), titles[c]);
        EXPECT_TRUE(w.leadboard().table()->columnHeading(c)->bold());
        EXPECT_TRUE(column(w, c).empty());
    }
    // Nothing is drawn under the column headings (the figures are white), down to the plate's white rim,
    // which ends the plate one line below them.
    const int plateInside = static_cast<int>(w.leadboard().table()->bottom()) - 6;
    EXPECT_GT(plateInside, 110);
    EXPECT_FALSE(brightPixelIn(*launch.harness, 96, 100, 500, plateInside));
    EXPECT_TRUE(brightPixelIn(*launch.harness, 96, 22, 420, 50)) << "the heading itself is drawn";
    EXPECT_EQ(shownTexts(*launch.harness->session().stage()),
              (Strings{"HIGHSCORES - TOP 10", "DAYLY", "WEEKLY", "MONTHLY", "ALL TIME"}));

    // Each place of each column is marked in the plate, under its heading, and stands out from the plate.
    const game::LeadboardTable& table = *w.leadboard().table();
    const Frame empty(*launch.harness);
    for (int c = 0; c < game::LeadboardTable::COLUMNS; ++c) {
        SCOPED_TRACE(c);
        const std::vector<engine::Rectangle> slots = table.slots(c);
        ASSERT_EQ(slots.size(), 10u);
        const engine::Rectangle heading = table.columnHeading(c)->getBounds(nullptr);
        for (std::size_t place = 0; place < slots.size(); ++place) {
            EXPECT_GE(slots[place].x, heading.x);
            EXPECT_GT(slots[place].y, place == 0 ? heading.bottom() : slots[place - 1].bottom());
            const int x = static_cast<int>(slots[place].x) + 3;
            const int y = static_cast<int>(slots[place].y + slots[place].height / 2);
            EXPECT_GE(empty.contrast(x, y, x - 6, y), 24) << "place " << place;
        }
    }
    EXPECT_DOUBLE_EQ(table.roseStrength(), 1.0);

    // With a score in one column, the rose fades and the others keep all their slots; between the columns,
    // where no slot lies, the plate is no longer the same.
    launch.keyBack();
    launch.writeRuns({{2025, 1, 3, 640}});
    launch.press("welcome_leadboardButton");
    const game::LeadboardTable& scored = *w.leadboard().table();
    EXPECT_LT(scored.roseStrength(), 1.0);
    EXPECT_GT(scored.roseStrength(), 0.0);
    EXPECT_EQ(scored.slots(0).size(), 10u);
    EXPECT_EQ(scored.slots(3).size(), 9u);
    const Frame withScore(*launch.harness);
    int changed = 0;
    for (int y = 110; y < plateInside - 20; ++y) {
        for (int x = 290; x < 340; ++x) {
            changed += empty.channel(x, y, 2) != withScore.channel(x, y, 2) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 300) << "the rose lies stronger over the middle places of the empty table";
}

TEST_F(Leaderboard, ColumnsKeepTheBestTenOfTheirPeriodHighestFirst) {
    MenuLaunch launch(dir.path());
    launch.writeRuns({{2026, 5, 18, 500},
                      {2026, 5, 18, 300},
                      {2026, 5, 18, 300},   // today, two equal
                      {2026, 5, 15, 700},   // Monday, this week
                      {2026, 5, 8, 650},    // last week, this month
                      {2026, 4, 20, 900},   // last month
                      {2025, 5, 18, 800}}); // a year ago, same week number and month
    for (int score = 10; score <= 80; score += 10) {
        launch.writeRuns({{2026, 5, 18, score}});
    }
    launch.press("welcome_leadboardButton");
    game::Welcome& w = launch.welcome();
    EXPECT_FALSE(w.leadboard().noScore());
    EXPECT_EQ(column(w, 0), (Strings{"500", "300", "300", "80", "70", "60", "50", "40", "30", "20"}));
    EXPECT_EQ(column(w, 1), (Strings{"700", "500", "300", "300", "80", "70", "60", "50", "40", "30"}));
    EXPECT_EQ(column(w, 2), (Strings{"700", "650", "500", "300", "300", "80", "70", "60", "50", "40"}));
    EXPECT_EQ(column(w, 3), (Strings{"900", "800", "700", "650", "500", "300", "300", "80", "70", "60"}));

    // Columns at 10, 23, 36 and 49 % of the width, lines one under the other without gaps.
    const double W = 960;
    const double H = 540;
    EXPECT_DOUBLE_EQ(w.leadboard().table()->heading()->x(), 0.1 * W);
    EXPECT_DOUBLE_EQ(w.leadboard().table()->heading()->y(), 0.04 * H);
    EXPECT_DOUBLE_EQ(w.leadboard().table()->columns()->y(), 0.1 * H);
    const double lefts[] = {0.10, 0.23, 0.36, 0.49};
    for (int c = 0; c < game::LeadboardTable::COLUMNS; ++c) {
        EXPECT_DOUBLE_EQ(w.leadboard().table()->columnHeading(c)->x(), lefts[c] * W);
        EXPECT_DOUBLE_EQ(w.leadboard().table()->columnHeading(c)->y(), 0.025 * H);
        const auto& lines = w.leadboard().table()->lines(c);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            EXPECT_DOUBLE_EQ(lines[i]->y(), lines[i - 1]->y() + lines[i - 1]->height());
            EXPECT_TRUE(lines[i]->bold());
        }
    }
    EXPECT_TRUE(brightPixelIn(*launch.harness, 96, 100, 500, 300));
    // Each column's figures end in one line, its widest starting at the column's left edge, so that place
    // values stand under each other.
    for (int c = 0; c < game::LeadboardTable::COLUMNS; ++c) {
        SCOPED_TRACE(c);
        const auto& lines = w.leadboard().table()->lines(c);
        const double right = lines.front()->x() + lines.front()->inkBounds().right();
        EXPECT_NEAR(lines.front()->x() + lines.front()->inkBounds().x, lefts[c] * W, 1.5);
        for (const engine::TextField* line : lines) {
            EXPECT_NEAR(line->x() + line->inkBounds().right(), right, 1.0) << line->text();
        }
    }

    // The mode hides the menu's own controls and shows its back button; title, store and more-games stay.
    for (const char* hidden : {"welcome_hero", "welcome_playButton", "welcome_leadboardButton",
                               "welcome_exitButton", "rateMeButton"}) {
        EXPECT_FALSE(launch.harness->isShown(hidden)) << hidden;
    }
    for (const char* shown : {"welcome_title", "storeButtonNew", "moreGamesButton", "leadboard_backButton"}) {
        EXPECT_TRUE(launch.harness->isShown(shown)) << shown;
    }

    // A run finished meanwhile is there at the next opening.
    launch.keyBack();
    EXPECT_EQ(w.leadboard().table(), nullptr);
    launch.writeRuns({{2026, 5, 18, 1000}});
    launch.press("welcome_leadboardButton");
    EXPECT_EQ(column(w, 0).front(), "1000");
    EXPECT_EQ(column(w, 3).front(), "1000");
}

// A column without a run of its period stays empty while the others list theirs, scores alone; the table's
// plate leaves the title sign clear.
TEST_F(Leaderboard, EmptyAndFullColumnsOnAPlateClearOfTheTitle) {
    MenuLaunch launch(dir.path());
    launch.writeRuns({{2026, 4, 20, 900}}); // last month: only the all-time column has it
    for (int score = 10; score <= 120; score += 10) {
        launch.writeRuns({{2025, 1, 3, score}});
    }
    launch.press("welcome_leadboardButton");
    game::Welcome& w = launch.welcome();
    const game::LeadboardTable& table = *w.leadboard().table();
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(table.lines(c).empty());
    }
    EXPECT_EQ(column(w, 3), (Strings{"900", "120", "110", "100", "90", "80", "70", "60", "50", "40"}));

    const engine::Rectangle title = w.title()->getBounds(nullptr);
    EXPECT_GE(title.x, table.right()) << "the plate does not run under the title sign";
    EXPECT_LE(title.x + title.width, 950 + 1e-9);
    launch.keyBack();
    EXPECT_DOUBLE_EQ(w.title()->getBounds(nullptr).width, w.title()->texture()->width())
        << "the menu shows the sign whole again";
}

TEST_F(Leaderboard, WaysOutReturnToTheMenuAndHandTheBackKeyOn) {
    MenuLaunch launch(dir.path());
    game::Welcome& w = launch.welcome();

    // From the game-over panel, the back key leads to the menu, not back to the panel.
    game::navigate(launch.welcome(), game::Destination::PLAY);
    game::navigate(*launch.game().screenInGame()->gameOverContainer(), game::Destination::LEADBOARD);
    launch.game().applyScreenChanges();
    ASSERT_EQ(w.screenMode(), game::MenuMode::LEADBOARD);
    launch.markLogs();
    launch.keyBack();
    EXPECT_EQ(w.screenMode(), game::MenuMode::WELCOME);
    EXPECT_TRUE(launch.harness->isShown("welcome_playButton"));
    EXPECT_FALSE(launch.harness->isShown("leadboard_backButton"));
    launch.keyBack();
    EXPECT_EQ(w.screenMode(), game::MenuMode::EXIT_DIALOG) << "the menu's handler is back in force";
    EXPECT_EQ(launch.newReports(), (Strings{"onKeyBackLeadboard", "onKeyBackWelcome"}));
    EXPECT_EQ(launch.newAnalytics(), (Strings{"User onKeyBackLeadboard", "User onKeyBackWelcome"}));

    // Store from the leaderboard, then the back key: the menu; once more: the exit dialog.
    launch.press("noExitGameButton");
    launch.press("welcome_leadboardButton");
    launch.press("storeButtonNew");
    EXPECT_EQ(w.leadboard().table(), nullptr);
    EXPECT_EQ(w.screenMode(), game::MenuMode::STORE);
    launch.markLogs();
    launch.keyBack();
    EXPECT_EQ(w.screenMode(), game::MenuMode::WELCOME);
    launch.keyBack();
    EXPECT_EQ(w.screenMode(), game::MenuMode::EXIT_DIALOG);
    EXPECT_EQ(launch.newReports(), (Strings{"onKeyBackStore da welcome", "onKeyBackWelcome"}));
}

} // namespace
} // namespace menu_test
