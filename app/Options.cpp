#include "app/Options.h"

#include "platform/Calendar.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

namespace app {

std::optional<std::int64_t> parseLocalDateTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
        return std::nullopt;
    }
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) {
        return std::nullopt;
    }
    return platform::fromLocalTime(y, mo - 1, d, h, mi, s);
}

std::optional<int> parseOptions(int argc, const char* const* argv, Options& out) {
    CLI::App cli{"Captain Brackwell: an endless flight through a pirate sky", "brackwell"};
    cli.set_version_flag("--version", std::string(BRACKWELL_VERSION_TEXT));
    std::string size;
    std::string startTime;
    std::uint64_t seed = 0;
    double exitAfter = 0;
    cli.add_option("--data-dir", out.dataDir, "Storage directory for the database and the game's files");
    cli.add_option("--size", size, "Device screen in pixels, WxH (default 960x540)");
    cli.add_flag("--fullscreen", out.fullscreen,
                 "Start in full screen, laid out for the display's own resolution");
    cli.add_option("--pixel-ratio", out.pixelRatio,
                   "With --headless: output pixels per device pixel, as on a high-DPI display (default 1)")
        ->check(CLI::Range(1.0, 4.0));
    cli.add_option("--settings", out.settingsFile, "Settings file overriding the shipped one")
        ->check(CLI::ExistingFile);
    auto* seedOpt = cli.add_option("--seed", seed, "Fix the random sequence");
    cli.add_flag("--headless", out.headless, "No window and no audio device; simulated clock");
    cli.add_option("--frame-ms", out.frameMs, "Simulated clock step per frame in ms")
        ->check(CLI::Range(0.1, 1000.0));
    auto* startOpt =
        cli.add_option("--start-time", startTime, "Local wall-clock time at launch, YYYY-MM-DDTHH:MM:SS");
    cli.add_option("--script", out.scriptFile, "Timed input script")->check(CLI::ExistingFile);
    auto* exitOpt = cli.add_option("--exit-after", exitAfter, "Quit after this many ms on the game's clock")
                        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--verbose,-v", out.verbose, "Debug-level log");
    cli.add_flag("--autopilot", out.autopilot, "A bot plays the game through the player's input");
    cli.add_option("--runs", out.runs, "With --autopilot: play this many runs, then quit")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--summary", out.summaryFile, "With --autopilot: write a JSON summary of the runs");
    cli.add_option("--assets", out.assetsDir, "Directory of the game's data files");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char tail = 0;
        if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 160 || h < 120 || w > 8192 ||
            h > 8192) {
            std::cerr << "--size: expected WxH between 160x120 and 8192x8192, got \"" << size << "\"\n";
            return 2;
        }
        out.width = w;
        out.height = h;
    }
    if (*startOpt) {
        out.startTimeMs = parseLocalDateTime(startTime);
        if (!out.startTimeMs) {
            std::cerr << "--start-time: expected YYYY-MM-DDTHH:MM:SS, got \"" << startTime << "\"\n";
            return 2;
        }
    }
    if (*seedOpt) {
        out.seed = seed;
    }
    if (*exitOpt) {
        out.exitAfterMs = exitAfter;
    }
    return std::nullopt;
}

} // namespace app
