#include "app/Options.h"

#include "platform/Calendar.h"
#include "platform/EchoText.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace app {

std::optional<std::int64_t> parseLocalDateTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
        return std::nullopt;
    }
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59) {
        return std::nullopt;
    }
    // The C library rolls a day that does not exist (31 February, an hour skipped when the clocks go
    // forward) over into the next one; such a time is refused instead.
    const std::int64_t ms = platform::fromLocalTime(y, mo - 1, d, h, mi, s);
    const platform::LocalTime back = platform::toLocalTime(ms);
    if (back.year != y || back.month != mo - 1 || back.day != d || back.hour != h || back.minute != mi ||
        back.second != s) {
        return std::nullopt;
    }
    return ms;
}

namespace {

// Accepts only finite numbers: "nan" and "inf" read as doubles, and pass every range check.
const CLI::Validator FINITE(
    [](std::string& input) -> std::string {
        double value = 0;
        if (!CLI::detail::lexical_cast(input, value) || !std::isfinite(value)) {
            return "expected a finite number, got \"" + platform::echoText(input) + "\"";
        }
        return {};
    },
    "FINITE");

// A whole number from 0 to 2^64 - 1, digits only (the library would wrap "-1" round to 2^64 - 1).
std::optional<std::uint64_t> parseSeed(const std::string& text) {
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(value);
}

int badOption(const std::string& message) {
    std::cerr << message << "\nRun with --help for more information.\n";
    return 2;
}

} // namespace

std::optional<int> parseOptions(int argc, const char* const* argv, Options& out) {
    CLI::App cli{"Captain Brackwell: an endless flight through a pirate sky", "brackwell"};
    cli.set_version_flag("--version", std::string(BRACKWELL_VERSION_TEXT));
    std::string size;
    std::string startTime;
    std::string seed;
    double exitAfter = 0;
    auto* dataDirOpt =
        cli.add_option("--data-dir", out.dataDir, "Storage directory for the database and the game's files");
    cli.add_option("--size", size, "Device screen in pixels, WxH (default 960x540)");
    cli.add_flag("--fullscreen", out.fullscreen,
                 "Start in full screen, laid out for the display's own resolution");
    cli.add_option("--pixel-ratio", out.pixelRatio,
                   "With --headless: output pixels per device pixel, as on a high-DPI display (default 1)")
        ->check(FINITE)
        ->check(CLI::Range(1.0, 4.0));
    cli.add_option("--settings", out.settingsFile, "Settings file overriding the shipped one")
        ->check(CLI::ExistingFile);
    auto* seedOpt = cli.add_option("--seed", seed, "Fix the random sequence");
    cli.add_flag("--headless", out.headless, "No window and no audio device; simulated clock");
    cli.add_option("--frame-ms", out.frameMs, "Simulated clock step per frame in ms")
        ->check(FINITE)
        ->check(CLI::Range(0.1, 1000.0));
    auto* startOpt =
        cli.add_option("--start-time", startTime, "Local wall-clock time at launch, YYYY-MM-DDTHH:MM:SS");
    cli.add_option("--script", out.scriptFile, "Timed input script")->check(CLI::ExistingFile);
    auto* exitOpt = cli.add_option("--exit-after", exitAfter, "Quit after this many ms on the game's clock")
                        ->check(FINITE)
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
        if (e.get_exit_code() == 0) {
            return cli.exit(e);
        }
        // The library's message quotes the value as given; it goes out cut and escaped like any other.
        return badOption(platform::echoText(e.what()));
    }
    if (*dataDirOpt && out.dataDir.empty()) {
        return badOption("--data-dir: expected a directory, got an empty name");
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char tail = 0;
        if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 160 || h < 120 || w > 8192 ||
            h > 8192) {
            return badOption("--size: expected WxH between 160x120 and 8192x8192, got \"" +
                             platform::echoText(size) + "\"");
        }
        out.width = w;
        out.height = h;
    }
    if (*startOpt) {
        out.startTimeMs = parseLocalDateTime(startTime);
        if (!out.startTimeMs) {
            return badOption(
                "--start-time: expected a date and time that exist, YYYY-MM-DDTHH:MM:SS, got \"" +
                platform::echoText(startTime) + "\"");
        }
    }
    if (*seedOpt) {
        out.seed = parseSeed(seed);
        if (!out.seed) {
            return badOption("--seed: expected a whole number from 0 to 18446744073709551615, got \"" +
                             platform::echoText(seed) + "\"");
        }
    }
    if (*exitOpt) {
        out.exitAfterMs = exitAfter;
    }
    return std::nullopt;
}

} // namespace app
