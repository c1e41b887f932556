/*
 * Owns one launch from start-up to shutdown. start() builds the parts in order of dependence: data
 * files, settings, SDL, window, services, storage lock, input, game context and entry object; the
 * destructor takes them down by hand in a matching order. After that frame() carries the game
 * forward: input first, then screen changes, the advance, background polling and drawing. The
 * active flag gates the advance and most drawing, and lastFrameMs_ is the shared mark from which
 * elapsed time is measured.
 */
#include "app/Session.h"

#include "app/AssetCheck.h"

#include "engine/BlendMode.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "game/ArtSet.h"
#include "game/AssetCatalogue.h"
#include "game/Assets.h"
#include "game/Brackwell.h"
#include "game/DataFiles.h"
#include "game/DisplayFramework.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/HouseAd.h"
#include "game/score/RunSettlement.h"
#include "game/screens/Preloader.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/EchoText.h"
#include "platform/HttpClient.h"
#include "platform/InstanceLock.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Storage.h"
#include "platform/ads/HouseAds.h"
#include "platform/sdl/DesktopAccelerometer.h"

#include <algorithm>
#include <ctime>
#include <spdlog/spdlog.h>

namespace app {

namespace {
// 60 frames a second.
constexpr FramePacer::Clock::duration FRAME_PERIOD =
    std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
} // namespace

Session::Session(Options options) : options_(std::move(options)), pacer_(FRAME_PERIOD) {}

// Also runs after a start() that failed half way, so what may be missing is tested first. Pending
// runs get their last try while the context still exists.
Session::~Session() {
    if (context_) {
        keepPendingRunsAtQuit();
    }
    // The entry object was built on a reference to the context, so it goes before it.
    adCard_.reset();
    brackwell_.reset();
    context_.reset();
    engine::TextField::closeFonts();
    platform::services() = platform::Services{};
    // The router holds references to the window and to the services, so it goes before both.
    input_.reset();
    if (services_) {
        // services_ itself is destroyed after this body, thus after SDL_Quit(), so its audio has
        // to be closed here. The instance lock is declared before services_ and is released later
        // still.
        services_->closeAudio();
    }
    window_.reset();
    SDL_Quit();
}

bool Session::start() {
    dataFiles_ =
        game::DataFiles(game::DataFiles::locate(options_.assetsDir, platform::executableDirectory()));
    if (dataFiles_.root().empty()) {
        error_ = "cannot find the game's data files (give --assets DIR)";
        return false;
    }
    // An empty text means that nothing is broken; findBrokenAsset() and Window::open() both report
    // this way.
    error_ = findBrokenAsset(dataFiles_);
    if (!error_.empty()) {
        return false;
    }

    std::unique_ptr<platform::Settings> settings;
    try {
        settings = LaunchServices::loadSettings(options_, dataFiles_);
    } catch (const platform::SettingsError& e) {
        error_ = e.what();
        // Overrides the default of 1, so the caller can tell bad settings from other failures.
        errorExitCode_ = 2;
        return false;
    }

    if (options_.headless) {
        // SDL picks its video driver during SDL_Init(), so this must be set before it. The last
        // argument replaces a value already in the environment.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    // Watching for gamepads costs a look at the device list every frame: a headless run is played by a script
    // or the autopilot.
    const bool gamepads = !options_.headless || options_.gamepadsWhenHeadless;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (gamepads ? SDL_INIT_GAMECONTROLLER : 0U)) != 0) {
        error_ = std::string("no display: ") + SDL_GetError();
        return false;
    }
    if (options_.fullscreen) {
        // As on a phone, the game lays itself out for the display's own pixels; F11 later keeps this device
        // size and letterboxes it in a window.
        Window::displaySize(options_.width, options_.height);
    }
    window_ = std::make_unique<Window>(options_.width, options_.height);
    error_ = window_->open(options_.headless, options_.fullscreen, options_.pixelRatio);
    if (!error_.empty()) {
        return false;
    }
    // Needs the opened window: the letterbox scale comes from the renderer's real output size,
    // which may be smaller or larger than the device size.
    game::ArtSet::select(dataFiles_, options_.width, options_.height, window_->letterboxScale());
    services_ = std::make_unique<LaunchServices>(options_, std::move(settings), wrapHttp);
    // Without a storage directory there is nothing to share, so no lock is taken.
    if (!services_->storageDirectory().empty()) {
        instanceLock_ = std::make_unique<platform::InstanceLock>(services_->storageDirectory());
        if (instanceLock_->outcome() == platform::InstanceLock::Outcome::HeldElsewhere) {
            error_ = "another copy of the game is using the storage directory " +
                     platform::echoText(services_->storageDirectory().string()) + "; close it first";
            instanceLock_.reset();
            // Makes storageDirectory() return an empty path from now on, although services_ still
            // knows the directory.
            storageRefused_ = true; // nothing of this launch goes into that directory, its log neither
            return false;
        }
    }
    // Placed after the lock test, so the callback does not run when another copy holds the
    // directory. The path it gets may be empty.
    if (onStorageKnown) {
        onStorageKnown(services_->storageDirectory());
    }
    input_ = std::make_unique<InputRouter>(*this, *window_, services_->accelerometer(), services_->ads(),
                                           options_.headless);

    engine::TextField::registerFont("Verdana", dataFiles_.file(game::AssetCatalogue::FONT_REGULAR).string(),
                                    dataFiles_.file(game::AssetCatalogue::FONT_BOLD).string());

    // Everything of this launch that changes while it runs; the next launch starts from a fresh one.
    context_ = std::make_unique<game::GameContext>(platform::services(), window_->renderer(), dataFiles_);
    brackwell_ = std::make_unique<game::Brackwell>(*context_);
    // The splash is shown from inside onAddedToStage(), before any frame() has run, so it is drawn
    // and presented here directly.
    brackwell_->onSplashShown = [this] {
        render();
        present();
    };
    try {
        brackwell_->onAddedToStage();
    } catch (const std::exception& e) {
        error_ = std::string("start-up failed: ") + e.what();
        return false;
    }
    // Time is measured from here, so the work of start-up does not count as a long first frame.
    lastFrameMs_ = nowMs();
    pacer_.restart();
    return true;
}

double Session::nowMs() const {
    return services_->clock().getTimer();
}

bool Session::quitRequested() const {
    return quit_ || (services_ && services_->application().quitRequested());
}

void Session::requestQuit() {
    quit_ = true;
}

// Null until the entry object has made its framework, which is later than the first splash
// picture.
game::Game* Session::game() const {
    return brackwell_ && brackwell_->framework() ? brackwell_->framework()->root() : nullptr;
}

engine::Stage* Session::stage() const {
    return brackwell_ && brackwell_->framework() ? &brackwell_->framework()->stage() : nullptr;
}

// The card is built by render(), so this stays null between the ad starting to show and the next
// drawing.
const engine::DisplayObject* Session::adCard() const {
    return services_ && services_->ads().isShowing() ? adCard_.get() : nullptr;
}

const std::filesystem::path& Session::storageDirectory() const {
    // A static, because the function returns a reference that has to outlive the call.
    static const std::filesystem::path none;
    return services_ && !storageRefused_ ? services_->storageDirectory() : none;
}

// As with the other input calls, a touch given before start() has made the router is dropped.
void Session::touchDown(double x, double y) {
    if (input_) {
        input_->touchDown(x, y);
    }
}

void Session::touchMove(double x, double y) {
    if (input_) {
        input_->touchMove(x, y);
    }
}

void Session::touchUp(double x, double y) {
    if (input_) {
        input_->touchUp(x, y);
    }
}

void Session::tap(double x, double y) {
    touchDown(x, y);
    touchUp(x, y);
}

bool Session::press(const std::string& textureName) {
    return input_ && input_->press(textureName);
}

void Session::keyBack() {
    if (input_) {
        input_->keyBack();
    }
}

void Session::keyPause() {
    if (input_) {
        input_->keyPause();
    }
}

void Session::tilt(double ax, double ay, double az) {
    if (input_) {
        input_->tilt(ax, ay, az);
    }
}

void Session::setTiltInputs(bool arrowKeys, bool deviceTilt) {
    if (services_) {
        services_->accelerometer().setTiltInputs(arrowKeys, deviceTilt);
    }
}

engine::DisplayObject* Session::findByTexture(const std::string& textureName) const {
    return input_ ? input_->findByTexture(textureName) : nullptr;
}

// Does nothing while there is no framework yet, since input may arrive before it exists.
void Session::inputDispatched() {
    if (brackwell_ && brackwell_->framework() != nullptr) {
        brackwell_->framework()->applyScreenChanges();
    }
}

// Needs a start() that returned true: the router, the services and the framework are used without
// a test.
void Session::frame() {
    input_->pumpEvents();
    inputDispatched();
    const double now = nowMs();
    // The framework's animation clock counts only time in the foreground: the first frame after an
    // activation advances by one ordinary frame.
    double passed = (now - lastFrameMs_) / 1000.0;
    // Also moved on while inactive, so time spent in the background does not pile up. With marks
    // of 5000 and 5016 ms, passed is 0.016 s.
    lastFrameMs_ = now;
    if (!firstFrameDone_) {
        passed = 0;
    }
    if (active_) {
        brackwell_->framework()->advanceTime(passed);
        services_->accelerometer().update();
    }
    // These three run in the background too, so stored runs, network replies and ads do not wait
    // for the player to return.
    retryPendingRuns(now);
    services_->http().poll();
    services_->ads().poll();
    // Headless, just the first frame is drawn. In a window, frames are drawn while active, and the
    // first one regardless, since active_ starts out false.
    const bool draw = !options_.headless || !firstFrameDone_;
    if (draw && (active_ || !firstFrameDone_)) {
        render();
        present();
    }
    ++framesRun_;
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        // The runtime's first activation comes as the launched application reaches the foreground.
        activate();
    }
    // A simulated clock moves by a fixed step after the frame and there is no waiting, so a run
    // goes as fast as it can: with frameMs at 20, the next frame sees 0.02 s pass however long it
    // really took.
    if (platform::SimulatedClock* simulated = services_->simulatedClock()) {
        simulated->advance(options_.frameMs);
    } else if (!options_.hostPacesFrames) {
        limitFrameRate();
    }
}

void Session::retryPendingRuns(double now) {
    // nextRetryMs_ starts at 0, so the first run that has to wait is tried at the next frame.
    if (context_->records.pendingSettlements.runs().empty() || now < nextRetryMs_) {
        return;
    }
    // One try every few seconds: each fails at once, or within one busy time-out on a lock held elsewhere.
    nextRetryMs_ = now + RETRY_GAP_MS;
    if (game::RunSettlement(*context_).retryPending()) {
        spdlog::info("the runs that waited are stored");
    }
}

void Session::keepPendingRunsAtQuit() {
    game::PendingSettlements& pending = context_->records.pendingSettlements;
    if (pending.runs().empty()) {
        return;
    }
    game::RunSettlement(*context_).retryPending();
    // Runs that are still pending but kept are not lost, so the error is logged only when both
    // ways failed.
    if (!pending.runs().empty() && !pending.kept()) {
        spdlog::error("{} runs of this launch could not be stored or kept anywhere and are lost as the game "
                      "quits",
                      pending.runs().size());
    }
}

void Session::render() {
    if (!brackwell_) {
        return;
    }
    engine::Renderer& renderer = *window_->renderer();
    // The runtime's own display list (the splash) draws above the framework, and the house ad's card above
    // both, in the same frame.
    engine::DisplayObject* splash = brackwell_->numChildren() > 0 ? brackwell_.get() : nullptr;
    engine::DisplayObject* ad = nullptr;
    if (services_->ads().isShowing()) {
        // Built at the first drawing that needs it and used again after that, laid out for the
        // device size rather than the window's.
        if (!adCard_) {
            const game::Game* root = game();
            adCard_ = game::HouseAd::build(services_->ads().card(), options_.width, options_.height,
                                           root != nullptr ? root->assets() : nullptr,
                                           context_ ? context_->media.dataFiles.outputScale() : 1.0);
        }
        ad = adCard_.get();
    }
    if (brackwell_->framework() != nullptr) {
        renderer.render(brackwell_->framework()->stage(), {splash, ad});
    } else {
        // The splash at launch, before the framework exists: only the runtime's own display list draws.
        engine::Stage empty(options_.width, options_.height);
        renderer.render(empty, {splash, ad});
    }
    // Drawn last, so the bars cover anything that the stage, splash or ad put outside the device's
    // edges.
    window_->drawLetterboxBars();
    ++framesRendered_;
}

// At debug level the log tells when the launch showed its first frame and its first preloader frame, as
// CLOCK_REALTIME, so that start-up can be measured from outside the process.
void Session::present() {
    window_->present();
    // Once both moments have been logged, the clock is no longer read.
    if (!presentedFirst_ || !presentedPreloader_) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // Seconds and nanoseconds joined as microseconds: 5 s and 2500000 ns give 5002500.
        const long long us = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
        if (!presentedFirst_) {
            presentedFirst_ = true;
            spdlog::debug("start-up: first frame presented at {} us (CLOCK_REALTIME)", us);
        }
        const game::Game* root = game();
        if (root != nullptr && root->screenPreloader() != nullptr && root->screenPreloader()->visible()) {
            presentedPreloader_ = true;
            spdlog::debug("start-up: first preloader frame presented at {} us (CLOCK_REALTIME)", us);
        }
    }
}

void Session::renderNow() {
    render();
}

bool Session::screenshot(const std::filesystem::path& path) {
    // Drawn afresh because a headless run has drawn nothing since its first frame. The picture is
    // not presented, but it does count in framesRendered_.
    render();
    const bool ok = window_->renderer()->savePng(path.string());
    if (!ok) {
        spdlog::error("screenshot: cannot write {}", platform::echoText(path.string()));
    }
    return ok;
}

void Session::limitFrameRate() {
    pacer_.wait();
}

void Session::deactivate() {
    // The flag makes repeated calls harmless: the game is told once for each change, not once for
    // each call.
    if (active_) {
        active_ = false;
        brackwell_->onStageDeactivate();
        spdlog::debug("lifecycle: deactivated at {:.0f} ms", nowMs());
    }
}

void Session::activate() {
    if (!active_) {
        active_ = true;
        // If no frames ran while the game was away, the old mark would turn the whole absence into
        // one step: away from 8000 to 20000 ms would advance the game by 12 s.
        lastFrameMs_ = nowMs();
        brackwell_->onStageActive();
        spdlog::debug("lifecycle: activated at {:.0f} ms", nowMs());
    }
}

} // namespace app
