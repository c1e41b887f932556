/*
 * Posts forms through one curl multi handle, driven from poll() without blocking on the network.
 * postForm() prepares a handle and puts it in both `active_`, which owns the request, and
 * `waiting_`. poll() then starts a few waiting requests, lets curl move data, collects the
 * finished ones and runs the callbacks gathered in `ended_`. Failures to set up or start a request
 * take the same way out through `ended_`. A request's time limit begins when it is started, not
 * while it waits.
 */
#include "platform/http/CurlHttpClient.h"

#include "platform/EchoText.h"

#include <mutex>
#include <spdlog/spdlog.h>

namespace platform {

struct CurlHttpClient::Request {
    std::function<void(const HttpResult&)> onEnd;
    std::string url;
    // True once the handle has joined the multi handle, and so must be removed from it before
    // cleanup.
    bool started = false;
    // curl writes here during the transfer, so the Request must stay at one address for as long as
    // its handle lives.
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

// The reply body is of no use to the game: the first bytes of it end the transfer instead of being read, so a
// large reply costs neither memory nor frame time.
std::size_t stopAtBody(char*, std::size_t, std::size_t, void*) {
    return 0;
}

} // namespace

CurlHttpClient::CurlHttpClient(long timeoutMs) : timeoutMs_(timeoutMs) {
    // curl's global set-up is per process, however many clients are made.
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& [easy, request] : active_) {
        if (request->started) {
            curl_multi_remove_handle(multi_, easy);
        }
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi_);
}

void CurlHttpClient::postForm(const std::string& url, const FormFields& fields,
                              std::function<void(const HttpResult&)> onEnd) {
    auto request = std::make_unique<Request>();
    request->onEnd = std::move(onEnd);
    request->url = url;
    CURL* easy = curl_easy_init();
    if (easy == nullptr || multi_ == nullptr) {
        ++failures_;
        ended_.add(std::move(request->onEnd), {false, 0, "the HTTP client could not be set up"});
        return;
    }
    const std::string body = encodeForm(fields);
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // The size must be set before the copy is made; without it curl would measure the body as a C
    // string. `body` is local, hence the copying option.
    ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size())) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs_) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs_) == CURLE_OK;
    // A redirect is not followed: a 302 reply ends the request with status 302.
    ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, stopAtBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorText) == CURLE_OK;
    if (!ok) {
        curl_easy_cleanup(easy);
        ++failures_;
        ended_.add(std::move(request->onEnd), {false, 0, "the request could not be made for " + url});
        return;
    }
    active_.emplace(easy, std::move(request));
    waiting_.push_back(easy);
}

void CurlHttpClient::startWaiting() {
    // Failed starts count towards the limit too, so one poll has a bounded amount of work here.
    for (int started = 0; started < MAX_STARTS_PER_POLL && !waiting_.empty(); ++started) {
        CURL* easy = waiting_.front();
        waiting_.pop_front();
        // Found without a check, since postForm() enters a handle in both containers and a waiting
        // one is not erased elsewhere.
        auto found = active_.find(easy);
        if (curl_multi_add_handle(multi_, easy) == CURLM_OK) {
            found->second->started = true;
            continue;
        }
        ++failures_;
        ended_.add(std::move(found->second->onEnd), {false, 0, "the request could not be started"});
        curl_easy_cleanup(easy);
        active_.erase(found);
    }
}

void CurlHttpClient::poll() {
    // A callback that polls again would deliver the rest out of order; the outer poll finishes the job.
    if (polling_) {
        return;
    }
    polling_ = true;
    startWaiting();
    if (!active_.empty()) {
        int running = 0;
        curl_multi_perform(multi_, &running);
        collectFinished();
    }
    // Run after the loops over `active_` and `waiting_` are done, so a callback that posts again
    // does not change them midway.
    ended_.run();
    polling_ = false;
}

void CurlHttpClient::collectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = message->easy_handle;
        // Copied out now, because `message` is no longer valid once the handle is removed from the
        // multi handle.
        const CURLcode code = message->data.result;
        auto found = active_.find(easy);
        if (found == active_.end()) {
            continue;
        }
        Request& request = *found->second;
        HttpResult result;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // stopAtBody() makes curl report a write error for a reply with a body, so a 200 with text
        // arrives as CURLE_WRITE_ERROR with status 200 and counts as completed. So does a 404: the
        // status is passed on, not judged.
        if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && status != 0)) {
            result.completed = true;
            result.status = status;
        } else {
            ++failures_;
            result.error = request.errorText[0] != '\0' ? request.errorText : curl_easy_strerror(code);
            if (spdlog::should_log(spdlog::level::debug)) {
                spdlog::debug("post to {} failed: {}", platform::echoText(request.url),
                              platform::echoText(result.error));
            }
        }
        // The callback is moved out before the erase below, which destroys `request`.
        ended_.add(std::move(request.onEnd), std::move(result));
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        active_.erase(found);
    }
}

std::size_t CurlHttpClient::inFlight() const {
    // Counts waiting and running requests, plus ended ones still held in `ended_`.
    return active_.size() + ended_.size();
}

} // namespace platform
