/*
 * Holds ended requests until run hands each result to its handler.
 */
#include "platform/http/HttpCompletions.h"

#include <spdlog/spdlog.h>

namespace platform {

void HttpCompletions::add(std::function<void(const HttpResult&)> onEnd, HttpResult result) {
    ended_.push_back({std::move(onEnd), std::move(result)});
}

void HttpCompletions::run() {
    if (runningNow_) {
        return;
    }
    runningNow_ = true;
    // Handlers may call add while the loop runs: that fills ended_, not the vector being walked,
    // and waits for the next run.
    running_.swap(ended_);
    for (auto& item : running_) {
        if (!item.onEnd) {
            continue;
        }
        try {
            item.onEnd(item.result);
        } catch (const std::exception& e) {
            spdlog::error("an HTTP completion handler failed: {}", e.what());
        }
    }
    running_.clear();
    runningNow_ = false;
}

} // namespace platform
