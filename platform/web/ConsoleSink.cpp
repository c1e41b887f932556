/*
 * Sends formatted spdlog lines to the browser's console. The sink formats each message and hands
 * the text with its numeric level to a JavaScript function, which picks the console method.
 */
#include "platform/web/ConsoleSink.h"

#include <emscripten/emscripten.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>

namespace platform::web {

namespace {

// clang-format off
EM_JS(void, brackwellConsole, (int level, const char* text, int length), {
    var line = UTF8ToString(text, length);
    if (level <= 1) console.debug(line);
    else if (level === 2) console.log(line);
    else if (level === 3) console.warn(line);
    else console.error(line);
});
// clang-format on

// spdlog's levels: trace 0, debug 1, info 2, warn 3, err 4, critical 5.
class ConsoleSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
protected:
    // base_sink calls this from log; its null_mutex locks nothing, so the sink must be used from
    // one thread.
    void sink_it_(const spdlog::details::log_msg& message) override {
        spdlog::memory_buf_t line;
        formatter_->format(message, line);
        std::size_t length = line.size();
        // The console ends each line itself, so the formatter's line ending is cut off.
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) {
            --length;
        }
        brackwellConsole(static_cast<int>(message.level), line.data(), static_cast<int>(length));
    }
    void flush_() override {}
};

} // namespace

std::shared_ptr<spdlog::sinks::sink> makeConsoleSink() {
    return std::make_shared<ConsoleSink>();
}

} // namespace platform::web
