#pragma once

#include "app/Options.h"

#include <SDL.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class DisplayObject;
class Renderer;
class Stage;
} // namespace engine

namespace platform {
class Accelerometer;
class Ads;
class Analytics;
class Application;
class Clock;
class DesktopAccelerometer;
class DesktopBrowser;
class HouseAds;
class HttpClient;
class MixerAudio;
class Random;
class SimulatedClock;
class Storage;
struct Settings;
} // namespace platform

namespace game {
class Brackwell;
class Game;
} // namespace game

namespace app {

// One launch of the game: the window and renderer, the runtime's services, the entry object, and the frame
// loop step by step. The executable and the tests drive the game through this same object.
class Session {
public:
    explicit Session(Options options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the window, wires the services and runs the start-up sequence. Returns false with `error()` set
    // when the game cannot start.
    bool start();
    // Set before start(): wraps the real HTTP client, e.g. to watch what the game sends and in which order.
    std::function<std::unique_ptr<platform::HttpClient>(std::unique_ptr<platform::HttpClient>)> wrapHttp;
    [[nodiscard]] const std::string& error() const { return error_; }
    // The exit code that goes with error(): 2 for a bad settings file, 1 otherwise.
    [[nodiscard]] int errorExitCode() const { return errorExitCode_; }
    // Draws the current state now (also when headless).
    void renderNow();

    // One frame: events, the framework's advance, rendering when needed, network polling, presenting.
    void frame();
    // The game's clock since launch, in ms.
    [[nodiscard]] double nowMs() const;
    [[nodiscard]] bool quitRequested() const;
    void requestQuit();

    // Input as the player gives it, in device-screen pixels.
    void touchDown(double x, double y);
    void touchMove(double x, double y);
    void touchUp(double x, double y);
    void tap(double x, double y);
    // Taps the centre of the topmost visible, touchable object drawn with the named texture; false when
    // there is none on screen.
    bool press(const std::string& textureName);
    void keyBack();
    void tilt(double ax, double ay, double az);
    void deactivate();
    void activate();
    [[nodiscard]] bool isActive() const { return active_; }

    // Renders the current state (also when headless) and writes it as PNG.
    bool screenshot(const std::filesystem::path& path);

    // The topmost visible, touchable display object drawn with the named texture, or null.
    [[nodiscard]] engine::DisplayObject* findByTexture(const std::string& textureName) const;

    [[nodiscard]] game::Brackwell* brackwell() const { return brackwell_.get(); }
    [[nodiscard]] game::Game* game() const;
    [[nodiscard]] engine::Stage* stage() const;
    [[nodiscard]] engine::Renderer* renderer() const { return renderer_.get(); }
    [[nodiscard]] const Options& options() const { return options_; }
    [[nodiscard]] const std::filesystem::path& storageDirectory() const { return storageDir_; }
    [[nodiscard]] long framesRendered() const { return framesRendered_; }
    [[nodiscard]] long framesRun() const { return framesRun_; }

private:
    bool openWindow();
    bool wireServices();
    void pumpEvents();
    void handleEvent(const SDL_Event& event);
    void updateLetterbox();
    void drawLetterboxBars();
    bool windowToDevice(double wx, double wy, double& dx, double& dy) const;
    // The house ad's full-screen card takes every touch and the back key while it shows; either closes it.
    bool adSwallowsInput(bool closes);
    void buildAdCard();
    void render();
    void present();
    void limitFrameRate();
    void toggleFullscreen();

    Options options_;
    std::string error_;
    int errorExitCode_ = 1;
    std::filesystem::path storageDir_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;

    std::unique_ptr<platform::Settings> settings_;
    std::unique_ptr<platform::Clock> clock_;
    platform::SimulatedClock* simulatedClock_ = nullptr;
    std::unique_ptr<platform::Random> random_;
    std::unique_ptr<platform::Storage> storage_;
    std::unique_ptr<platform::MixerAudio> audio_;
    std::unique_ptr<platform::HttpClient> http_;
    std::unique_ptr<platform::DesktopBrowser> browser_;
    std::unique_ptr<platform::Application> application_;
    std::unique_ptr<platform::DesktopAccelerometer> accelerometer_;
    std::unique_ptr<platform::Analytics> analytics_;
    std::unique_ptr<platform::HouseAds> ads_;

    std::unique_ptr<game::Brackwell> brackwell_;
    bool active_ = false;
    bool firstFrameDone_ = false;
    bool presentedFirst_ = false;
    bool presentedPreloader_ = false;
    bool mouseDown_ = false;
    bool quit_ = false;
    double lastFrameMs_ = 0;
    std::uint64_t lastFrameTicks_ = 0;
    long framesRendered_ = 0;
    long framesRun_ = 0;
    double letterboxScale_ = 1;
    double letterboxX_ = 0;
    double letterboxY_ = 0;
    SDL_GameController* controller_ = nullptr;
    std::unique_ptr<engine::DisplayObject> adCard_;
};

} // namespace app
