#include "app/Logging.h"

#include "app/LogSinks.h"
#include "platform/EchoText.h"
#include "platform/Storage.h"

#include <SDL_log.h>
#include <cstdio>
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

std::shared_ptr<EarlyLines> earlyLines;
std::shared_ptr<GuardedSink> fileSink;
std::filesystem::path fileDirectory;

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

void setUpLogging(bool verbose, std::shared_ptr<spdlog::sinks::sink> host) {
    if (!host) {
        host = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    }
    auto console = std::make_shared<GuardedSink>(std::move(host), "the terminal");
    console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    earlyLines = std::make_shared<EarlyLines>(EARLY_LINES_KEPT);
    fileSink.reset();
    fileDirectory.clear();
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
    // Tried once per directory: a file that could not be written is not tried again.
    if (storageDirectory.empty() || storageDirectory == fileDirectory) {
        return;
    }
    fileDirectory = storageDirectory;
    if (fileSink) {
        removeSink(fileSink);
        fileSink.reset();
    }
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> file;
    try {
        // The log is the player's to read and send; each file it rotates into is made so, whatever the umask.
        spdlog::file_event_handlers handlers;
        handlers.after_open = [](const spdlog::filename_t&, std::FILE* opened) {
            ::fchmod(::fileno(opened), static_cast<mode_t>(platform::READABLE_FILE_MODE));
        };
        file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            (storageDirectory / "brackwell.log").string(), LOG_FILE_BYTES, LOG_FILES_KEPT, false, handlers);
    } catch (const spdlog::spdlog_ex& e) {
        spdlog::warn("log: no log file in {}: {}", platform::echoText(storageDirectory.string()), e.what());
        return;
    }
    // Every write to the file, from here on, goes through the guard: a full disk gives the file up.
    auto guarded = std::make_shared<GuardedSink>(std::move(file), "the log file");
    guarded->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    if (earlyLines) {
        earlyLines->replay(*guarded);
        removeSink(earlyLines);
        earlyLines.reset();
    }
    guarded->flush();
    if (guarded->working()) {
        fileSink = guarded;
        spdlog::default_logger()->sinks().push_back(fileSink);
    }
}

} // namespace app
