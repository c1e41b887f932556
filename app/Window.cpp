#include "app/Window.h"

#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace app {

Window::Window(int deviceWidth, int deviceHeight) : deviceWidth_(deviceWidth), deviceHeight_(deviceHeight) {}

Window::~Window() {
    renderer_.reset();
    if (sdlRenderer_ != nullptr) {
        SDL_DestroyRenderer(sdlRenderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

bool Window::displaySize(int& width, int& height) {
    SDL_DisplayMode display{};
    if (SDL_GetDesktopDisplayMode(0, &display) != 0 || display.w <= 0 || display.h <= 0) {
        return false;
    }
    width = display.w;
    height = display.h;
    return true;
}

std::string Window::open(bool headless, bool fullscreen, double pixelRatio) {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (headless) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
        if (fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
    }
    int windowW = deviceWidth_;
    int windowH = deviceHeight_;
    if (headless) {
        // The dummy driver has no high-DPI output: a window of that many more pixels stands in for one.
        windowW = static_cast<int>(std::lround(deviceWidth_ * pixelRatio));
        windowH = static_cast<int>(std::lround(deviceHeight_ * pixelRatio));
    }
    SDL_Rect usable;
    if (!headless && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // A device larger than the desktop opens scaled down; the game still lays out for the device size.
        const double fit = std::min({1.0, usable.w * 0.95 / windowW, usable.h * 0.95 / windowH});
        windowW = static_cast<int>(windowW * fit);
        windowH = static_cast<int>(windowH * fit);
    }
    window_ = SDL_CreateWindow("Captain Brackwell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW,
                               windowH, flags);
    if (window_ == nullptr) {
        return std::string("no display: cannot open a window: ") + SDL_GetError();
    }
    // SDL's software renderer draws into the window's framebuffer, which SDL by default shows through an
    // OpenGL texture; a plain framebuffer is far cheaper. It is made with the renderer, so the hint goes
    // first (normal priority: SDL_FRAMEBUFFER_ACCELERATION in the environment still wins).
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver != nullptr && SDL_strcasecmp(driver, "software") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!headless) {
        SDL_SetWindowMinimumSize(window_, 320, 180);
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (sdlRenderer_ == nullptr) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (sdlRenderer_ == nullptr) {
        return std::string("no display: cannot create a renderer: ") + SDL_GetError();
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        spdlog::debug("window: software renderer, framebuffer acceleration {}",
                      SDL_GetHintBoolean(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_TRUE) ? "on" : "off");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    renderer_ = std::make_unique<engine::Renderer>(sdlRenderer_);
    // A headless launch draws its first frame and then only what a screenshot asks for: a picture's pixels
    // are decoded when it is first drawn, where a window draws nearly all of them at once.
    renderer_->setPixelsWhenDrawn(headless);
    updateLetterbox();
    return {};
}

void Window::present() {
    SDL_RenderPresent(sdlRenderer_);
}

void Window::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updateLetterbox();
}

void Window::updateLetterbox() {
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &outW, &outH);
    letterboxScale_ =
        std::min(static_cast<double>(outW) / deviceWidth_, static_cast<double>(outH) / deviceHeight_);
    letterboxX_ = (outW - deviceWidth_ * letterboxScale_) / 2;
    letterboxY_ = (outH - deviceHeight_ * letterboxScale_) / 2;
    renderer_->setGlobalTransform(letterboxScale_, letterboxX_, letterboxY_);
}

// Whatever the game draws beyond the device's edges (objects coming in from the right, say) stays out of the
// bars around it.
void Window::drawLetterboxBars() {
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &outW, &outH);
    const int left = static_cast<int>(std::floor(letterboxX_));
    const int top = static_cast<int>(std::floor(letterboxY_));
    const int right = static_cast<int>(std::ceil(letterboxX_ + deviceWidth_ * letterboxScale_));
    const int bottom = static_cast<int>(std::ceil(letterboxY_ + deviceHeight_ * letterboxScale_));
    const SDL_Rect bars[] = {{0, 0, left, outH},
                             {right, 0, outW - right, outH},
                             {0, 0, outW, top},
                             {0, bottom, outW, outH - bottom}};
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_RenderFillRect(sdlRenderer_, &bar);
        }
    }
}

bool Window::windowToDevice(double wx, double wy, double& dx, double& dy) const {
    int winW = 0;
    int winH = 0;
    int outW = 0;
    int outH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    SDL_GetRendererOutputSize(sdlRenderer_, &outW, &outH);
    const double px = winW > 0 ? wx * outW / winW : wx;
    const double py = winH > 0 ? wy * outH / winH : wy;
    dx = (px - letterboxX_) / letterboxScale_;
    dy = (py - letterboxY_) / letterboxScale_;
    return dx >= 0 && dy >= 0 && dx < deviceWidth_ && dy < deviceHeight_;
}

void Window::fingerToDevice(float fx, float fy, double& dx, double& dy) const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    windowToDevice(fx * w, fy * h, dx, dy);
}

} // namespace app
