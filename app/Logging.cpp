#include "app/Logging.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace app {

namespace {
constexpr std::size_t LOG_FILE_BYTES = 1024 * 1024;
constexpr std::size_t LOG_FILES_KEPT = 3;
} // namespace

void setUpLogging(bool verbose) {
    auto logger = std::make_shared<spdlog::logger>("brackwell",
                                                   std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    spdlog::set_default_logger(logger);
}

void attachFileLog(const std::filesystem::path& storageDirectory) {
    if (storageDirectory.empty()) {
        return;
    }
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            (storageDirectory / "brackwell.log").string(), LOG_FILE_BYTES, LOG_FILES_KEPT);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        spdlog::default_logger()->sinks().push_back(sink);
    } catch (const spdlog::spdlog_ex& e) {
        spdlog::warn("log: no log file in {}: {}", storageDirectory.string(), e.what());
    }
}

} // namespace app
