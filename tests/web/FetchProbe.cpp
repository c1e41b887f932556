// The browser's HTTP client on its own, for the browser test: four posts (answered, answered 404, never
// answered, refused) and what each ended with, written to the page as JSON in `window.probeResult`.
#include "platform/web/FetchHttpClient.h"

#include <emscripten/emscripten.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// The limit given to the client, which has to end the post that is never answered.
constexpr long TIMEOUT_MS = 400;

struct Probe {
    platform::FetchHttpClient client{TIMEOUT_MS};
    nlohmann::json results = nlohmann::json::object();
    std::size_t expected = 0;
    // True only while `frame` is inside the client's poll, so a result's `inPoll` tells whether
    // its callback ran from there.
    bool polling = false;
    double startedMs = 0;
};

// The static instance outlives `main`, which returns while requests are still open.
Probe& probe() {
    static Probe instance;
    return instance;
}

void frame() {
    Probe& p = probe();
    p.polling = true;
    p.client.poll();
    p.polling = false;
    // Both conditions are needed: each post has left a result and the client holds no open
    // request.
    if (p.results.size() == p.expected && p.client.inFlight() == 0) {
        emscripten_cancel_main_loop();
        // The string must live through the script call, which reads it by pointer.
        const std::string text = p.results.dump();
        EM_ASM({ window.probeResult = UTF8ToString($0); }, text.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    Probe& p = probe();
    const std::string refusedPort = argc > 1 ? argv[1] : "9";
    const std::map<std::string, std::string> posts = {
        {"answered", "/ok"},
        {"missing", "/missing"},
        {"silent", "/hang"},
        {"refused", "http://127.0.0.1:" + refusedPort + "/refused"},
    };
    p.expected = posts.size();
    p.startedMs = emscripten_get_now();
    for (const auto& [name, url] : posts) {
        // The ampersand and the space have to be escaped in a form body, so these values also
        // exercise the encoding.
        p.client.postForm(url, {{"idApp", "A&B"}, {"event", "one two"}},
                          [name = name](const platform::HttpResult& result) {
                              Probe& self = probe();
                              self.results[name] = {{"completed", result.completed},
                                                    {"status", result.status},
                                                    {"error", result.error},
                                                    {"inPoll", self.polling},
                                                    {"afterMs", emscripten_get_now() - self.startedMs}};
                          });
    }
    // With the last argument 0 this call returns at once, and the browser goes on calling `frame`
    // after `main` has ended.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
