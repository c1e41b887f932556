#pragma once

#include <SDL_rect.h>
#include <SDL_render.h>

namespace engine {

// Draws a region of `texture` by SDL itself into the target texture `into`, cleared first, at `to`, turned
// by `angle` degrees about the centre of `to` and flipped (a plain copy when neither), with the picture's
// own colour and alpha replacing the clear pixels: what the copies made from pictures hold. With `pixels`,
// `read` of `into` is then read into them as 0xAARRGGBB, `pitch` bytes a row. The picture's modulation and
// blend mode and the render target are left as they were. False when SDL failed.
bool drawPictureAlone(SDL_Renderer* renderer, SDL_Texture* into, SDL_Texture* texture, const SDL_Rect& src,
                      const SDL_FRect& to, double angle, SDL_RendererFlip flip, void* pixels = nullptr,
                      const SDL_Rect* read = nullptr, int pitch = 0);

} // namespace engine
