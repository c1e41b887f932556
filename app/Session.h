#pragma once

#include "app/FramePacer.h"
#include "app/InputRouter.h"
#include "app/LaunchServices.h"
#include "app/Options.h"
#include "app/Window.h"
#include "game/DataFiles.h"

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
class InstanceLock;
}

namespace game {
class Brackwell;
class Game;
class GameContext;
} // namespace game

namespace app {

// One launch of the game: the start-up sequence, the frame loop step by step and the lifecycle, wiring the
// window (`Window`), the runtime's services (`LaunchServices`), the input (`InputRouter`) and the entry
// object. The executable and the tests drive the game through this same object.
class Session final : public InputTarget {
public:
    explicit Session(Options options);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the window, wires the services and runs the start-up sequence. Returns false with `error()` set
    // when the game cannot start.
    bool start();
    // Set before start(): wraps the real HTTP client, e.g. to watch what the game sends and in which order.
    LaunchServices::HttpWrapper wrapHttp;
    // Set before start(): called once the storage directory is known and held by this launch, before the
    // database is touched (the executable opens its log file there).
    std::function<void(const std::filesystem::path&)> onStorageKnown;
    [[nodiscard]] const std::string& error() const { return error_; }
    // The exit code that goes with error(): 2 for a bad settings file, 1 otherwise.
    [[nodiscard]] int errorExitCode() const { return errorExitCode_; }
    // Draws the current state now (also when headless).
    void renderNow();

    // One frame: events, the framework's advance, rendering when needed, network polling, presenting.
    //
    // Screen changes (the game's screen stack) are asked for inside handlers and made at three points: after
    // each touch or key has been through the stage, once more after the event pump (for anything asked
    // between frames), and after the frame event, inside the framework's advance. A change asked for by
    // input is so made before this frame's juggler pass, frame event and render, exactly where switching
    // inside the handler used to make it, and one asked for by the juggler or the frame event before the
    // render; no handler ever sees the screens switch under it mid-dispatch.
    void frame();
    // The game's clock since launch, in ms.
    [[nodiscard]] double nowMs() const;
    [[nodiscard]] bool quitRequested() const;
    void requestQuit() override;
    void inputDispatched() override;

    // Input as the player gives it, in device-screen pixels, handed to the input router (scripts, the
    // autopilot and tests come in here).
    void touchDown(double x, double y);
    void touchMove(double x, double y);
    void touchUp(double x, double y);
    void tap(double x, double y);
    // Taps the centre of the topmost visible, touchable object drawn with the named texture; false when
    // there is none on screen.
    bool press(const std::string& textureName);
    void keyBack();
    void keyPause();
    void tilt(double ax, double ay, double az);
    // What the player tilts with, where the host knows it (see DesktopAccelerometer::setTiltInputs).
    void setTiltInputs(bool arrowKeys, bool deviceTilt);
    void deactivate() override;
    void activate() override;
    [[nodiscard]] bool isActive() const override { return active_; }

    // Renders the current state (also when headless) and writes it as PNG.
    bool screenshot(const std::filesystem::path& path);

    // The topmost visible, touchable display object drawn with the named texture, or null.
    [[nodiscard]] engine::DisplayObject* findByTexture(const std::string& textureName) const;

    [[nodiscard]] game::Brackwell* brackwell() const { return brackwell_.get(); }
    // Null before start().
    [[nodiscard]] game::GameContext* context() const { return context_.get(); }
    [[nodiscard]] game::Game* game() const;
    [[nodiscard]] engine::Stage* stage() const override;
    // The house ad's card once drawn while it shows (above the stage, taking every press), else null.
    [[nodiscard]] const engine::DisplayObject* adCard() const;
    [[nodiscard]] engine::Renderer* renderer() const { return window_ ? window_->renderer() : nullptr; }
    [[nodiscard]] const Options& options() const { return options_; }
    [[nodiscard]] const std::filesystem::path& storageDirectory() const;
    // Where the game's shipped files were found; empty before start().
    [[nodiscard]] const std::filesystem::path& dataDirectory() const { return dataFiles_.root(); }
    [[nodiscard]] long framesRendered() const { return framesRendered_; }
    [[nodiscard]] long framesRun() const { return framesRun_; }

private:
    void render();
    void present();
    void limitFrameRate();
    // Runs that could not be stored are tried again now and then during play, and once more at the quit.
    void retryPendingRuns(double now);
    void keepPendingRunsAtQuit();
    static constexpr double RETRY_GAP_MS = 2000;

    Options options_;
    std::string error_;
    int errorExitCode_ = 1;
    std::unique_ptr<Window> window_;
    // Kept until the database is closed.
    std::unique_ptr<platform::InstanceLock> instanceLock_;
    bool storageRefused_ = false;
    std::unique_ptr<LaunchServices> services_;
    std::unique_ptr<InputRouter> input_;
    game::DataFiles dataFiles_;
    std::unique_ptr<game::GameContext> context_;

    std::unique_ptr<game::Brackwell> brackwell_;
    bool active_ = false;
    bool firstFrameDone_ = false;
    bool presentedFirst_ = false;
    bool presentedPreloader_ = false;
    bool quit_ = false;
    double lastFrameMs_ = 0;
    FramePacer pacer_;
    long framesRendered_ = 0;
    long framesRun_ = 0;
    double nextRetryMs_ = 0;
    std::unique_ptr<engine::DisplayObject> adCard_;
};

} // namespace app
