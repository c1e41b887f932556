#pragma once

#include "app/Options.h"
#include "app/Session.h"
#include "game/GameContext.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempDirectory.h"

#include <SDL.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace support {

// The real game, booted headless under SDL's dummy drivers with the simulated clock, in a temporary storage
// directory, posting to a recording server on 127.0.0.1. Tests drive it through the player's input and
// read what the player, the database file and the server would see.
class GameHarness {
public:
    struct Config {
        int width = 960;
        int height = 540;
        std::uint64_t seed = 1;
        // Local wall-clock time at launch; default 2026-06-15T12:00:00 local.
        std::optional<std::int64_t> startTimeMs;
        // Another launch on the same storage directory (the earlier harness must be gone).
        std::optional<std::filesystem::path> dataDir;
        // Extra settings keys, as JSON object members without braces, e.g. "\"adsSupported\": false".
        std::string extraSettings;
        bool withServer = true;
        double frameMs = 1000.0 / 60.0;
        // Opens SDL's (dummy) audio device, and watches for gamepads, which a headless game otherwise leaves
        // be.
        bool audio = false;
        bool gamepads = false;
        // Forces the run screen's power-up trails on or off; unset, the renderer decides.
        std::optional<bool> hardwareRendering;
        // The items and power-ups the run screen plays by instead of the shipped ones.
        std::optional<game::ItemTable> itemTable;
        // As the command line's --fullscreen (the dummy display's own size becomes the device's) and
        // --pixel-ratio (a high-DPI output).
        bool fullscreen = false;
        double pixelRatio = 1.0;
        // The game's shipped files from elsewhere than the source tree (as --assets).
        std::optional<std::filesystem::path> assetsDir;
    };

    GameHarness();
    explicit GameHarness(Config config);
    ~GameHarness();

    [[nodiscard]] app::Session& session() { return *session_; }
    // The running launch's context: its catalogues, daily mission, ad pacing and mute.
    [[nodiscard]] game::GameContext& context() { return *session_->context(); }
    [[nodiscard]] RecordingServer& server() { return *server_; }
    [[nodiscard]] const std::filesystem::path& dataDir() const { return dataDir_; }
    [[nodiscard]] std::filesystem::path databaseFile() const { return dataDir_ / "brackwell"; }

    void frames(int count);
    // Draws the current state and presents it, as a window's frame does (a headless frame draws nothing).
    void draw();
    // Runs frames until the game's clock reaches `ms` since launch.
    void runUntilMs(double ms);
    // Runs frames until `done` holds; false when it still does not after `maxFrames`.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 2000);
    // Launch, splash, preloader, and the hand-over to the main menu.
    void bootToMenu();

    // Presses the topmost visible button drawn with the texture and runs one frame; false if none is shown.
    bool press(const std::string& textureName);
    [[nodiscard]] bool isShown(const std::string& textureName) const;

    // The texts of the report posts the server received, in arrival order (after waiting briefly for the
    // ones still in flight).
    [[nodiscard]] std::vector<std::string> reportEvents();
    // Every post the game sent, in the order it sent them (the server may see another order).
    struct SentPost {
        std::string url;
        platform::FormFields fields;
    };
    [[nodiscard]] const std::vector<SentPost>& sentPosts() const { return *sent_; }
    // The event texts of the reports sent, in sending order.
    [[nodiscard]] std::vector<std::string> sentReportEvents() const;
    // The analytics event names written so far.
    [[nodiscard]] std::vector<std::string> analyticsEvents() const;

    // RGBA of one pixel of the rendered frame (device pixels).
    [[nodiscard]] std::uint32_t pixel(int x, int y);
    bool screenshot(const std::filesystem::path& path) { return session_->screenshot(path); }

private:
    Config config_;
    std::unique_ptr<TempDirectory> temp_;
    std::filesystem::path dataDir_;
    std::unique_ptr<RecordingServer> server_;
    std::shared_ptr<std::vector<SentPost>> sent_ = std::make_shared<std::vector<SentPost>>();
    std::unique_ptr<app::Session> session_;
};

} // namespace support
