// One tick of a heavy run: 200 items, 10 obstacles and 60 particles in play, in the real game booted
// headless. Between ticks (outside the measured time) the scene is topped up so that every tick sees the same
// load; the counter allocs_per_tick counts the operator new calls made inside the measured ticks.
//
// --items=N, --obstacles=N and --particles=N (half eat, half wind) ask for other loads, up to what the run's
// pools hold (a full pool hands out nothing, so a larger load could never be reached); more is refused.

#include "bench/support/BenchGame.h"
#include "engine/EnterFrameEvent.h"
#include "game/Game.h"
#include "game/GameConstants.h"
#include "game/events/NavigationEvent.h"
#include "game/gameElements/Hero.h"
#include "game/gameElements/Item.h"
#include "game/gameElements/Obstacle.h"
#include "game/screens/InGame.h"
#include "game/screens/inGame/FoodItemSteps.h"
#include "game/screens/inGame/ObstacleSteps.h"
#include "game/screens/inGame/ParticleSteps.h"

// The same counting operator new as the run tests.
#include "tests/game/run/AllocationCounter.cpp"
#include "tests/main/SdlAllocations.cpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Load {
    std::size_t items = 200;
    std::size_t obstacles = 10;
    std::size_t particles = 60;
    [[nodiscard]] std::size_t eat() const { return particles / 2; }
    [[nodiscard]] std::size_t wind() const { return particles - particles / 2; }
};
Load load;

// Takes --items=, --obstacles= and --particles= out of the arguments; false on a bad value.
bool takeLoadOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::size_t* target = nullptr;
        const char* value = nullptr;
        for (auto [name, field] :
             {std::pair{"--items=", &load.items}, std::pair{"--obstacles=", &load.obstacles},
              std::pair{"--particles=", &load.particles}}) {
            if (std::strncmp(argv[i], name, std::strlen(name)) == 0) {
                target = field;
                value = argv[i] + std::strlen(name);
            }
        }
        if (target == nullptr) {
            argv[kept++] = argv[i];
            continue;
        }
        char* end = nullptr;
        const long n = std::strtol(value, &end, 10);
        if (*value == '\0' || *end != '\0' || n < 1) {
            std::fprintf(stderr, "run_tick: %s wants a whole number of at least 1\n", argv[i]);
            return false;
        }
        *target = static_cast<std::size_t>(n);
    }
    argc = kept;
    return true;
}

class HeavyRun {
public:
    HeavyRun() : game_(960, 540, 7), session_(&game_.session()) {
        while (session_->nowMs() < 4500) {
            session_->frame();
        }
        screen_ = session_->game()->screenInGame();
        refuseWhatThePoolsCannotHold();
        game::navigate(*screen_, game::Destination::PLAY);
        session_->frame();
        session_->press("startButton");
        while (screen_->run().gameState != game::GameState::FLYING) {
            session_->frame();
        }
        game::RunState& run = screen_->run();
        run.obstacleGapCount = -1e12;
        run.touchX = 150;
        run.touchY = 250;
        for (int i = 0; i < 120; ++i) {
            session_->frame();
        }
        run.playerSpeed = 650;
        run.elapsed = 1.0 / 60;
        // Warm up: every obstacle has shown every type and the pools have grown to their limits.
        for (int i = 0; i < 2000; ++i) {
            topUp();
            screen_->onGameTick(event_);
        }
    }

    void refuseWhatThePoolsCannotHold() {
        const auto most = [](const auto& pool) {
            return static_cast<std::size_t>(pool.maxSize());
        };
        const std::size_t items = most(screen_->items().itemsPool());
        const std::size_t obstacles = most(screen_->obstacles().obstaclesPool());
        const std::size_t eat = most(screen_->particles().eatParticlesPool());
        const std::size_t wind = most(screen_->particles().windParticlesPool());
        if (load.items > items || load.obstacles > obstacles || load.eat() > eat || load.wind() > wind) {
            std::fprintf(
                stderr,
                "run_tick: a run's pools hold at most %zu items, %zu obstacles and %zu particles (%zu eat, "
                "%zu wind); %zu items, %zu obstacles and %zu particles can never be in play at once\n",
                items, obstacles, eat + wind, eat, wind, load.items, load.obstacles, load.particles);
            std::exit(2);
        }
    }

    // Back to the full load, away from the hero so that nothing is collected or hit.
    void topUp() {
        game::FoodItemSteps& items = screen_->items();
        for (std::size_t i = 0; i < items.itemsToAnimate().size();) {
            game::Item* item = items.itemsToAnimate()[i];
            if (item->x() < 650) {
                items.disposeItemTemporarily(i, item);
            } else {
                ++i;
            }
        }
        while (items.itemsToAnimate().size() < load.items) {
            game::Item* item = items.placeItem(1 + static_cast<int>(next_ % 7), 100 + next_ * 37 % 290);
            if (item == nullptr) {
                break;
            }
            item->setX(700 + next_ * 53 % 1200);
            ++next_;
        }
        game::ObstacleSteps& obstacles = screen_->obstacles();
        for (std::size_t i = 0; i < obstacles.obstaclesToAnimate().size();) {
            game::Obstacle* obstacle = obstacles.obstaclesToAnimate()[i];
            if (obstacle->x() < 400) {
                obstacles.disposeObstacleTemporarily(i, obstacle);
            } else {
                ++i;
            }
        }
        while (obstacles.obstaclesToAnimate().size() < load.obstacles) {
            // Half wait beyond the edge, half cross.
            game::Obstacle* obstacle =
                obstacles.createObstacle(1 + static_cast<int>(next_ % 4), next_ % 2 * 1500);
            if (obstacle == nullptr) {
                break;
            }
            obstacle->setX(900 + next_ * 71 % 700);
            ++next_;
        }
        game::ParticleSteps& particles = screen_->particles();
        // A pool that hands out nothing more ends the topping up rather than wait for it.
        while (particles.eatParticlesToAnimate().size() < load.eat()) {
            const std::size_t had = particles.eatParticlesToAnimate().size();
            particles.createEatParticle(*screen_->items().itemsToAnimate().front(), 1);
            if (particles.eatParticlesToAnimate().size() == had) {
                break;
            }
        }
        while (particles.windParticlesToAnimate().size() < load.wind()) {
            const std::size_t had = particles.windParticlesToAnimate().size();
            particles.createWindForce();
            if (particles.windParticlesToAnimate().size() == had) {
                break;
            }
        }
        game::RunState& run = screen_->run();
        run.playerSpeed = 650;
        run.hitObstacle = 0;
        run.elapsed = 1.0 / 60;
    }

    void tick() { screen_->onGameTick(event_); }

    [[nodiscard]] std::size_t inPlay() const {
        return screen_->items().itemsToAnimate().size() + screen_->obstacles().obstaclesToAnimate().size() +
               screen_->particles().eatParticlesToAnimate().size() +
               screen_->particles().windParticlesToAnimate().size();
    }

private:
    bench::BenchGame game_;
    app::Session* session_;
    game::InGame* screen_ = nullptr;
    engine::EnterFrameEvent event_{1.0 / 60};
    unsigned next_ = 0;
};

// One game at a time: the game's services and asset caches are process-wide (and main ends it before they
// go).
std::unique_ptr<HeavyRun> heavyRun;
std::unique_ptr<bench::BenchGame> autopilotRun;

void BM_HeavyTick(benchmark::State& state) {
    autopilotRun.reset();
    if (!heavyRun) {
        heavyRun = std::make_unique<HeavyRun>();
    }
    HeavyRun& run = *heavyRun;
    std::size_t allocations = 0;
    std::size_t ticks = 0;
    std::size_t objects = 0;
    for (auto _ : state) {
        run.topUp();
        objects += run.inPlay();
        runtest::AllocationCounter counter;
        const auto start = std::chrono::steady_clock::now();
        run.tick();
        const auto end = std::chrono::steady_clock::now();
        allocations += counter.count();
        ++ticks;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["allocs_per_tick"] = benchmark::Counter(static_cast<double>(allocations) / ticks);
    state.counters["objects_in_play"] = benchmark::Counter(static_cast<double>(objects) / ticks);
    state.counters["items"] = static_cast<double>(load.items);
    state.counters["obstacles"] = static_cast<double>(load.obstacles);
    state.counters["particles"] = static_cast<double>(load.particles);
}

BENCHMARK(BM_HeavyTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The load the autopilot meets: it plays run after run through the player's input while each of its flying
// frames is timed whole (event pump, juggler, every ENTER_FRAME listener of the run, network poll; headless,
// so nothing is drawn). The bot's own step is outside the measured time and the allocation count, and so is a
// run's last frame, which ends the flight (the game over writes the run and sends its report).
void BM_TypicalTick(benchmark::State& state) {
    heavyRun.reset();
    if (!autopilotRun) {
        autopilotRun = std::make_unique<bench::BenchGame>(960, 540, 5);
        // Warm: ten whole runs, so that every pool has grown to what a run asks of it.
        while (autopilotRun->autopilot().log().runs().size() < 10) {
            autopilotRun->step();
        }
    }
    bench::BenchGame& game = *autopilotRun;
    std::size_t allocations = 0;
    std::size_t ticks = 0;
    std::size_t objects = 0;
    for (auto _ : state) {
        for (;;) {
            if (!game.flying()) {
                game.flyFor(60);
            }
            game.autopilot().step();
            game::InGame& screen = game.screen();
            const std::size_t inPlay = screen.items().itemsToAnimate().size() +
                                       screen.obstacles().obstaclesToAnimate().size() +
                                       screen.particles().eatParticlesToAnimate().size() +
                                       screen.particles().windParticlesToAnimate().size();
            runtest::AllocationCounter counter;
            const auto start = std::chrono::steady_clock::now();
            game.session().frame();
            const auto end = std::chrono::steady_clock::now();
            const std::size_t allocated = counter.count();
            if (game.flying()) {
                allocations += allocated;
                objects += inPlay;
                ++ticks;
                state.SetIterationTime(std::chrono::duration<double>(end - start).count());
                break;
            }
        }
    }
    state.counters["allocs_per_tick"] = benchmark::Counter(static_cast<double>(allocations) / ticks);
    state.counters["objects_in_play"] = benchmark::Counter(static_cast<double>(objects) / ticks);
    state.counters["item_pool"] = game.screen().items().itemsPool().size();
    state.counters["runs"] = static_cast<double>(game.autopilot().log().runs().size());
}

BENCHMARK(BM_TypicalTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (!takeLoadOptions(argc, argv)) {
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    heavyRun.reset();
    autopilotRun.reset();
    return 0;
}
