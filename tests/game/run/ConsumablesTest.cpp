#include "engine/Button.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "game/AssetCatalogue.h"
#include "game/GameConstants.h"
#include "game/gameElements/ItemKinds.h"
#include "game/score/RunRecords.h"
#include "game/screens/inGame/ConsumablesPanel.h"
#include "game/ui/HUD.h"
#include "game/ui/SoundButton.h"
#include "tests/game/run/RunFixture.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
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
            // Out of reach, its picture is the grey copy, at full strength.
            const std::string icon = game::ItemKinds::CONSUMABLES[static_cast<std::size_t>(i)].icon;
            for (const engine::Image* image : panel().icons(i)) {
                EXPECT_EQ(image->texture()->name(), balance >= price ? icon : icon + "Locked") << "row " << i;
                EXPECT_EQ(image->alpha(), 1.0) << "row " << i;
            }
        }
        EXPECT_FALSE(f.screen().hud()->visible());
        EXPECT_FALSE(f.screen().headerIcon(0, false)->visible());
    }
}

// How tall a capital letter of the game's face stands, in pixels, drawn at `pixelSize` (as a player
// measures a text on the screen, rather than by its font size).
int capitalHeight(int pixelSize, bool bold) {
    const std::filesystem::path file =
        std::filesystem::path(BRACKWELL_SOURCE_DATA_DIR) /
        (bold ? game::AssetCatalogue::FONT_BOLD : game::AssetCatalogue::FONT_REGULAR);
    EXPECT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    const bool measured =
        font != nullptr && TTF_GlyphMetrics32(font, 'H', &minX, &maxX, &minY, &maxY, &advance) == 0;
    if (font != nullptr) {
        TTF_CloseFont(font);
    }
    TTF_Quit();
    EXPECT_TRUE(measured) << file;
    return maxY - minY;
}

// Calls `visit` on the object and on everything under it.
void walk(const engine::DisplayObject& root, const std::function<void(const engine::DisplayObject&)>& visit) {
    visit(root);
    if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&root)) {
        for (int i = 0; i < container->numChildren(); ++i) {
            walk(*container->getChildAt(i), visit);
        }
    }
}

// On the smallest screen the game is made for, every text of the panel, the quiet ones included, has
// capitals 12 device pixels tall or more; and the board keeps a clear gap from the sound button in the
// top-left corner, on that screen and on the reference one.
TEST(ConsumablesLook, ReadsOnTheSmallestScreenAndKeepsClearOfTheSoundButton) {
    for (const auto& [width, height] : {std::pair{800, 480}, std::pair{960, 540}}) {
        SCOPED_TRACE(width);
        support::GameHarness::Config config;
        config.width = width;
        config.height = height;
        runtest::RunFixture f(config);
        f.play();
        const game::ConsumablesPanel& panel = *f.screen().consumablesContainer();
        if (width == 800) {
            int texts = 0;
            walk(panel, [&](const engine::DisplayObject& object) {
                if (const auto* text = dynamic_cast<const engine::TextField*>(&object)) {
                    ++texts;
                    const double drawn =
                        text->localToGlobal({0, text->fontSize()}).y - text->localToGlobal({0, 0}).y;
                    EXPECT_GE(capitalHeight(static_cast<int>(std::lround(drawn)), text->bold()), 12)
                        << text->text();
                }
            });
            // The title, the balance and its label, and four texts a row.
            EXPECT_EQ(texts, 3 + 4 * game::ConsumablesPanel::ROWS);
        }
        // The board is the panel's first picture.
        const engine::Rectangle board = panel.getChildAt(0)->getBounds(nullptr);
        double soundRight = -1;
        walk(*panel.stage(), [&](const engine::DisplayObject& object) {
            if (dynamic_cast<const game::SoundButton*>(&object) != nullptr && object.visible()) {
                const engine::Rectangle b = object.getBounds(nullptr);
                soundRight = b.x + b.width;
            }
        });
        ASSERT_GT(soundRight, 0);
        EXPECT_GE(board.x - soundRight, 16.0);
        EXPECT_GE(width - (board.x + board.width), 16.0);
    }
}

// The icons stand in one column: every row's pictures, the two hearts too, lie inside one slot's width
// about the middle of the single pictures.
TEST(ConsumablesLook, EveryRowsPictureStaysInTheIconColumn) {
    runtest::RunFixture f;
    f.play();
    const game::ConsumablesPanel& panel = *f.screen().consumablesContainer();
    double left = 1e9;
    double right = -1e9;
    for (int i = 0; i < game::ConsumablesPanel::ROWS; ++i) {
        if (panel.icons(i).size() > 1) {
            continue;
        }
        const engine::Rectangle b = panel.icons(i).front()->getBounds(nullptr);
        left = std::min(left, b.x);
        right = std::max(right, b.x + b.width);
    }
    const double cell =
        game::ConsumablesPanel::ICON_SLOT_WIDTH * f.harness().context().screen.scale.interfaceScale;
    const double middle = (left + right) / 2;
    bool sawPair = false;
    for (int i = 0; i < game::ConsumablesPanel::ROWS; ++i) {
        sawPair = sawPair || panel.icons(i).size() > 1;
        for (const engine::Image* icon : panel.icons(i)) {
            const engine::Rectangle b = icon->getBounds(nullptr);
            EXPECT_GE(b.x, middle - cell / 2) << "row " << i;
            EXPECT_LE(b.x + b.width, middle + cell / 2) << "row " << i;
        }
    }
    EXPECT_TRUE(sawPair);
}

// The rows keep their size while the list fits above Start and Back, and shrink the more rows there are
// once it would not. Where a finger press spans more than the reference step (a screen taller than 16:9 or
// smaller than the reference), the rows stand a finger apart, still above Start.
TEST(ConsumablesRows, StandAFingerApartAndShrinkOnlyWhenTheyWouldReachTheButtons) {
    constexpr int ROWS = static_cast<int>(game::ItemKinds::PANEL_ORDER.size());
    constexpr double START = 64;
    EXPECT_EQ(game::ConsumablesPanel::rowLayout(ROWS, 540, START, 0).scale, 1);
    double previous = 1;
    bool shrank = false;
    for (int count = 1; count <= 12; ++count) {
        const double scale = game::ConsumablesPanel::rowLayout(count, 540, START, 0).scale;
        EXPECT_LE(scale, previous) << count;
        shrank = shrank || scale < 1;
        previous = scale;
    }
    EXPECT_TRUE(shrank);

    struct Screen {
        double height; // the panel's height in its units
        double finger; // a press in its units
    };
    // 960x540, 800x480, 1024x768, 1280x800.
    for (const Screen screen : {Screen{540, 72}, Screen{576, 76.8}, Screen{720, 96}, Screen{600, 80}}) {
        SCOPED_TRACE(screen.height);
        const auto layout = game::ConsumablesPanel::rowLayout(ROWS, screen.height, START, screen.finger);
        EXPECT_EQ(layout.scale, 1);
        EXPECT_GE(layout.step, screen.finger);
        // The last row's press ends above Start's top edge at least (the tour checks the areas themselves).
        const double lastMiddle = layout.top + (ROWS - 1) * layout.step + layout.rowHeight / 2;
        EXPECT_LE(lastMiddle + screen.finger / 2, screen.height - START - 12);
    }
}

// Every row of the catalogue, bought with exactly its price: the balance pays it, the run starts with it and
// no other, the header lights its spot (if it has one) and no other, and it reports its own text (if its
// row has one) before the run's start, and logs its own.
TEST_F(Consumables, ActivationPaysStartsTheRunWithItAndSaysSo) {
    const game::ConsumableCatalogue& catalogue = f.harness().context().catalogues.CONSUMABLES;
    for (const game::Consumable kind : game::ItemKinds::PANEL_ORDER) {
        const std::size_t row = game::ItemKinds::row(kind);
        const game::ConsumableKindRow& said = game::ItemKinds::of(kind);
        SCOPED_TRACE(said.analytics);
        withBalance(catalogue[row].price - std::max(0, storedBalance()));
        f.play();
        ASSERT_EQ(panel().look(static_cast<int>(row)), Look::ENABLED);
        const std::size_t reportsBefore = f.harness().sentReportEvents().size();
        tapButton(*panel().activateButton(static_cast<int>(row)));
        EXPECT_EQ(storedBalance(), 0);
        EXPECT_EQ(f.screen().credit(), 0);
        for (std::size_t i = 0; i < f.run().active.size(); ++i) {
            EXPECT_EQ(f.run().active[i], i == row) << "row " << i;
        }
        EXPECT_FALSE(panel().visible());
        EXPECT_TRUE(f.screen().hud()->visible());
        const auto spots = f.screen().headerSpots();
        for (std::size_t i = 0; i < spots.size(); ++i) {
            const bool lit = spots[i].consumable == kind;
            EXPECT_EQ(f.screen().headerIcon(static_cast<int>(i), true)->visible(), lit) << "spot " << i;
            EXPECT_EQ(f.screen().headerIcon(static_cast<int>(i), false)->visible(), !lit) << "spot " << i;
        }
        EXPECT_EQ(f.run().gameState, GameState::IDLE);

        const std::vector<std::string> sent = f.harness().sentReportEvents();
        std::vector<std::string> expected;
        if (said.report != nullptr) {
            expected.emplace_back(said.report);
        }
        expected.emplace_back("START_GAME");
        EXPECT_EQ(
            std::vector<std::string>(sent.begin() + static_cast<std::ptrdiff_t>(reportsBefore), sent.end()),
            expected);
        EXPECT_TRUE(logged(said.analytics));
        EXPECT_TRUE(logged("START_GAME"));
    }
    EXPECT_FALSE(reported("START_BUTTON"));
}

// Every row that adds lives: the run has the hero's lives and its amount, shown from the first ticks
// (although preparing the run showed the plain count), and the next run has the plain count again.
TEST_F(Consumables, ExtraLivesReachTheRunAndEndWithIt) {
    const game::ConsumableCatalogue& catalogue = f.harness().context().catalogues.CONSUMABLES;
    int tried = 0;
    for (const game::ConsumableKindRow& kind : game::ItemKinds::CONSUMABLES) {
        if (!kind.extraLives) {
            continue;
        }
        ++tried;
        const std::size_t row = game::ItemKinds::row(kind.kind);
        const int lives = GameConstants::HERO_LIVES + catalogue[row].amount;
        SCOPED_TRACE(kind.analytics);
        withBalance(catalogue[row].price - std::max(0, storedBalance()));
        f.play();
        ASSERT_EQ(panel().look(static_cast<int>(row)), Look::ENABLED);
        tapButton(*panel().activateButton(static_cast<int>(row)));
        f.frames(1);
        EXPECT_GT(lives, GameConstants::HERO_LIVES);
        EXPECT_EQ(f.run().lives, lives);
        EXPECT_EQ(f.screen().hud()->lives(), lives);
        f.play();
        ASSERT_TRUE(f.harness().press("startButton"));
        EXPECT_EQ(f.run().lives, GameConstants::HERO_LIVES);
        EXPECT_EQ(f.screen().hud()->lives(), GameConstants::HERO_LIVES);
    }
    EXPECT_GT(tried, 0);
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
