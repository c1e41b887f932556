#include "app/Session.h"

#include "engine/Button.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"
#include "engine/KeyboardEvent.h"
#include "engine/ParticleSystem.h"
#include "engine/Quad.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "engine/TouchPhase.h"
#include "game/ApplicationDescriptor.h"
#include "game/Assets.h"
#include "game/Brackwell.h"
#include "game/DataFiles.h"
#include "game/DisplayFramework.h"
#include "game/Game.h"
#include "game/GameConstants.h"
#include "game/Installation.h"
#include "game/Sounds.h"
#include "game/screens/Preloader.h"
#include "platform/Backends.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Storage.h"
#include "platform/ads/HouseAds.h"
#include "platform/analytics/FileAnalytics.h"
#include "platform/sdl/DesktopAccelerometer.h"
#include "platform/sdl/DesktopBrowser.h"
#include "platform/sdl/MixerAudio.h"

#include <SDL_image.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <pugixml.hpp>
#include <random>
#include <spdlog/spdlog.h>
#include <system_error>

namespace app {

namespace {

constexpr double TARGET_FRAME_MS = 1000.0 / 60.0;
constexpr int MOUSE_TOUCH_ID = 0;

// Files without which the game cannot start. Each is read whole at start-up: one that is there but broken
// would otherwise fail in the middle of building a screen, and leave that screen half made.
const char* const REQUIRED_FILES[] = {
    "atlas/mySpritesheet0.png",
    "atlas/mySpritesheet0.xml",
    "atlas/mySpritesheet1.png",
    "atlas/mySpritesheet1.xml",
    "images/Splash.png",
    "images/BgPreloader.png",
    "images/BgWelcome.png",
    "images/BgLayer0.png",
    "images/BgLayer1.png",
    "images/BgLayer2.png",
    "images/BgLayer3.png",
    "images/BgLayer4.png",
    "images/BgLayer5.png",
    "images/ParticleTexture.png",
    "images/bgPreloaderStella.png",
    "images/luce.png",
    "images/titleHero.png",
    "images/titleWordLeft.png",
    "images/titleWordRight.png",
    "images/tollerbyButton.png",
    "particles/ParticleCoffee.pex",
    "particles/ParticleMushroom.pex",
    "fonts/DejaVuSans.ttf",
    "fonts/DejaVuSans-Bold.ttf",
};

// Empty when the file is there and reads as what its extension says; the reason otherwise.
std::string checkAsset(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return "missing asset " + file.string();
    }
    const std::string extension = file.extension().string();
    if (extension == ".png") {
        SDL_Surface* image = IMG_Load(file.c_str());
        if (image == nullptr) {
            return "broken asset " + file.string() + ": " + IMG_GetError();
        }
        SDL_FreeSurface(image);
    } else if (extension == ".xml") {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
        if (!parsed || !doc.child("TextureAtlas")) {
            return "broken asset " + file.string() + ": " +
                   (parsed ? "no TextureAtlas element" : parsed.description());
        }
    } else if (extension == ".pex") {
        try {
            (void)engine::ParticleSystem::parseConfig(platform::readFile(file).value_or(""));
        } catch (const std::runtime_error& e) {
            return "broken asset " + file.string() + ": " + e.what();
        }
    }
    return {};
}

const engine::DisplayObject* findTopmost(const engine::DisplayObject& object, const std::string& name) {
    if (!object.visible() || !object.touchable() || object.alpha() <= 0.0) {
        return nullptr;
    }
    if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&object)) {
        for (int i = container->numChildren() - 1; i >= 0; --i) {
            if (const auto* hit = findTopmost(*container->getChildAt(i), name)) {
                return hit;
            }
        }
    }
    if (const auto* image = dynamic_cast<const engine::Image*>(&object)) {
        if (image->texture() != nullptr && image->texture()->name() == name) {
            return image;
        }
    }
    return nullptr;
}

} // namespace

Session::Session(Options options) : options_(std::move(options)) {}

Session::~Session() {
    adCard_.reset();
    brackwell_.reset();
    engine::TextField::closeFonts();
    game::Assets::clear();
    game::PreloaderAssets::clear();
    platform::services() = platform::Services{};
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
    }
    audio_.reset();
    renderer_.reset();
    if (sdlRenderer_ != nullptr) {
        SDL_DestroyRenderer(sdlRenderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

bool Session::start() {
    game::GameConstants::resetToLaunchState();
    game::Installation::resetToLaunchState();
    game::Sounds::muted = false;

    game::DataFiles::root = game::DataFiles::locate(options_.assetsDir, platform::executableDirectory());
    if (game::DataFiles::root.empty()) {
        error_ = "cannot find the game's data files (give --assets DIR)";
        return false;
    }
    for (const char* file : REQUIRED_FILES) {
        error_ = checkAsset(game::DataFiles::file(file));
        if (!error_.empty()) {
            return false;
        }
    }

    settings_ = std::make_unique<platform::Settings>();
    try {
        const auto shipped = game::DataFiles::file("settings.json");
        if (std::filesystem::exists(shipped)) {
            settings_->mergeFile(shipped);
        }
        if (!options_.settingsFile.empty()) {
            settings_->mergeFile(options_.settingsFile);
        }
    } catch (const platform::SettingsError& e) {
        error_ = e.what();
        errorExitCode_ = 2;
        return false;
    }

    if (options_.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        error_ = std::string("no display: ") + SDL_GetError();
        return false;
    }
    if (!openWindow() || !wireServices()) {
        return false;
    }

    engine::TextField::registerFont("Verdana", game::DataFiles::file("fonts/DejaVuSans.ttf").string(),
                                    game::DataFiles::file("fonts/DejaVuSans-Bold.ttf").string());

    brackwell_ = std::make_unique<game::Brackwell>();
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
    lastFrameMs_ = nowMs();
    lastFrameTicks_ = SDL_GetPerformanceCounter();
    return true;
}

bool Session::openWindow() {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.headless) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
        if (options_.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
    }
    int windowW = options_.width;
    int windowH = options_.height;
    SDL_Rect usable;
    if (!options_.headless && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // A device larger than the desktop opens scaled down; the game still lays out for the device size.
        const double fit = std::min({1.0, usable.w * 0.95 / windowW, usable.h * 0.95 / windowH});
        windowW = static_cast<int>(windowW * fit);
        windowH = static_cast<int>(windowH * fit);
    }
    window_ = SDL_CreateWindow("Captain Brackwell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW,
                               windowH, flags);
    if (window_ == nullptr) {
        error_ = std::string("no display: cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (!options_.headless) {
        SDL_SetWindowMinimumSize(window_, 320, 180);
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (sdlRenderer_ == nullptr) {
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (sdlRenderer_ == nullptr) {
        error_ = std::string("no display: cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    renderer_ = std::make_unique<engine::Renderer>(sdlRenderer_);
    updateLetterbox();
    return true;
}

bool Session::wireServices() {
    platform::Services& services = platform::services();
    services = platform::Services{};

    if (options_.headless) {
        const std::int64_t start = options_.startTimeMs.value_or(platform::SystemClock().nowMs());
        auto simulated = std::make_unique<platform::SimulatedClock>(start);
        simulatedClock_ = simulated.get();
        clock_ = std::move(simulated);
    } else {
        clock_ = std::make_unique<platform::SystemClock>();
    }
    random_ = std::make_unique<platform::SeededRandom>(options_.seed.value_or(std::random_device{}()));

    storageDir_ = options_.dataDir.empty() ? platform::Storage::defaultDirectory()
                                           : std::filesystem::path(options_.dataDir);
    std::error_code ec;
    if (!storageDir_.empty()) {
        std::filesystem::create_directories(storageDir_, ec);
    }
    if (storageDir_.empty() || ec) {
        spdlog::error("storage: cannot use the storage directory {}: {}", storageDir_.string(),
                      ec ? ec.message() : "no per-user directory");
    }
    storage_ = std::make_unique<platform::Storage>(storageDir_);

    audio_ = std::make_unique<platform::MixerAudio>();
    http_ = platform::makeHttpClient(settings_->httpTimeoutMs);
    if (wrapHttp) {
        http_ = wrapHttp(std::move(http_));
    }
    browser_ = std::make_unique<platform::DesktopBrowser>(options_.headless);
    application_ = platform::makeApplication(game::applicationDescriptor(), options_.width, options_.height,
                                             options_.headless);
    accelerometer_ = std::make_unique<platform::DesktopAccelerometer>();
    analytics_ = std::make_unique<platform::FileAnalytics>(storageDir_, *clock_);
    ads_ = std::make_unique<platform::HouseAds>(*clock_, settings_->adsSupported);

    services.clock = clock_.get();
    services.random = random_.get();
    services.storage = storage_.get();
    services.audio = audio_.get();
    services.http = http_.get();
    services.browser = browser_.get();
    services.application = application_.get();
    services.accelerometer = accelerometer_.get();
    services.analytics = analytics_.get();
    services.ads = ads_.get();
    services.settings = settings_.get();
    return true;
}

double Session::nowMs() const {
    return clock_->getTimer();
}

bool Session::quitRequested() const {
    return quit_ || (application_ && application_->quitRequested());
}

void Session::requestQuit() {
    quit_ = true;
}

game::Game* Session::game() const {
    return brackwell_ && brackwell_->framework() ? brackwell_->framework()->root() : nullptr;
}

engine::Stage* Session::stage() const {
    return brackwell_ && brackwell_->framework() ? &brackwell_->framework()->stage() : nullptr;
}

void Session::frame() {
    pumpEvents();
    const double now = nowMs();
    // The framework's animation clock counts only time in the foreground: the first frame after an
    // activation advances by one ordinary frame.
    double passed = (now - lastFrameMs_) / 1000.0;
    lastFrameMs_ = now;
    if (!firstFrameDone_) {
        passed = 0;
    }
    if (active_) {
        brackwell_->framework()->advanceTime(passed);
        accelerometer_->update();
    }
    http_->poll();
    ads_->poll();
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
    if (simulatedClock_ != nullptr) {
        simulatedClock_->advance(options_.frameMs);
    } else if (!options_.hostPacesFrames) {
        limitFrameRate();
    }
}

void Session::render() {
    if (!brackwell_) {
        return;
    }
    if (brackwell_->framework() != nullptr) {
        renderer_->render(brackwell_->framework()->stage());
    } else {
        // The splash at launch, before the framework exists: only the runtime's own display list draws.
        engine::Stage empty(options_.width, options_.height);
        renderer_->render(empty);
    }
    // The runtime's own display list (the splash) draws above the framework.
    if (brackwell_->numChildren() > 0) {
        renderer_->pushState(brackwell_->transformationMatrix(), engine::BlendMode::NORMAL);
        brackwell_->render(*renderer_, 1.0);
        renderer_->popState();
    }
    if (ads_->isShowing()) {
        if (!adCard_) {
            buildAdCard();
        }
        renderer_->pushState(adCard_->transformationMatrix(), engine::BlendMode::NORMAL);
        adCard_->render(*renderer_, 1.0);
        renderer_->popState();
    }
    drawLetterboxBars();
    ++framesRendered_;
}

// At debug level the log tells when the launch showed its first frame and its first preloader frame, as
// CLOCK_REALTIME, so that start-up can be measured from outside the process.
void Session::present() {
    SDL_RenderPresent(sdlRenderer_);
    if (!presentedFirst_ || !presentedPreloader_) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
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
    render();
    const bool ok = renderer_->savePng(path.string());
    if (!ok) {
        spdlog::error("screenshot: cannot write {}", path.string());
    }
    return ok;
}

void Session::limitFrameRate() {
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    const double elapsedMs = static_cast<double>(SDL_GetPerformanceCounter() - lastFrameTicks_) * 1000.0 /
                             static_cast<double>(freq);
    if (elapsedMs < TARGET_FRAME_MS) {
        SDL_Delay(static_cast<Uint32>(TARGET_FRAME_MS - elapsedMs));
        while (static_cast<double>(SDL_GetPerformanceCounter() - lastFrameTicks_) * 1000.0 /
                   static_cast<double>(freq) <
               TARGET_FRAME_MS) {
        }
    }
    lastFrameTicks_ = SDL_GetPerformanceCounter();
}

void Session::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        renderer_->handleEvent(event);
        handleEvent(event);
    }
}

void Session::handleEvent(const SDL_Event& event) {
    double x = 0;
    double y = 0;
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateLetterbox();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!options_.headless) {
                deactivate();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!options_.headless) {
                activate();
            }
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        deactivate();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        activate();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
            windowToDevice(event.button.x, event.button.y, x, y)) {
            mouseDown_ = true;
            touchDown(x, y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            windowToDevice(event.motion.x, event.motion.y, x, y);
            touchMove(x, y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            windowToDevice(event.button.x, event.button.y, x, y);
            touchUp(x, y);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        windowToDevice(event.tfinger.x * w, event.tfinger.y * h, x, y);
        const int id = 1 + static_cast<int>(event.tfinger.fingerId % (engine::Stage::MAX_TOUCHES - 1));
        const auto phase = event.type == SDL_FINGERDOWN ? engine::TouchPhase::BEGAN
                           : event.type == SDL_FINGERUP ? engine::TouchPhase::ENDED
                                                        : engine::TouchPhase::MOVED;
        if (!adSwallowsInput(event.type == SDL_FINGERUP) && active_ && stage() != nullptr) {
            stage()->handleTouch(id, phase, x, y);
        }
        break;
    }
    case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0)) {
            if (event.key.repeat == 0) {
                toggleFullscreen();
            }
        } else if ((key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) &&
                   event.key.repeat == 0) {
            keyBack();
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (controller_ == nullptr) {
            controller_ = SDL_GameControllerOpen(event.cdevice.which);
            spdlog::info("input: gamepad connected");
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ != nullptr &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == event.cdevice.which) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
            accelerometer_->setStick(0, 0);
            spdlog::info("input: gamepad disconnected");
            // Another pad still plugged in takes over.
            for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
                if (SDL_IsGameController(i) && SDL_JoystickGetDeviceInstanceID(i) != event.cdevice.which) {
                    controller_ = SDL_GameControllerOpen(i);
                }
            }
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
            keyBack();
        }
        break;
    default:
        break;
    }
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        accelerometer_->setArrowKeys(keys[SDL_SCANCODE_LEFT] != 0, keys[SDL_SCANCODE_RIGHT] != 0,
                                     keys[SDL_SCANCODE_UP] != 0, keys[SDL_SCANCODE_DOWN] != 0);
    }
    if (event.type == SDL_CONTROLLERAXISMOTION && controller_ != nullptr) {
        auto axis = [this](SDL_GameControllerAxis a) {
            const double v = SDL_GameControllerGetAxis(controller_, a) / 32767.0;
            return std::abs(v) < 0.15 ? 0.0 : std::clamp(v, -1.0, 1.0);
        };
        accelerometer_->setStick(axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY));
    }
}

void Session::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updateLetterbox();
}

void Session::updateLetterbox() {
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &outW, &outH);
    letterboxScale_ =
        std::min(static_cast<double>(outW) / options_.width, static_cast<double>(outH) / options_.height);
    letterboxX_ = (outW - options_.width * letterboxScale_) / 2;
    letterboxY_ = (outH - options_.height * letterboxScale_) / 2;
    renderer_->setGlobalTransform(letterboxScale_, letterboxX_, letterboxY_);
}

// Whatever the game draws beyond the device's edges (objects coming in from the right, say) stays out of the
// bars around it.
void Session::drawLetterboxBars() {
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &outW, &outH);
    const int left = static_cast<int>(std::floor(letterboxX_));
    const int top = static_cast<int>(std::floor(letterboxY_));
    const int right = static_cast<int>(std::ceil(letterboxX_ + options_.width * letterboxScale_));
    const int bottom = static_cast<int>(std::ceil(letterboxY_ + options_.height * letterboxScale_));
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

bool Session::windowToDevice(double wx, double wy, double& dx, double& dy) const {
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
    return dx >= 0 && dy >= 0 && dx < options_.width && dy < options_.height;
}

void Session::buildAdCard() {
    const double w = options_.width;
    const double h = options_.height;
    auto card = std::make_unique<engine::Sprite>();
    card->addChild(std::make_unique<engine::Quad>(w, h, 0x1D2640))->setAlpha(0.94);
    auto title = std::make_unique<engine::TextField>(w * 0.8, h * 0.25, "More sky, more pirates!", "Verdana",
                                                     h / 12, 0xFFCC33, true);
    title->setPosition(w * 0.1, h * 0.25);
    card->addChild(std::move(title));
    auto line = std::make_unique<engine::TextField>(
        w * 0.8, h * 0.2, "Tollerby makes games for the whole crew.", "Verdana", h / 24, 0xFFFFFF);
    line->setPosition(w * 0.1, h * 0.48);
    card->addChild(std::move(line));
    auto hint = std::make_unique<engine::TextField>(w * 0.8, h * 0.1, "Tap anywhere to close", "Verdana",
                                                    h / 30, 0xFFF3D6);
    hint->setPosition(w * 0.1, h * 0.8);
    card->addChild(std::move(hint));
    adCard_ = std::move(card);
}

bool Session::adSwallowsInput(bool closes) {
    if (!ads_ || !ads_->isShowing()) {
        return false;
    }
    if (closes) {
        ads_->close();
    }
    return true;
}

void Session::touchDown(double x, double y) {
    if (adSwallowsInput(false)) {
        return;
    }
    if (active_ && stage() != nullptr) {
        stage()->handleTouch(MOUSE_TOUCH_ID, engine::TouchPhase::BEGAN, x, y);
    }
}

void Session::touchMove(double x, double y) {
    if (adSwallowsInput(false)) {
        return;
    }
    if (active_ && stage() != nullptr) {
        stage()->handleTouch(MOUSE_TOUCH_ID, engine::TouchPhase::MOVED, x, y);
    }
}

void Session::touchUp(double x, double y) {
    if (adSwallowsInput(true)) {
        return;
    }
    if (active_ && stage() != nullptr) {
        stage()->handleTouch(MOUSE_TOUCH_ID, engine::TouchPhase::ENDED, x, y);
    }
}

void Session::tap(double x, double y) {
    touchDown(x, y);
    touchUp(x, y);
}

engine::DisplayObject* Session::findByTexture(const std::string& textureName) const {
    if (stage() == nullptr) {
        return nullptr;
    }
    const auto* found = findTopmost(*stage(), textureName);
    if (found == nullptr) {
        return nullptr;
    }
    // Drawn but covered (a screen kept under an opaque one) is not on screen for the player: a tap at its
    // centre must reach it or the button it is the face of.
    const engine::Rectangle bounds = found->getBounds(nullptr);
    const engine::DisplayObject* hit =
        stage()->hitTestStage(engine::Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
    for (const engine::DisplayObject* o = found; o != nullptr && o != stage(); o = o->parent()) {
        if (o == hit) {
            return const_cast<engine::DisplayObject*>(found);
        }
    }
    return nullptr;
}

bool Session::press(const std::string& textureName) {
    engine::DisplayObject* target = findByTexture(textureName);
    if (target == nullptr) {
        return false;
    }
    const engine::Rectangle bounds = target->getBounds(nullptr);
    tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    return true;
}

void Session::keyBack() {
    if (adSwallowsInput(true)) {
        return;
    }
    if (active_ && stage() != nullptr) {
        engine::KeyboardEvent event(engine::KeyboardEvent::KEY_DOWN, engine::KeyboardEvent::BACK);
        stage()->dispatchKey(event);
    }
}

void Session::tilt(double ax, double ay, double az) {
    accelerometer_->setReading(ax, ay, az);
}

void Session::deactivate() {
    if (active_) {
        active_ = false;
        brackwell_->onStageDeactivate();
        spdlog::debug("lifecycle: deactivated at {:.0f} ms", nowMs());
    }
}

void Session::activate() {
    if (!active_) {
        active_ = true;
        lastFrameMs_ = nowMs();
        brackwell_->onStageActive();
        spdlog::debug("lifecycle: activated at {:.0f} ms", nowMs());
    }
}

} // namespace app
