// The tour: one launch per screen size (every supported one, or those named after OUTDIR), headless on the
// simulated clock, that walks the game through every screen and mode and writes
// OUTDIR/<W>x<H>/<NN>-<screen>.png for each. Buttons are pressed as a player presses them; what a player
// would need many runs for (credits, a full leaderboard, a power-up, the day's tenth diamond) is set up
// directly.

#include "app/Options.h"
#include "app/Session.h"
#include "app/autopilot/ScreenView.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/gameElements/ItemKinds.h"
#include "game/score/RunRecords.h"
#include "game/screens/InGame.h"
#include "platform/Services.h"
#include "platform/ads/HouseAds.h"
#include "tools/tour/LayoutReport.h"
#include "tools/tour/TouchReport.h"

#include <SDL_render.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// A device screen, and the output pixels per device pixel of the window that shows it ("1280x720@2" is a
// 1280x720 window on a high-DPI output).
struct Size {
    int width = 0;
    int height = 0;
    double pixelRatio = 1;

    [[nodiscard]] std::string folder() const {
        std::string name = std::to_string(width) + "x" + std::to_string(height);
        if (pixelRatio != 1) {
            name += "@" + std::to_string(static_cast<int>(pixelRatio));
        }
        return name;
    }
    static std::optional<Size> parse(const std::string& text) {
        Size size;
        int ratio = 1;
        char at = 0;
        const int n = std::sscanf(text.c_str(), "%dx%d%c%d", &size.width, &size.height, &at, &ratio);
        if (n < 2 || (n > 2 && (at != '@' || n != 4)) || size.width < 160 || size.height < 120 || ratio < 1 ||
            ratio > 4) {
            return std::nullopt;
        }
        size.pixelRatio = ratio;
        return size;
    }
};

// Every screen the game is made for.
const char* const ALL_SIZES[] = {"800x480",  "854x480",   "960x540",   "1024x768",  "1280x720",
                                 "1280x800", "1920x1080", "2340x1080", "2560x1440", "1280x720@2"};

class Tour {
public:
    Tour(const std::filesystem::path& out, const Size& size, int timedFrames)
        : out_(out / size.folder()), timedFrames_(timedFrames) {
        const int width = size.width;
        const int height = size.height;
        std::filesystem::create_directories(out_);
        data_ = std::filesystem::temp_directory_path() /
                ("brackwell-tour-" + std::to_string(::getpid()) + "-" + size.folder());
        std::filesystem::remove_all(data_);
        app::Options options;
        options.headless = true;
        options.width = width;
        options.height = height;
        options.pixelRatio = size.pixelRatio;
        options.seed = 5;
        options.startTimeMs = app::parseLocalDateTime("2026-06-15T10:00:00");
        options.dataDir = data_.string();
        session_ = std::make_unique<app::Session>(options);
    }

    ~Tour() {
        session_.reset();
        std::filesystem::remove_all(data_);
    }

    bool walk() {
        if (!session_->start()) {
            std::cerr << "tour: " << session_->error() << "\n";
            return false;
        }
        session_->frame();
        shoot("splash");
        untilMs(3900);
        shoot("preloader");
        // The menu at rest: its captain flies in over the first 4 seconds after the hand-over.
        untilMs(8200);
        shoot("menu");

        press("welcome_leadboardButton");
        shoot("leaderboard-empty");
        session_->keyBack();
        frames(30);

        press("storeButtonNew") || press("storeButton");
        shoot("store-selected");
        press("nextButton");
        shoot("store-locked");
        press("nextButton");
        press("nextButton");
        shoot("store-new");
        press("leadboard_backButton");

        // A week of earlier play: a full leaderboard and credits for a pirate and the consumables.
        for (int i = 0; i < 12; ++i) {
            session_->context()->records.scores.records().updateTopScoreLocalDB(600 + i * 137, 0);
        }
        press("welcome_leadboardButton");
        shoot("leaderboard-full");
        press("leadboard_backButton");

        press("storeButton") || press("storeButtonNew");
        while (press("prevButton")) {
        }
        press("nextButton");
        shoot("store-affordable");
        // The celebration is under way a moment after the unlock.
        session_->press("unlockButton");
        frames(14);
        shoot("store-unlocked");
        press("leadboard_backButton");

        press("welcome_exitButton");
        shoot("exit-dialog");
        press("noExitGameButton");

        press("welcome_playButton");
        frames(40);
        shoot("consumables");
        // The speed power's row, wherever the panel shows it.
        pressRow(shownRow(*game::SPEED.extendedBy));
        frames(20);
        shoot("run-hint");
        flyFor(90);
        shoot("run");
        run().seconds(game::SPEED) = 4;
        flyFor(30);
        shoot("run-coffee");
        run().seconds(game::SPEED) = 0;
        run().seconds(game::ATTRACTION) = 4;
        flyFor(45);
        shoot("run-mushroom");
        run().seconds(game::ATTRACTION) = 0;
        session_->keyPause();
        frames(2);
        shoot("run-paused");
        session_->keyPause();

        if (!crashInto(1)) {
            return false;
        }
        // A moment after the hit, when the tumbling hero has come off the obstacle.
        frames(10);
        shoot("run-hit");
        if (!crashInto(run().lives)) {
            return false;
        }
        // The fall's first moments, with the hero still well inside the screen.
        frames(7);
        shoot("run-fall");
        untilShown("gameOver_playAgainButton");
        frames(90);
        shoot("gameover-ad");
        closeAd();
        shoot("gameover");

        // The day's tenth diamond in the next run: the daily bonus. The day holds nine before it, the first
        // run's included.
        const int today = session_->context()->mission.TODAY_DIAMOND_NUMBER;
        session_->context()->records.scores.records().updateTopScoreLocalDB(50, std::max(0, 9 - today));
        // Too few credits for the dearer consumables.
        const int balance = session_->context()->records.scores.records().getCreditLocalDB().value_or(0);
        session_->context()->records.scores.records().updateOnlyCreditLocalDB(600);
        press("gameOver_playAgainButton");
        untilShown("startButton");
        frames(40);
        shoot("consumables-locked");
        session_->context()->records.scores.records().updateOnlyCreditLocalDB(balance);
        press("startButton");
        flyFor(120);
        run().diamondItems += 1;
        session_->context()->mission.TODAY_DIAMOND_NUMBER = 10;
        flyFor(2);
        if (run().lives <= 0 || !crashInto(run().lives)) {
            std::cerr << "tour: the second run did not start\n";
            return false;
        }
        untilShown("gameOver_playAgainButton");
        frames(90);
        closeAd();
        shoot("gameover-bonus");

        // A run with every power-up at once: each timed effect lasting, each consumable active, so that the
        // longest header and every trail are checked at every size.
        press("gameOver_playAgainButton");
        untilShown("startButton");
        frames(40);
        press("startButton");
        flyFor(60);
        run().active.fill(true);
        for (const game::TimedEffectRow& effect : run().table.effects) {
            run().seconds(effect) = 4;
        }
        flyFor(30);
        shoot("run-every-power-up");
        return true;
    }

private:
    game::RunState& run() { return session_->game()->screenInGame()->run(); }

    // The interstitial's card closes on a tap anywhere.
    void closeAd() {
        auto* ads = dynamic_cast<platform::HouseAds*>(platform::services().ads);
        if (ads != nullptr && ads->isShowing()) {
            session_->tap(session_->options().width / 2.0, session_->options().height / 2.0);
            frames(2);
        }
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            session_->frame();
        }
    }

    void untilMs(double ms) {
        while (session_->nowMs() < ms) {
            session_->frame();
        }
    }

    void untilShown(const std::string& texture, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && session_->findByTexture(texture) == nullptr; ++i) {
            session_->frame();
        }
    }

    // Presses the button and lets its screen settle; false when it is not on screen.
    bool press(const std::string& texture) {
        const bool pressed = session_->press(texture);
        frames(40);
        return pressed;
    }

    // Where the consumables panel shows a consumable's row, top to bottom.
    static int shownRow(game::Consumable kind) {
        const auto& order = game::ItemKinds::PANEL_ORDER;
        return static_cast<int>(std::find(order.begin(), order.end(), kind) - order.begin());
    }

    void pressRow(int row) {
        view_.look(*session_->stage(), session_->game()->screenInGame());
        if (row < static_cast<int>(view_.rows().size())) {
            const engine::Rectangle& b = view_.rows()[static_cast<std::size_t>(row)].bounds;
            session_->tap(b.x + b.width / 2, b.y + b.height / 2);
        }
        frames(2);
    }

    // Holds the finger at the hero's height: the hero flies straight on.
    void flyFor(int count) {
        for (int i = 0; i < count; ++i) {
            view_.look(*session_->stage(), session_->game()->screenInGame());
            const engine::Rectangle& hero = view_.hero();
            steer(hero.x + hero.width / 2, run().touchY > 0 ? run().touchY : hero.y + hero.height / 2);
            session_->frame();
        }
    }

    // Steers into the obstacles until `hits` more lives are gone.
    bool crashInto(int hits) {
        const int target = run().lives - hits;
        if (fingerDown_) {
            session_->touchUp(run().touchX, run().touchY);
            fingerDown_ = false;
        }
        for (int i = 0; i < 3600; ++i) {
            if (run().lives <= target) {
                return true;
            }
            view_.look(*session_->stage(), session_->game()->screenInGame());
            const engine::Rectangle& hero = view_.hero();
            double y = session_->options().height / 2.0;
            if (!view_.obstacles().empty()) {
                y = view_.obstacles().front().centreY();
            }
            steer(hero.x + hero.width / 2, y);
            session_->frame();
        }
        std::cerr << "tour: no obstacle was hit\n";
        return false;
    }

    void steer(double x, double y) {
        if (!fingerDown_) {
            const engine::Rectangle& hero = view_.hero();
            session_->touchDown(hero.x + hero.width / 2, hero.y + hero.height / 2);
            fingerDown_ = true;
        }
        session_->touchMove(x, y);
    }

    void shoot(const std::string& name) {
        ++shot_;
        const std::string prefix = (shot_ < 10 ? "0" : "") + std::to_string(shot_) + "-";
        const auto file = out_ / (prefix + name + ".png");
        if (!session_->screenshot(file)) {
            std::cerr << "tour: cannot write " << file << "\n";
        }
        tour::writeLayoutReport(*session_->stage(), out_ / (prefix + name + ".layout"), session_->adCard());
        tour::writeTouchReport(*session_->stage(), out_ / (prefix + name + ".touch"), session_->adCard());
        if (timedFrames_ > 0) {
            timeFrames(prefix + name);
        }
    }

    // Draws the shot's frame again and again and prints the median time of a draw, in milliseconds.
    void timeFrames(const std::string& shot) {
        std::vector<double> ms;
        for (int i = 0; i < timedFrames_; ++i) {
            const auto start = std::chrono::steady_clock::now();
            session_->renderNow();
            // SDL queues the drawing until it is flushed.
            SDL_RenderFlush(session_->renderer()->sdl());
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        std::cout << "frame " << out_.filename().string() << ' ' << shot << ' ' << ms[ms.size() / 2] << '\n';
    }

    std::filesystem::path out_;
    std::filesystem::path data_;
    std::unique_ptr<app::Session> session_;
    app::autopilot::ScreenView view_;
    int timedFrames_ = 0;
    int shot_ = 0;
    bool fingerDown_ = false;
};

} // namespace

int main(int argc, char** argv) {
    // --time N: each shot's frame is drawn N more times and the median draw printed, for the benchmarks.
    int timedFrames = 0;
    if (argc >= 3 && std::string(argv[1]) == "--time") {
        timedFrames = std::max(1, std::atoi(argv[2]));
        argc -= 2;
        argv += 2;
    }
    if (argc < 2) {
        std::cerr
            << "usage: brackwell_tour [--time N] OUTDIR [WxH[@RATIO]...]  (default: every supported size)\n";
        return 2;
    }
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) {
        names.assign(std::begin(ALL_SIZES), std::end(ALL_SIZES));
    }
    for (const std::string& name : names) {
        const std::optional<Size> size = Size::parse(name);
        if (!size) {
            std::cerr << "brackwell_tour: expected WxH or WxH@RATIO, got \"" << name << "\"\n";
            return 2;
        }
        Tour tour(argv[1], *size, timedFrames);
        if (!tour.walk()) {
            return 1;
        }
    }
    return 0;
}
