// The game's main loop in the browser. The browser calls one frame at a time (requestAnimationFrame); the
// game starts once this tab owns the saves and IndexedDB has handed back the stored files, every frame ends
// by saving what changed, and "Yes" on the exit dialog ends the loop and leaves the page's closing screen.
// While the page is hidden or asks for the phone to be turned, the game is in the background, as a phone's
// application after its deactivate notification.
#include "app/Logging.h"
#include "app/Session.h"
#include "app/autopilot/ScreenView.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "game/ArtSet.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/ScreenStack.h"
#include "game/screens/InGame.h"
#include "platform/web/ConsoleSink.h"
#include "platform/web/DeviceOrientation.h"
#include "platform/web/WebArt.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebStorage.h"

#include <array>
#include <emscripten/emscripten.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace {

constexpr const char* STORAGE_DIRECTORY = "/persist";
constexpr const char* DATA_DIRECTORY = "/data";
constexpr std::size_t FRAME_LOG = 4096;

struct FrameTime {
    double gapMs; // since the previous frame began
    double workMs;
};

// clang-format off
// Whether the player can see the game: the tab is shown and the page does not ask to turn the phone.
EM_JS(int, brackwellInForeground, (), {
    var upright = Module.brackwellUpright || (Module.brackwellUpright = matchMedia('(orientation: portrait)'));
    return document.visibilityState !== 'hidden' && !upright.matches ? 1 : 0;
});
// What the player tilts with, as the page has seen it: 1 a keyboard, 2 the device's orientation.
EM_JS(int, brackwellTiltInputs, (), {
    var input = Module.brackwellInput;
    return input ? (input.keyboard ? 1 : 0) | (input.tilt ? 2 : 0) : 1;
});
// clang-format on

struct WebGame {
    std::unique_ptr<app::Session> session;
    std::unique_ptr<platform::web::DeviceOrientation> orientation;
    bool ended = false;
    // The page deactivated the game (hidden, or upright).
    bool backgrounded = false;
    int tiltInputs = -1;
    // The art set the screen needs, fetched once the menu shows and swapped in at the next screen change.
    int artWanted = 1;
    bool artRequested = false;
    bool artSwapped = false;
    double startedAtMs = 0; // the page's clock (performance.now) when the game had started
    double lastFrameStart = 0;
    std::array<FrameTime, FRAME_LOG> frames{};
    std::size_t framesLogged = 0;
    app::autopilot::ScreenView view;
    std::string inspection;
};

WebGame& web() {
    static WebGame game;
    return game;
}

// Ends the game; the session's end closes the database, whose last state is then saved.
void end(bool closingScreen) {
    WebGame& game = web();
    emscripten_cancel_main_loop();
    game.ended = true;
    game.orientation.reset();
    game.session.reset();
    platform::web::syncPersistentStorage();
    spdlog::info("brackwell: the game has ended");
    if (closingScreen) {
        platform::web::showClosingScreen();
    }
}

// The foreground as the page shows it, told to the game as the runtime's activate and deactivate. The
// session activates itself on its first frame; the page brings it back only from a deactivation of its own.
void followForeground() {
    WebGame& game = web();
    if (!game.session || game.ended) {
        return;
    }
    const bool foreground = brackwellInForeground() != 0;
    if (!foreground && game.session->isActive()) {
        spdlog::info("lifecycle: the page is hidden or upright; the game waits");
        game.backgrounded = true;
        game.session->deactivate();
    } else if (foreground && game.backgrounded) {
        spdlog::info("lifecycle: the page is in view again");
        game.backgrounded = false;
        game.session->activate();
    }
}

// The sharper set is asked for once the menu is up, so that it never delays the menu.
void followArtSet() {
    WebGame& game = web();
    if (game.artRequested || game.artWanted <= game.session->context()->media.dataFiles.artScale()) {
        return;
    }
    const game::ScreenStack* screens = game.session->game()->screens();
    if (screens != nullptr && screens->top() == game::Screen::MENU) {
        game.artRequested = true;
        platform::web::fetchArtSet(DATA_DIRECTORY, game.artWanted);
    }
}

void followTiltInputs() {
    WebGame& game = web();
    const int inputs = brackwellTiltInputs();
    if (inputs != game.tiltInputs) {
        game.tiltInputs = inputs;
        game.session->setTiltInputs((inputs & 1) != 0, (inputs & 2) != 0);
    }
}

bool start() {
    WebGame& game = web();
    app::Options options;
    options.dataDir = STORAGE_DIRECTORY;
    options.assetsDir = DATA_DIRECTORY;
    options.hostPacesFrames = true;
    platform::web::deviceScreen(options.width, options.height);
    game.session = std::make_unique<app::Session>(options);
    const bool started = game.session->start();
    app::attachFileLog(game.session->storageDirectory());
    if (!started) {
        spdlog::error("brackwell cannot start: {}", game.session->error());
        return false;
    }
    spdlog::info("brackwell {}: {}x{} device screen, data in {}, storage in {}", BRACKWELL_VERSION_TEXT,
                 options.width, options.height, game.session->dataDirectory().string(), STORAGE_DIRECTORY);
    game.startedAtMs = emscripten_get_now();
    const game::DataFiles& data = game.session->context()->media.dataFiles;
    game.artWanted =
        game::ArtSet::wanted(game::ArtSet::drawScale(options.width, options.height, data.outputScale()));
    if (game.artWanted > data.artScale()) {
        spdlog::info("art: the {}x set follows once the menu shows", game.artWanted);
    }
    game.session->game()->beforeScreenChange = [] {
        WebGame& g = web();
        if (!g.artSwapped && platform::web::arrivedArtSet() == g.artWanted) {
            g.artSwapped = true;
            game::ArtSet::swapIn(g.artWanted, *g.session->context(), *g.session->game()->assets());
        }
    };
    game.orientation = std::make_unique<platform::web::DeviceOrientation>(
        [](double ax, double ay, double az) { web().session->tilt(ax, ay, az); });
    return true;
}

void frame() {
    WebGame& game = web();
    if (game.ended) {
        return;
    }
    if (!game.session) {
        if (platform::web::persistentStorageReady()) {
            if (!start()) {
                end(true);
                return;
            }
            // Start-up writes the installation id and the first reports.
            platform::web::syncPersistentStorage();
        }
        return;
    }
    const double begin = emscripten_get_now();
    followTiltInputs();
    game.session->frame();
    followForeground();
    followArtSet();
    platform::web::syncPersistentStorage();
    const double finished = emscripten_get_now();
    if (game.lastFrameStart > 0) {
        game.frames[game.framesLogged % FRAME_LOG] = {begin - game.lastFrameStart, finished - begin};
        ++game.framesLogged;
    }
    game.lastFrameStart = begin;
    if (game.session->quitRequested()) {
        end(true);
    }
}

void collectTexts(const engine::DisplayObject& object, nlohmann::json& texts) {
    if (!object.visible() || object.alpha() <= 0.0) {
        return;
    }
    if (const auto* field = dynamic_cast<const engine::TextField*>(&object)) {
        if (!field->text().empty()) {
            texts.push_back(field->text());
        }
    }
    if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&object)) {
        for (int i = 0; i < container->numChildren(); ++i) {
            collectTexts(*container->getChildAt(i), texts);
        }
    }
}

nlohmann::json centre(const engine::Rectangle& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

} // namespace

// The page calls these at once, outside any frame: a hidden tab gets no frames.
extern "C" EMSCRIPTEN_KEEPALIVE void brackwell_foreground_changed() {
    followForeground();
}

// Another tab takes the game: this one ends it, and the page then saves and hands the saves over.
extern "C" EMSCRIPTEN_KEEPALIVE void brackwell_stop() {
    if (!web().ended) {
        spdlog::info("brackwell: the game moves to another tab");
        end(false);
    }
}

// What the screen shows, for the page's own tooling and the browser test: the device screen, the buttons
// on it by their faces, the hero, the obstacles and the texts (all in device pixels), when the game started,
// and the frame times logged since the last call. Reads only; never changes the game.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brackwell_inspect() {
    WebGame& game = web();
    nlohmann::json out;
    out["ended"] = game.ended;
    out["startedAtMs"] = game.startedAtMs;
    out["active"] = game.session && game.session->isActive();
    engine::Stage* stage = game.session ? game.session->stage() : nullptr;
    if (stage != nullptr) {
        const game::Game* screens = game.session->game();
        game.view.look(*stage, screens != nullptr ? screens->screenInGame() : nullptr);
        out["artScale"] = game.session->context()->media.dataFiles.artScale();
        out["artWanted"] = game.artWanted;
        out["width"] = game.view.width();
        out["height"] = game.view.height();
        nlohmann::json controls = nlohmann::json::object();
        for (std::size_t i = 0; i < static_cast<std::size_t>(app::autopilot::Control::COUNT); ++i) {
            const auto control = static_cast<app::autopilot::Control>(i);
            if (game.view.shows(control)) {
                const engine::Point p = game.view.centre(control);
                controls[std::string(app::autopilot::ScreenView::textureOf(control))] = {p.x, p.y};
            }
        }
        out["controls"] = controls;
        out["hero"] = game.view.heroShown() ? centre(game.view.hero()) : nlohmann::json();
        nlohmann::json obstacles = nlohmann::json::array();
        for (const auto& obstacle : game.view.obstacles()) {
            obstacles.push_back({obstacle.centreX(), obstacle.centreY()});
        }
        out["obstacles"] = obstacles;
        const game::Game* root = game.session->game();
        if (root != nullptr && root->screenInGame() != nullptr) {
            out["distance"] = root->screenInGame()->run().scoreDistance;
        }
        nlohmann::json texts = nlohmann::json::array();
        collectTexts(*stage, texts);
        out["texts"] = texts;
    }
    nlohmann::json frames = nlohmann::json::array();
    const std::size_t kept = std::min(game.framesLogged, FRAME_LOG);
    for (std::size_t i = game.framesLogged - kept; i < game.framesLogged; ++i) {
        const FrameTime& f = game.frames[i % FRAME_LOG];
        frames.push_back({f.gapMs, f.workMs});
    }
    game.framesLogged = 0;
    out["frames"] = frames;
    game.inspection = out.dump();
    return game.inspection.c_str();
}

int main() {
    app::setUpLogging(false, platform::web::makeConsoleSink());
    platform::web::mountPersistentStorage(STORAGE_DIRECTORY);
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
