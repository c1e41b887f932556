/*
 * Boots a game session against a temporary directory and, if wanted, a local recording server,
 * then lets a test step it frame by frame. The constructor writes a settings file that points the
 * game's posts at the server, fills in the options, and starts the session with its HTTP client
 * wrapped. From then on a post leaves two traces: the wrapper's note in sent_ when the game sends
 * it, and the server's record if it arrives. The report readers filter one or the other.
 */
#include "tests/support/GameHarness.h"

#include "engine/Renderer.h"
#include "platform/Calendar.h"
#include "platform/HttpClient.h"
#include "platform/Services.h"
#include "platform/Storage.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace support {

namespace {

// The real client, with a note of every post handed to it.
class WatchedHttpClient final : public platform::HttpClient {
public:
    WatchedHttpClient(std::unique_ptr<platform::HttpClient> real,
                      std::shared_ptr<std::vector<GameHarness::SentPost>> sent)
        : real_(std::move(real)), sent_(std::move(sent)) {}
    void postForm(const std::string& url, const platform::FormFields& fields,
                  std::function<void(const platform::HttpResult&)> onEnd) override {
        // Noted before it is handed on, so the list keeps the sending order and also holds posts
        // that later fail.
        sent_->push_back({url, fields});
        real_->postForm(url, fields, std::move(onEnd));
    }
    void poll() override { real_->poll(); }
    [[nodiscard]] std::size_t inFlight() const override { return real_->inFlight(); }
    [[nodiscard]] std::size_t failures() const override { return real_->failures(); }

private:
    std::unique_ptr<platform::HttpClient> real_;
    // Shared with the harness, which reads the same list through sentPosts().
    std::shared_ptr<std::vector<GameHarness::SentPost>> sent_;
};

} // namespace

GameHarness::GameHarness() : GameHarness(Config{}) {}

GameHarness::GameHarness(Config config) : config_(std::move(config)) {
    temp_ = std::make_unique<TempDirectory>();
    // A dataDir from the config replaces only the storage directory; the settings file below still
    // goes into this harness's own temporary one.
    dataDir_ = config_.dataDir.value_or(temp_->path() / "data");
    std::error_code ignored; // a storage directory that cannot be made is one of the faults the game meets
    std::filesystem::create_directories(dataDir_, ignored);

    // Without a server the game still gets complete addresses to post to, so its sending code runs
    // and sentPosts() fills up, while reportEvents() stays empty.
    std::string base = "http://127.0.0.1:9/brackwell/android/";
    if (config_.withServer) {
        server_ = std::make_unique<RecordingServer>();
        base = server_->url("/brackwell/android/");
    }
    const auto settings = temp_->path() / "settings.json";
    {
        // The inner block closes the stream, which flushes the file before the session is given
        // its path.
        std::ofstream out(settings);
        out << "{\"URL_WORK\": \"" << base << "saveScore.php\", \"URL_REPORT_WORK\": \"" << base
            << "saveReport.php\", \"httpTimeoutMs\": 3000";
        // The comma is added here, so extraSettings must not begin with one: "\"adsSupported\":
        // false" ends up as a further member after httpTimeoutMs.
        if (!config_.extraSettings.empty()) {
            out << ", " << config_.extraSettings;
        }
        out << "}";
    }
    app::Options options;
    options.headless = true;
    options.dataDir = dataDir_.string();
    options.settingsFile = settings.string();
    options.width = config_.width;
    options.height = config_.height;
    options.seed = config_.seed;
    options.frameMs = config_.frameMs;
    options.fullscreen = config_.fullscreen;
    options.pixelRatio = config_.pixelRatio;
    if (config_.assetsDir) {
        options.assetsDir = config_.assetsDir->string();
    }
    options.audioWhenHeadless = config_.audio;
    options.gamepadsWhenHeadless = config_.gamepads;
    // The month counts from 0, so 5 is June and the default is noon on 15 June 2026.
    options.startTimeMs = config_.startTimeMs.value_or(platform::fromLocalTime(2026, 5, 15, 12, 0, 0));
    session_ = std::make_unique<app::Session>(options);
    // Set before start(). The lambda holds its own share of the list, so the wrapper does not
    // depend on the harness's member.
    session_->wrapHttp = [sent = sent_](std::unique_ptr<platform::HttpClient> real) {
        return std::make_unique<WatchedHttpClient>(std::move(real), sent);
    };
    // ADD_FAILURE records the failure without throwing, so the constructor still completes;
    // returning here keeps the overrides below from touching the context of a session that did not
    // start.
    if (!session_->start()) {
        ADD_FAILURE() << "the game did not start: " << session_->error();
        return;
    }
    // The screens are built in the first frames, after start-up.
    session_->context()->screen.hardwareRenderingOverride = config_.hardwareRendering;
    if (config_.itemTable) {
        session_->context()->catalogues.itemTable = *config_.itemTable;
    }
}

GameHarness::~GameHarness() {
    // The session goes before the server, so the game never runs on after the server it posts to
    // has stopped.
    session_.reset();
    server_.reset();
}

void GameHarness::frames(int count) {
    // Checked before each frame, so a game that asks to quit gets no further frames and fewer than
    // count may run.
    for (int i = 0; i < count && !session_->quitRequested(); ++i) {
        session_->frame();
    }
}

void GameHarness::draw() {
    session_->renderNow();
    SDL_RenderPresent(session_->renderer()->sdl());
}

void GameHarness::runUntilMs(double ms) {
    // Time moves in whole frames, so the clock may end a little past ms; a time already reached
    // runs no frame.
    while (session_->nowMs() < ms && !session_->quitRequested()) {
        session_->frame();
    }
}

bool GameHarness::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before the first frame too, so a condition that already holds costs none. With
        // maxFrames 0 the loop is skipped and the last line still tests once.
        if (done()) {
            return true;
        }
        if (session_->quitRequested()) {
            // No more frames will run, but the last one may have met the condition, so it is asked
            // once more.
            return done();
        }
        session_->frame();
    }
    return done();
}

void GameHarness::bootToMenu() {
    runUntilMs(4500);
}

bool GameHarness::press(const std::string& textureName) {
    const bool pressed = session_->press(textureName);
    // Runs even when no button was found, so the game moves on one frame either way.
    frames(1);
    return pressed;
}

bool GameHarness::isShown(const std::string& textureName) const {
    return session_->findByTexture(textureName) != nullptr;
}

// Waits in two stages, first for the client's posts to end and then for the server to have
// recorded them, and then picks the event fields out of the posts to the report script. Both waits
// are bounded, so a lost post shortens the result instead of hanging the test.
std::vector<std::string> GameHarness::reportEvents() {
    std::vector<std::string> events;
    if (!server_) {
        return events;
    }
    // Let the posts already sent end (answered, refused or timed out). The server answers in real time, so
    // the client is polled without running frames: the game's own clock stands still while we wait, however
    // slow the machine is.
    for (int i = 0; i < 2000 && platform::services().http->inFlight() > 0; ++i) {
        platform::services().http->poll();
        SDL_Delay(1);
    }
    const std::size_t sent = sentReportEvents().size();
    // A post that timed out or was refused may never be recorded, hence the limit of 1000
    // one-millisecond sleeps.
    for (int i = 0; i < 1000 && server_->postCount() < sent; ++i) {
        SDL_Delay(1);
    }
    for (const auto& post : server_->posts()) {
        if (post.path.find("saveReport.php") == std::string::npos) {
            continue;
        }
        for (const auto& [name, value] : post.fields) {
            if (name == "event") {
                events.push_back(value);
            }
        }
    }
    return events;
}

// Reads the wrapper's notes and so needs no waiting: a report counts from the moment the game
// hands it over, whether or not it arrives.
std::vector<std::string> GameHarness::sentReportEvents() const {
    std::vector<std::string> events;
    for (const auto& post : *sent_) {
        if (post.url.find("saveReport.php") == std::string::npos) {
            continue;
        }
        for (const auto& [name, value] : post.fields) {
            if (name == "event") {
                events.push_back(value);
            }
        }
    }
    return events;
}

std::vector<std::string> GameHarness::analyticsEvents() const {
    std::vector<std::string> names;
    const auto text = platform::readFile(dataDir_ / "analytics.jsonl");
    if (!text) {
        return names;
    }
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        // With exceptions off, a line that is not valid JSON gives a discarded value, which is no
        // object and is skipped; the lines after it are still read.
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.value("kind", "") == "event") {
            names.push_back(json.value("name", ""));
        }
    }
    return names;
}

// Draws the current state first, so no call to draw() is needed. The result is packed as
// 0xRRGGBBAA: bytes 255, 128, 0, 255 give 0xFF8000FF. A point outside the frame gives 0, the same
// as a fully transparent black pixel.
std::uint32_t GameHarness::pixel(int x, int y) {
    session_->renderNow();
    auto surface = session_->renderer()->readPixels();
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        return 0;
    }
    // Rows lie pitch bytes apart, which can be more than 4 * w.
    const auto* row =
        static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

} // namespace support
