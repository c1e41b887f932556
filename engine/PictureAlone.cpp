/*
 * Draws one texture region by itself onto a cleared target and can read the result back into
 * memory. The texture's colour, alpha and blend settings are saved first and put back afterwards,
 * and the previous render target returns once the switch has succeeded.
 */
#include "engine/PictureAlone.h"

#include <SDL.h>

namespace engine {

bool drawPictureAlone(SDL_Renderer* renderer, SDL_Texture* into, SDL_Texture* texture, const SDL_Rect& src,
                      const SDL_FRect& to, double angle, SDL_RendererFlip flip, void* pixels,
                      const SDL_Rect* read, int pitch) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    Uint8 r = 255;
    Uint8 g = 255;
    Uint8 b = 255;
    Uint8 a = 255;
    // These starting values are what gets restored if a query below fails.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &mode);
    bool made = SDL_SetRenderTarget(renderer, into) == 0;
    if (made) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        // With blending off, the source pixels replace the target's, alpha included.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        made = (angle != 0.0 || flip != SDL_FLIP_NONE
                    ? SDL_RenderCopyExF(renderer, texture, &src, &to, angle, nullptr, flip)
                    : SDL_RenderCopyF(renderer, texture, &src, &to)) == 0;
        // Reading must come before the target is switched back, since SDL reads from the current
        // one.
        if (made && pixels != nullptr) {
            made = SDL_RenderReadPixels(renderer, read, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
        }
        SDL_SetRenderTarget(renderer, target);
    }
    // Runs even when the target could not be set.
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, mode);
    return made;
}

} // namespace engine
