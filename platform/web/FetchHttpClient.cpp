/*
 * Posts forms through emscripten's fetch and queues the outcomes for poll. Each post allocates a
 * Request that travels as the fetch's user data and is deleted in onFinished, or at once if the
 * fetch cannot start. Finishing moves a request from active_ to ended_, so inFlight counts it
 * until poll takes it up.
 */
#include "platform/web/FetchHttpClient.h"

#include <algorithm>
#include <cstring>
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <spdlog/spdlog.h>

namespace platform {

struct FetchHttpClient::Request {
    // Null once the client is gone: the browser still answers, and the answer is then only freed.
    FetchHttpClient* owner = nullptr;
    std::function<void(const HttpResult&)> onEnd;
    std::string url;
    std::string body;
    double startedMs = 0;
};

FetchHttpClient::FetchHttpClient(long timeoutMs) : timeoutMs_(timeoutMs) {}

FetchHttpClient::~FetchHttpClient() {
    // The requests are not deleted here, because their fetches still point to them; onFinished
    // frees each one later.
    for (Request* request : requests_) {
        request->owner = nullptr;
    }
}

void FetchHttpClient::postForm(const std::string& url, const FormFields& fields,
                               std::function<void(const HttpResult&)> onEnd) {
    auto* request = new Request{this, std::move(onEnd), url, encodeForm(fields), emscripten_get_now()};
    static const char* const HEADERS[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = HEADERS;
    // Fetch reads the body from this memory until it finishes, so the Request must outlive it.
    attr.requestData = request->body.data();
    attr.requestDataSize = request->body.size();
    // At least 1, since a timeout of 0 means no limit to the browser.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, timeoutMs_));
    attr.userData = request;
    attr.onsuccess = onFinished;
    attr.onerror = onFinished;
    requests_.push_back(request);
    ++active_;
    if (emscripten_fetch(&attr, url.c_str()) == nullptr) {
        requests_.pop_back();
        --active_;
        // Queued like any other failure, so the handler runs from poll and never inside postForm.
        ended_.add(std::move(request->onEnd), {false, 0, "the request could not be made for " + url});
        delete request;
    }
}

// Runs from the browser's event loop, outside any frame.
void FetchHttpClient::onFinished(emscripten_fetch_t* fetch) {
    auto* request = static_cast<Request*>(fetch->userData);
    FetchHttpClient* owner = request->owner;
    if (owner != nullptr) {
        HttpResult result;
        // Status 0 means no HTTP answer arrived; a 404 or 500 still counts as completed.
        if (fetch->status != 0) {
            result.completed = true;
            result.status = fetch->status;
        } else if (emscripten_get_now() - request->startedMs >= static_cast<double>(owner->timeoutMs_) - 1) {
            result.error = "timed out after " + std::to_string(owner->timeoutMs_) + " ms";
        } else {
            result.error = "no answer from the server (refused, offline or blocked)";
        }
        if (!result.completed) {
            spdlog::debug("post to {} failed: {}", request->url, result.error);
        }
        owner->ended_.add(std::move(request->onEnd), std::move(result));
        owner->requests_.erase(std::find(owner->requests_.begin(), owner->requests_.end(), request));
        --owner->active_;
    }
    emscripten_fetch_close(fetch);
    delete request;
}

} // namespace platform
