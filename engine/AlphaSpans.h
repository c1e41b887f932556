#pragma once

#include <vector>

struct SDL_Surface;

namespace engine {

// The rectangles of a picture that show something, in its pixels, each either wholly opaque or not. Copying
// the opaque ones and blending the rest leaves the same pixels as blending the whole picture, at a fraction
// of the cost where most of it is open sky or solid ground.
struct AlphaSpan {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool opaque = false;
    // Where a partly transparent span lies among its picture's packed spans (see Texture::blendedSpans).
    int packedX = 0;
    int packedY = 0;
};

// Blocks of BLOCK x BLOCK pixels are sorted into empty, opaque and partly transparent; blocks of a kind side
// by side in a row of blocks make one span, and a span that continues one of the row above with the same
// columns grows down into it. Opaque spans come first. The surface must be 32-bit with an alpha channel.
std::vector<AlphaSpan> alphaSpans(const SDL_Surface* surface);

} // namespace engine
