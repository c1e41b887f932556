#pragma once

#include "platform/HttpClient.h"
#include "platform/http/HttpCompletions.h"

#include <string>
#include <vector>

struct emscripten_fetch_t;

namespace platform {

// Form posts in the browser, on emscripten's fetch (an XMLHttpRequest underneath). The browser carries each
// request on its own; its answer is kept until the next poll, so the callbacks run on the game's thread
// between two frames' work, as the desktop client's do. The rules are the desktop's: a request ends at the
// latest after `timeoutMs`; any answer with a status counts as completed, whatever the status; no answer
// (refused, offline, timed out) is a failure with a reason. Unlike libcurl, the browser follows redirects.
class FetchHttpClient final : public HttpClient {
public:
    explicit FetchHttpClient(long timeoutMs);
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void postForm(const std::string& url, const FormFields& fields,
                  std::function<void(const HttpResult&)> onEnd) override;
    void poll() override { ended_.run(); }
    [[nodiscard]] std::size_t inFlight() const override { return active_ + ended_.size(); }

private:
    struct Request;
    static void onFinished(emscripten_fetch_t* fetch);

    long timeoutMs_;
    std::size_t active_ = 0;
    std::vector<Request*> requests_;
    HttpCompletions ended_;
};

} // namespace platform
