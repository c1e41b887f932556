/*
 * Boots the game headless in a temporary directory of its own and lets an autopilot play it, so
 * that a benchmark can measure frames at a chosen point of play. The constructor starts the
 * session before the autopilot that is built on it, and the destructor undoes this in reverse.
 * Each step pairs one act of the bot with one frame, and a game that does not start or does not
 * get flying aborts the process.
 */
#include "bench/support/BenchGame.h"

#include "engine/Renderer.h"

#include "game/Game.h"
#include "game/GameConstants.h"
#include "game/screens/InGame.h"
#include "platform/Calendar.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <spdlog/spdlog.h>

namespace bench {

BenchGame::BenchGame(int width, int height, unsigned seed, bool stretchEveryFrame) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    spdlog::set_level(spdlog::level::warn);
    char pattern[] = "/tmp/brackwell-bench-XXXXXX";
    dir_ = mkdtemp(pattern);
    app::Options options;
    options.headless = true;
    options.dataDir = dir_.string();
    options.width = width;
    options.height = height;
    options.seed = seed;
    options.startTimeMs = platform::fromLocalTime(2026, 5, 15, 12, 0, 0);
    session_ = std::make_unique<app::Session>(options);
    if (!session_->start()) {
        std::fprintf(stderr, "the game does not start: %s\n", session_->error().c_str());
        std::abort();
    }
    // Nothing of the run is loaded before the first frames.
    session_->renderer()->setStretchEveryFrame(stretchEveryFrame);
    autopilot_ = std::make_unique<app::Autopilot>(*session_, 0, seed);
}

BenchGame::~BenchGame() {
    // The autopilot was built on the session, so it goes first; the directory goes once the
    // session that used it is gone.
    autopilot_.reset();
    session_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void BenchGame::step() {
    autopilot_->step();
    session_->frame();
}

// The order of the test matters: the in-game screen is dereferenced only once the bot is in a run.
bool BenchGame::flying() const {
    return autopilot_->log().inRun() && screen().run().gameState == game::GameState::FLYING;
}

void BenchGame::flyFor(long frames) {
    long inFlight = 0;
    for (long i = 0; i < 200000 && inFlight < frames; ++i) {
        step();
        // A frame out of flight starts the count again: for 3 frames, counts of 1, 2, 0, 1, 2, 3
        // take six steps.
        inFlight = flying() ? inFlight + 1 : 0;
    }
    if (inFlight < frames) {
        std::fprintf(stderr, "the autopilot never flew %ld frames in a row\n", frames);
        std::abort();
    }
}

game::InGame& BenchGame::screen() const {
    return *session_->game()->screenInGame();
}

} // namespace bench
