#pragma once

#include <SDL_rect.h>
#include <SDL_render.h>
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// Pictures that the software renderer draws turned or stretched the same way frame after frame (the hero
// lying turned under the game over, a character shown at another size than its atlas holds it) are made
// once into a texture of their own, by the renderer itself, and then only blended: SDL turns a picture by
// smoothing every pixel into new memory for every draw, about fifteen times the cost of blending it. A
// draw is made into a copy only the second frame in a row that it is asked for the same way, so that a
// picture turning from frame to frame (the hero in flight) costs nothing more than before and allocates
// nothing.
class StillCopies {
public:
    // How a picture is drawn: a region of a texture, to a destination in window pixels, turned by `angle`
    // degrees about the destination's centre (0 for a stretched copy) and flipped.
    struct Draw {
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0.0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
    };
    // Where a copy lands: its texture, drawn unscaled at `at`.
    struct Placed {
        SDL_Texture* texture = nullptr;
        SDL_Rect at{};
    };

    explicit StillCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~StillCopies();
    StillCopies(const StillCopies&) = delete;
    StillCopies& operator=(const StillCopies&) = delete;

    // The copy to draw instead, made now if the same draw was asked for in the previous frame; a null
    // texture when the draw is to be made the usual way. The copy holds the picture's own pixels: the
    // caller sets its blend mode and colour and alpha modulation as for the picture.
    Placed find(const Draw& draw);
    void endFrame();
    // Copies of a texture about to go, or all of them (the device was reset).
    void forget(const SDL_Texture* texture);
    void clear();

private:
    struct Key {
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        float width = 0.0F;
        float height = 0.0F;
        double angle = 0.0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        bool operator==(const Key& other) const;
    };
    struct Copy {
        Key key;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        // Where the draw's destination (cut down to whole pixels) lies within the copy.
        int offsetX = 0;
        int offsetY = 0;
        std::uint64_t lastFrame = 0;
    };
    static Key keyOf(const Draw& draw);
    bool make(const Draw& draw, Copy& copy);
    void drop(Copy& copy);

    // Sixteen copies of up to four million pixels in all: a few still pictures at 2560x1440.
    static constexpr std::size_t MAX_COPIES = 16;
    static constexpr long long MAX_PIXELS = 4LL * 1024 * 1024;
    static constexpr std::size_t MAX_ASKED = 32;

    SDL_Renderer* renderer_;
    std::array<Copy, MAX_COPIES> copies_{};
    long long pixels_ = 0;
    // The draws asked for in the previous frame and in this one, that have no copy.
    std::array<Key, MAX_ASKED> askedBefore_{};
    std::size_t askedBeforeCount_ = 0;
    std::array<Key, MAX_ASKED> asked_{};
    std::size_t askedCount_ = 0;
    std::uint64_t frame_ = 1;
};

} // namespace engine
