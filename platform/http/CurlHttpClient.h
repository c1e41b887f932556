#pragma once

#include "platform/HttpClient.h"
#include "platform/http/HttpCompletions.h"

#include <curl/curl.h>
#include <deque>
#include <memory>
#include <unordered_map>

namespace platform {

// Form posts on libcurl's multi interface. Nothing here waits on the network: postForm only queues the
// request, and poll (once a frame, on the game's thread) moves every transfer on by what the sockets allow
// and runs the callbacks of the requests that ended. A request ends at the latest after `timeoutMs`, connect
// included. Replies are never read: a request counts as completed once its status line and headers are in.
class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(long timeoutMs);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void postForm(const std::string& url, const FormFields& fields,
                  std::function<void(const HttpResult&)> onEnd) override;
    void poll() override;
    [[nodiscard]] std::size_t inFlight() const override;
    [[nodiscard]] std::size_t failures() const override { return failures_; }

private:
    struct Request;

    void startWaiting();
    void collectFinished();

    // Opening a connection costs tens of microseconds: a burst of posts is spread over a few frames.
    static constexpr int MAX_STARTS_PER_POLL = 16;

    long timeoutMs_;
    CURLM* multi_ = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Request>> active_;
    std::deque<CURL*> waiting_;
    HttpCompletions ended_;
    bool polling_ = false;
    std::size_t failures_ = 0;
};

} // namespace platform
