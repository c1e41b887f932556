#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asks for.
struct Options {
    std::string dataDir;
    int width = 960;
    int height = 540;
    bool fullscreen = false;
    // Window pixels per device pixel of a headless window, standing in for a high-DPI output.
    double pixelRatio = 1.0;
    std::string settingsFile;
    std::optional<std::uint64_t> seed;
    bool headless = false;
    // A headless run opens no audio device and watches no gamepads unless asked to (tests that listen to the
    // mixer, or plug in a virtual pad, do).
    bool audioWhenHeadless = false;
    bool gamepadsWhenHeadless = false;
    double frameMs = 1000.0 / 60.0;
    std::optional<std::int64_t> startTimeMs; // local wall-clock time at launch, as epoch ms
    std::string scriptFile;
    std::optional<double> exitAfterMs;
    bool verbose = false;
    bool autopilot = false;
    int runs = 0;
    std::string summaryFile;
    std::string assetsDir;
    // The browser calls each frame when it is time for it: the game does not wait between frames itself.
    bool hostPacesFrames = false;
};

// Parses argv. Returns the exit code to leave with straight away (0 after --help or --version, 2 for a bad
// option) or nullopt to run the game.
std::optional<int> parseOptions(int argc, const char* const* argv, Options& out);

// "YYYY-MM-DDTHH:MM:SS" in local time to epoch ms; nullopt when malformed.
std::optional<std::int64_t> parseLocalDateTime(const std::string& text);

} // namespace app
