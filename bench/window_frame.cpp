// A windowed frame of the software fallback: the game in a real window (run it under an X server, e.g.
// xvfb-run) with SDL's software renderer, drawing and presenting the preloader's screen. SDL shows a software
// renderer's framebuffer through an OpenGL texture unless SDL_HINT_FRAMEBUFFER_ACCELERATION is 0, which the
// game sets; the "accelerated" runs put SDL's default back through the environment, which wins over the
// game's hint. Both run in the same process, one after the other, at each size.

#include "app/Session.h"
#include "engine/Renderer.h"
#include "game/Game.h"
#include "game/screens/Preloader.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spdlog/spdlog.h>

namespace {

void BM_WindowFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool accelerated = state.range(2) != 0;
    if (accelerated) {
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);
    } else {
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    }
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // Mesa would hold each OpenGL present to the display's refresh: what is measured is the work, not the
    // wait.
    setenv("vblank_mode", "0", 1);
    setenv("SDL_RENDER_VSYNC", "0", 1);
    spdlog::set_level(spdlog::level::warn);
    char pattern[] = "/tmp/brackwell-bench-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    app::Options options;
    options.dataDir = dir.string();
    options.width = width;
    options.height = height;
    options.seed = 3;
    {
        app::Session session(options);
        if (!session.start()) {
            state.SkipWithError(("the game does not start in a window: " + session.error()).c_str());
            return;
        }
        int windowW = 0;
        int windowH = 0;
        SDL_GetRendererOutputSize(session.renderer()->sdl(), &windowW, &windowH);
        // The preloader's first frames: its full-screen background and its star.
        for (int i = 0;
             i < 600 && !(session.game() != nullptr && session.game()->screenPreloader() != nullptr &&
                          session.game()->screenPreloader()->visible());
             ++i) {
            session.frame();
        }
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            session.renderNow();
            SDL_RenderPresent(session.renderer()->sdl());
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.counters["window_pixels"] = static_cast<double>(windowW) * windowH;
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_WindowFrame)
    ->ArgNames({"w", "h", "accelerated"})
    ->ArgsProduct({{960}, {540}, {1, 0}})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->Args({2560, 1440, 1})
    ->Args({2560, 1440, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
