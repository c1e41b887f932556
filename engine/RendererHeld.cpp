// Held frames: the survey hashes every draw, and a frame whose draws up to its last veil (or, before any
// veil, its last large picture blended upright) are those of the frame before is drawn from the picture those
// draws left, read back once.
#include "engine/Renderer.h"

#include <SDL.h>

namespace engine {

void Renderer::hashDraw(const void* data, std::size_t size) {
    // FNV-1a.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash_ = (hash_ ^ bytes[i]) * 1099511628211ULL;
    }
}

void Renderer::hashState() {
    const Matrix& m = matrix();
    const double values[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    hashDraw(values, sizeof values);
    hashValue(blendMode());
}

void Renderer::captureHeld() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!heldPixels_ || heldPixels_->w != w || heldPixels_->h != h) {
        heldPixels_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
        if (heldTexture_ != nullptr) {
            SDL_DestroyTexture(heldTexture_);
        }
        heldTexture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    }
    if (!heldPixels_ || heldTexture_ == nullptr ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, heldPixels_->pixels,
                             heldPixels_->pitch) != 0 ||
        SDL_UpdateTexture(heldTexture_, nullptr, heldPixels_->pixels, heldPixels_->pitch) != 0) {
        heldValid_ = false;
        return;
    }
    SDL_SetTextureBlendMode(heldTexture_, SDL_BLENDMODE_NONE);
    heldValid_ = true;
    heldHash_ = prefixHash_;
    heldDraw_ = prefixDraw_;
}

void Renderer::dropHeld() {
    heldValid_ = false;
    lastPrefixDraw_ = -1;
    held_ = Held::NONE;
}

void Renderer::surveyLayer(const SDL_FRect& dst, bool replaces) {
    // A large picture blended over what is drawn before it (a glow over the backdrop) is worth a held
    // frame as a veil is, until the first veil.
    constexpr float LAYER_PIXELS = 512.0F * 512.0F;
    if (!replaces && surveyedVeilCount_ == 0 && blendMode() == BlendMode::NORMAL &&
        dst.w * dst.h >= LAYER_PIXELS) {
        prefixHash_ = hash_;
        prefixDraw_ = currentDraw_;
    }
}

Renderer::HeldCapture::HeldCapture(Renderer& renderer)
    : renderer_(renderer), on_(!renderer.surveying_ && renderer.held_ == Held::CAPTURE &&
                               renderer.currentDraw_ == renderer.prefixDraw_) {}

Renderer::HeldCapture::~HeldCapture() {
    if (on_) {
        // What the draws so far left on the screen, the clear included.
        renderer_.settleClear();
        renderer_.captureHeld();
    }
}

} // namespace engine
