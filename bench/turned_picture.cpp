// One picture the size of the hero at 2560x1440 (320 x 256, a soft-edged opaque middle) drawn turned on a
// 2560x1440 screen of SDL's software renderer, a different angle every draw (as in flight), by our own
// turning and by SDL's, alternately in the same process. Counters: the time of a draw per pixel of its
// turned box, and per pixel of the picture blended upright, for scale.

#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/Texture.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int W = 320;
constexpr int H = 256;

// The SDL window and renderer with the engine objects built on them. The raw pointers are owned
// too, and are released by hand in the destructor.
struct Screen {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Texture> picture;
    std::unique_ptr<engine::Stage> stage;
    engine::Image* image = nullptr;

    Screen() {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        // SDL reads this hint when a texture is created, so it has to be set before the picture is
        // made.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
            (window = SDL_CreateWindow("turned", 0, 0, 2560, 1440, SDL_WINDOW_HIDDEN)) == nullptr ||
            (sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) == nullptr) {
            std::abort();
        }
        renderer = std::make_unique<engine::Renderer>(sdl);
        renderer->setStillCopies(false);
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(W) * H);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const double dx = (x - W / 2.0) / (W / 2.0);
                const double dy = (y - H / 2.0) / (H / 2.0);
                const double r = std::sqrt(dx * dx + dy * dy);
                // Full strength up to three quarters of the way from the middle to the edge, then
                // a straight fade: r = 0.75 gives 255, r = 0.875 gives 127 and r = 1 gives 0.
                const auto alpha = static_cast<std::uint32_t>(std::clamp((1.0 - r) * 4.0, 0.0, 1.0) * 255.0);
                argb[static_cast<std::size_t>(y) * W + x] = alpha << 24 |
                                                            static_cast<std::uint32_t>(x) << 16 |
                                                            static_cast<std::uint32_t>(y) << 8 | 0x40U;
            }
        }
        picture = engine::Texture::fromPixels(*renderer, W, H, argb.data());
        stage = std::make_unique<engine::Stage>(2560, 1440);
        image = stage->addChild(std::make_unique<engine::Image>(picture.get()));
        image->setPosition(1000, 600);
    }
    ~Screen() {
        // The stage's image points at the picture, and the picture belongs to the renderer, so
        // they go in that order, all before the SDL renderer underneath them.
        stage.reset();
        picture.reset();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Kept between calls, because the library may run the benchmark function several times while it
// settles the number of iterations.
std::unique_ptr<Screen> screen;

double drawMs(double degrees) {
    screen->image->setRotation(degrees * std::numbers::pi / 180.0);
    const auto start = std::chrono::steady_clock::now();
    screen->renderer->render(*screen->stage);
    // SDL may queue draw commands; without the flush the clock could stop before the pixels are
    // drawn.
    SDL_RenderFlush(screen->sdl);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The list must hold at least one value.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_TurnedPicture(benchmark::State& state) {
    if (!screen) {
        screen = std::make_unique<Screen>();
    }
    std::vector<double> own;
    std::vector<double> sdls;
    std::vector<double> upright;
    std::vector<double> clear;
    double degrees = 3.0;
    for (auto _ : state) {
        // The angle climbs from 3.37 to 29.27 in steps of 0.37, then starts again at 3.
        degrees = degrees > 29.0 ? 3.0 : degrees + 0.37;
        screen->renderer->setOwnTurns(true);
        own.push_back(drawMs(degrees));
        screen->renderer->setOwnTurns(false);
        sdls.push_back(drawMs(degrees));
        upright.push_back(drawMs(0.0));
        // With the picture hidden, the same call costs just the clearing and the overhead of a
        // frame, which is taken off the other three times below.
        screen->image->setVisible(false);
        clear.push_back(drawMs(0.0));
        screen->image->setVisible(true);
        // The library's own time is that of our turning alone; the other draws show up just in the
        // counters.
        state.SetIterationTime(own.back() / 1000.0);
    }
    // The turned box at the middle of the angles drawn, 16 degrees.
    const double a = 16.0 * std::numbers::pi / 180.0;
    // Width times height of the upright box around the turned picture: about 378 x 334, or some
    // 126,400 pixels, against 81,920 in the picture itself.
    const double box = (W * std::cos(a) + H * std::sin(a)) * (W * std::sin(a) + H * std::cos(a));
    const double empty = median(clear);
    // 1e6 turns milliseconds into nanoseconds: a draw 0.1264 ms dearer than an empty frame comes
    // to about 1 ns per pixel.
    state.counters["own_ns_per_px"] = (median(own) - empty) * 1e6 / box;
    state.counters["sdl_ns_per_px"] = (median(sdls) - empty) * 1e6 / box;
    state.counters["upright_ns_per_px"] = (median(upright) - empty) * 1e6 / (W * H);
}

BENCHMARK(BM_TurnedPicture)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Taken down here, so that SDL is shut down before main returns and not during the destruction
    // of globals.
    screen.reset();
    return 0;
}
