#include "app/Logging.h"

#include "platform/Storage.h"

#include <SDL_log.h>
#include <cstdio>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

namespace app {

namespace {
constexpr std::size_t LOG_FILE_BYTES = 1024 * 1024;
constexpr std::size_t LOG_FILES_KEPT = 3;
// What is logged before the storage directory is known waits here and goes to the file when it opens.
constexpr std::size_t EARLY_LINES_KEPT = 2000;

std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> earlyLines;
std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> fileSink;

void removeSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    auto& sinks = spdlog::default_logger()->sinks();
    std::erase(sinks, sink);
}

// SDL reports its own failures (a lost audio device, a renderer falling back) through its log.
void logFromSdl(void* /*userdata*/, int /*category*/, SDL_LogPriority priority, const char* message) {
    spdlog::level::level_enum level = spdlog::level::info;
    switch (priority) {
    case SDL_LOG_PRIORITY_VERBOSE:
        level = spdlog::level::trace;
        break;
    case SDL_LOG_PRIORITY_DEBUG:
        level = spdlog::level::debug;
        break;
    case SDL_LOG_PRIORITY_WARN:
        level = spdlog::level::warn;
        break;
    case SDL_LOG_PRIORITY_ERROR:
        level = spdlog::level::err;
        break;
    case SDL_LOG_PRIORITY_CRITICAL:
        level = spdlog::level::critical;
        break;
    default:
        break;
    }
    spdlog::log(level, "sdl: {}", message);
}
} // namespace

void setUpLogging(bool verbose, std::shared_ptr<spdlog::sinks::sink> console) {
    if (!console) {
        console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    }
    console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    earlyLines = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(EARLY_LINES_KEPT);
    fileSink.reset();
    auto logger = std::make_shared<spdlog::logger>("brackwell", spdlog::sinks_init_list{console, earlyLines});
    logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
    // Every line a player's bug report may need is on disk before the next one: a crash loses none of it.
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
    SDL_LogSetOutputFunction(logFromSdl, nullptr);
    if (verbose) {
        SDL_LogSetAllPriority(SDL_LOG_PRIORITY_DEBUG);
    }
}

void attachFileLog(const std::filesystem::path& storageDirectory) {
    if (storageDirectory.empty()) {
        return;
    }
    if (fileSink) {
        removeSink(fileSink);
        fileSink.reset();
    }
    try {
        // The log is the player's to read and send; each file it rotates into is made so, whatever the umask.
        spdlog::file_event_handlers handlers;
        handlers.after_open = [](const spdlog::filename_t&, std::FILE* file) {
            ::fchmod(::fileno(file), static_cast<mode_t>(platform::READABLE_FILE_MODE));
        };
        fileSink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            (storageDirectory / "brackwell.log").string(), LOG_FILE_BYTES, LOG_FILES_KEPT, false, handlers);
    } catch (const spdlog::spdlog_ex& e) {
        spdlog::warn("log: no log file in {}: {}", storageDirectory.string(), e.what());
        return;
    }
    fileSink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    if (earlyLines) {
        for (const auto& line : earlyLines->last_raw()) {
            fileSink->log(line);
        }
        removeSink(earlyLines);
        earlyLines.reset();
    }
    fileSink->flush();
    spdlog::default_logger()->sinks().push_back(fileSink);
}

} // namespace app
