#pragma once

#include <SDL.h>
#include <memory>
#include <string>

namespace engine {
class Renderer;
}

namespace app {

// The desktop window, its renderer, and the letterbox: the game keeps the device screen it was started with
// and the window shows it scaled to fit, centred between black bars.
class Window {
public:
    Window(int deviceWidth, int deviceHeight);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window: hidden when headless, resizable (and on request full screen) otherwise, with a
    // software renderer when no accelerated one is there. Returns the reason when it cannot.
    [[nodiscard]] std::string open(bool headless, bool fullscreen);

    // Null before open().
    [[nodiscard]] engine::Renderer* renderer() const { return renderer_.get(); }
    void present();
    void toggleFullscreen();

    // After the window's size changed.
    void updateLetterbox();
    // Covers whatever the game drew beyond the device's edges.
    void drawLetterboxBars();
    // A point in window coordinates to the device point under it; false when it falls in a bar.
    bool windowToDevice(double wx, double wy, double& dx, double& dy) const;
    // A finger's position as a fraction of the window to the device point under it.
    void fingerToDevice(float fx, float fy, double& dx, double& dy) const;

private:
    int deviceWidth_;
    int deviceHeight_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    double letterboxScale_ = 1;
    double letterboxX_ = 0;
    double letterboxY_ = 0;
};

} // namespace app
