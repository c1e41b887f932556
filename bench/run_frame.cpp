// The run screen drawn through the display tree, against the very same SDL_Renderer calls sent by a bare
// loop. The program is linked with --wrap on SDL's drawing calls: for one frame the wrappers record what the
// tree sends (texture, source and destination, angle, flip, colour and alpha, blend mode), and the bare loop
// replays exactly that list (the clear included: the tree clears only what its first copies leave uncovered).
// Both run alternately in the same process on the same frozen scene; the ratio counter is the median of the
// per-iteration ratios.

#include "bench/support/BenchGame.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

extern "C" {
int __real_SDL_RenderCopyF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                             const SDL_FPoint*, SDL_RendererFlip);
int __real_SDL_RenderClear(SDL_Renderer*);
int __real_SDL_RenderFillRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_RenderFillRectF(SDL_Renderer*, const SDL_FRect*);
int __real_SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
}

namespace {

struct TextureState {
    SDL_Texture* texture = nullptr;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;

    static TextureState of(SDL_Texture* texture) {
        TextureState s;
        s.texture = texture;
        if (texture != nullptr) {
            SDL_GetTextureColorMod(texture, &s.r, &s.g, &s.b);
            SDL_GetTextureAlphaMod(texture, &s.a);
            SDL_GetTextureBlendMode(texture, &s.blend);
        }
        return s;
    }
    void apply() const {
        if (texture != nullptr) {
            SDL_SetTextureColorMod(texture, r, g, b);
            SDL_SetTextureAlphaMod(texture, a);
            SDL_SetTextureBlendMode(texture, blend);
        }
    }
};

struct Copy {
    TextureState state;
    bool hasSource = false;
    SDL_Rect source{};
    SDL_FRect dest{};
    bool ex = false;
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
};

struct Fill {
    SDL_FRect rect{};
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
};

struct Geometry {
    TextureState state;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
};

struct Clear {
    Uint8 r = 0, g = 0, b = 0, a = 0;
};

using Call = std::variant<Copy, Fill, Geometry, Clear>;

bool recording = false;
std::vector<Call> recorded;

Fill fillOf(SDL_Renderer* renderer, const SDL_FRect& rect) {
    Fill f;
    f.rect = rect;
    SDL_GetRenderDrawColor(renderer, &f.r, &f.g, &f.b, &f.a);
    SDL_GetRenderDrawBlendMode(renderer, &f.blend);
    return f;
}

} // namespace

extern "C" {

int __wrap_SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                           const SDL_FRect* dst) {
    if (recording) {
        recorded.emplace_back(Copy{TextureState::of(texture), src != nullptr, src ? *src : SDL_Rect{}, *dst});
    }
    return __real_SDL_RenderCopyF(renderer, texture, src, dst);
}

int __wrap_SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                             const SDL_FRect* dst, double angle, const SDL_FPoint* center,
                             SDL_RendererFlip flip) {
    if (recording) {
        recorded.emplace_back(Copy{TextureState::of(texture), src != nullptr, src ? *src : SDL_Rect{}, *dst,
                                   true, angle, flip});
        if (center != nullptr) {
            std::abort(); // the tree always turns about the centre; the replay assumes it
        }
    }
    return __real_SDL_RenderCopyExF(renderer, texture, src, dst, angle, center, flip);
}

int __wrap_SDL_RenderClear(SDL_Renderer* renderer) {
    if (recording) {
        Clear c;
        SDL_GetRenderDrawColor(renderer, &c.r, &c.g, &c.b, &c.a);
        recorded.emplace_back(c);
    }
    return __real_SDL_RenderClear(renderer);
}

int __wrap_SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    if (recording) {
        recorded.emplace_back(
            fillOf(renderer, SDL_FRect{static_cast<float>(rect->x), static_cast<float>(rect->y),
                                       static_cast<float>(rect->w), static_cast<float>(rect->h)}));
    }
    return __real_SDL_RenderFillRect(renderer, rect);
}

int __wrap_SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
    if (recording) {
        recorded.emplace_back(fillOf(renderer, *rect));
    }
    return __real_SDL_RenderFillRectF(renderer, rect);
}

int __wrap_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                              int numVertices, const int* indices, int numIndices) {
    if (recording) {
        Geometry g{TextureState::of(texture), {vertices, vertices + numVertices}, {}, SDL_BLENDMODE_NONE};
        if (indices != nullptr) {
            g.indices.assign(indices, indices + numIndices);
        }
        SDL_GetRenderDrawBlendMode(renderer, &g.drawBlend);
        recorded.emplace_back(std::move(g));
    }
    return __real_SDL_RenderGeometry(renderer, texture, vertices, numVertices, indices, numIndices);
}
}

namespace {

using Clock = std::chrono::steady_clock;

void replay(SDL_Renderer* renderer, const std::vector<Call>& calls) {
    for (const Call& call : calls) {
        if (const auto* c = std::get_if<Copy>(&call)) {
            c->state.apply();
            const SDL_Rect* src = c->hasSource ? &c->source : nullptr;
            if (c->ex) {
                __real_SDL_RenderCopyExF(renderer, c->state.texture, src, &c->dest, c->angle, nullptr,
                                         c->flip);
            } else {
                __real_SDL_RenderCopyF(renderer, c->state.texture, src, &c->dest);
            }
        } else if (const auto* k = std::get_if<Clear>(&call)) {
            SDL_SetRenderDrawColor(renderer, k->r, k->g, k->b, k->a);
            __real_SDL_RenderClear(renderer);
        } else if (const auto* f = std::get_if<Fill>(&call)) {
            SDL_SetRenderDrawBlendMode(renderer, f->blend);
            SDL_SetRenderDrawColor(renderer, f->r, f->g, f->b, f->a);
            __real_SDL_RenderFillRectF(renderer, &f->rect);
        } else if (const auto* g = std::get_if<Geometry>(&call)) {
            g->state.apply();
            SDL_SetRenderDrawBlendMode(renderer, g->drawBlend);
            __real_SDL_RenderGeometry(
                renderer, g->state.texture, g->vertices.data(), static_cast<int>(g->vertices.size()),
                g->indices.empty() ? nullptr : g->indices.data(), static_cast<int>(g->indices.size()));
        }
    }
    SDL_RenderPresent(renderer);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// A run the autopilot has flown for ten seconds, frozen there. One game at a time: the game's services and
// asset caches are process-wide (and main ends it before they go).
std::unique_ptr<bench::BenchGame> frozenGame;
std::tuple<int, int, bool> gameKey;

bench::BenchGame& scene(int width, int height, bool stretchEveryFrame) {
    if (!frozenGame || gameKey != std::tuple{width, height, stretchEveryFrame}) {
        frozenGame.reset();
        frozenGame = std::make_unique<bench::BenchGame>(width, height, 11, stretchEveryFrame);
        // In flight the hero turns from frame to frame: the frame held here must not be drawn from copies
        // made because it stands still.
        frozenGame->session().renderer()->setStillCopies(false);
        // The replay sends the recorded calls again: a texture that one frame turns several pictures into
        // would hold only the last.
        frozenGame->session().renderer()->setOwnTurns(false);
        gameKey = {width, height, stretchEveryFrame};
        frozenGame->flyFor(600);
    }
    return *frozenGame;
}

void runScreenFrame(benchmark::State& state, bool stretchEveryFrame) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    app::Session& session = scene(width, height, stretchEveryFrame).session();
    SDL_Renderer* renderer = session.renderer()->sdl();

    recorded.clear();
    recording = true;
    session.renderNow();
    recording = false;
    SDL_RenderPresent(renderer);

    // The replay is only a fair limit if it draws the very same picture.
    session.renderNow();
    const auto treePixels = session.renderer()->readPixels();
    replay(renderer, recorded);
    const auto barePixels = session.renderer()->readPixels();
    const bool samePicture = treePixels && barePixels &&
                             std::memcmp(treePixels->pixels, barePixels->pixels,
                                         static_cast<std::size_t>(treePixels->pitch) * treePixels->h) == 0;

    const auto tree = [&] {
        session.renderNow();
        SDL_RenderPresent(renderer);
    };
    const auto bare = [&] {
        replay(renderer, recorded);
    };
    std::vector<double> treeMs;
    std::vector<double> bareMs;
    std::vector<double> ratios;
    bool treeFirst = true;
    for (auto _ : state) {
        double t = 0;
        double b = 0;
        for (int pass = 0; pass < 2; ++pass) {
            const bool doTree = (pass == 0) == treeFirst;
            const auto start = Clock::now();
            doTree ? tree() : bare();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            (doTree ? t : b) = ms;
        }
        treeFirst = !treeFirst;
        treeMs.push_back(t);
        bareMs.push_back(b);
        ratios.push_back(t / b);
        state.SetIterationTime(t / 1000.0);
    }
    std::size_t copies = 0;
    std::size_t rotated = 0;
    std::size_t stretched = 0;
    for (const Call& call : recorded) {
        if (const auto* c = std::get_if<Copy>(&call)) {
            ++copies;
            rotated += c->ex ? 1 : 0;
            // Drawn at other than its pixels' size (an upright copy by more than a pixel each way).
            const bool resized = std::abs(c->dest.w - static_cast<float>(c->source.w)) > 1.0F ||
                                 std::abs(c->dest.h - static_cast<float>(c->source.h)) > 1.0F;
            stretched += !c->ex && c->hasSource && resized ? 1 : 0;
        }
    }
    state.counters["tree_ms"] = median(treeMs);
    state.counters["bare_ms"] = median(bareMs);
    state.counters["ratio"] = median(ratios);
    state.counters["same_picture"] = samePicture ? 1 : 0;
    state.counters["calls"] = static_cast<double>(recorded.size());
    state.counters["copies"] = static_cast<double>(copies);
    state.counters["rotated"] = static_cast<double>(rotated);
    state.counters["stretched"] = static_cast<double>(stretched);
}

void BM_RunScreenFrame(benchmark::State& state) {
    runScreenFrame(state, false);
}

// The same scene drawn the old way: the sky and the full-screen pictures stretched from their files by
// every frame instead of made once at their drawn size.
void BM_RunScreenFrameStretchedSky(benchmark::State& state) {
    runScreenFrame(state, true);
}

// Every screen size the game is made for.
BENCHMARK(BM_RunScreenFrame)
    ->Args({800, 480})
    ->Args({854, 480})
    ->Args({960, 540})
    ->Args({1024, 768})
    ->Args({1280, 720})
    ->Args({1280, 800})
    ->Args({1920, 1080})
    ->Args({2340, 1080})
    ->Args({2560, 1440})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK(BM_RunScreenFrameStretchedSky)
    ->Args({1920, 1080})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    frozenGame.reset();
    return 0;
}
