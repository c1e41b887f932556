#pragma once

#include <SDL_rect.h>
#include <SDL_render.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/StillCopies.h"

namespace engine {

// Pictures that the software renderer draws turned, turned by our own loop instead of SDL's. SDL turns a
// picture by making new surfaces for every draw (a copy at its drawn size, then a turned one) and smoothing
// every pixel of the turned box in a general loop, then blends that: about fifteen times the cost of
// blending the picture upright. Here the picture's upright pixels at their drawn size are made once, by SDL
// itself (as it scales a picture before it turns it), and kept; each draw samples them as SDL does (each
// pixel the bilinear mix of the four nearest, nothing where that reaches past the picture's edge) into one
// streaming texture, only over the share of the turned box that lies on the target, and that is blended as
// any copy. The samples are SDL's own, in its fixed point: the frame is the very one SDL's turned copy
// gives. Pictures of nearest-pixel scaling and quarter turns are left to SDL.
//
// The upright copies are bounded (count and pixels; the least recently drawn go first) and the streaming
// texture grows to the largest turned box yet drawn: once the pictures that turn have been drawn, a frame
// allocates nothing.
class TurnedPictures {
public:
    // A region of a texture drawn to a destination in window pixels, turned by `angle` degrees clockwise
    // about the destination's centre and flipped, as SDL_RenderCopyExF takes it: the same as a still copy's.
    using Draw = StillCopies::Draw;
    // What to copy instead: `src` of `texture` (the picture's own pixels, colour and alpha; the caller sets
    // the blend mode and the modulation as for the picture) unscaled at `at`. A null texture when the draw
    // is to be made by SDL.
    struct Placed {
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        SDL_Rect at{};
    };

    explicit TurnedPictures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TurnedPictures();
    TurnedPictures(const TurnedPictures&) = delete;
    TurnedPictures& operator=(const TurnedPictures&) = delete;

    // The draw turned into the streaming texture, as much of it as lies within `target` (the render
    // target's pixels). An empty `at` when nothing of it shows.
    Placed turn(const Draw& draw, const SDL_Rect& target);
    // The upright copies of a texture about to go, or all of them and the streaming texture (the device was
    // reset).
    void forget(const SDL_Texture* texture);
    void clear();

    // The upright copies kept, for tests.
    [[nodiscard]] std::size_t uprightCount() const;

private:
    struct Upright {
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
        std::uint64_t used = 0;
    };
    Upright* upright(const Draw& draw, int width, int height);
    bool make(const Draw& draw, Upright& copy);
    void drop(Upright& copy);
    bool scratchFor(int width, int height);

    static constexpr std::size_t MAX_UPRIGHT = 48;
    static constexpr long long MAX_PIXELS = 4LL * 1024 * 1024;

    SDL_Renderer* renderer_;
    std::array<Upright, MAX_UPRIGHT> uprights_{};
    long long pixels_ = 0;
    std::uint64_t draws_ = 0;
    // Where turned pictures are drawn, and where upright copies are made.
    SDL_Texture* scratch_ = nullptr;
    int scratchW_ = 0;
    int scratchH_ = 0;
    SDL_Texture* maker_ = nullptr;
    int makerW_ = 0;
    int makerH_ = 0;
};

} // namespace engine
