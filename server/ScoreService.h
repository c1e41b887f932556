#pragma once

#include "platform/HttpClient.h"
#include "server/http/Http.h"
#include "server/http/StaticFiles.h"
#include "server/posts/RateLimiter.h"
#include "server/store/Store.h"

#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace server {

struct ServiceOptions {
    // One JSON line per post on the output, refused ones included.
    bool printPosts = true;
    // Per installation: a player taps a few buttons a second and finishes a run every few seconds at the
    // quickest; the game also sends the runs it kept while offline one after another at launch.
    double reportsPerSecond = 5;
    double reportBurst = 60;
    double scoresPerSecond = 0.5;
    double scoreBurst = 30;
    // Per address, where many players may share one (a school, a carrier's NAT). 0 turns it off.
    double addressPerSecond = 100;
    double addressBurst = 400;
    // Behind a proxy of ours, the player's address is the last one the proxy put in X-Forwarded-For.
    bool trustForwarded = false;
};

// What the service answers: the game's four endpoints, the leaderboard and operator pages with their JSON
// twins, a health check, and the web build's files when a folder is given.
class ScoreService {
public:
    ScoreService(Store& store, ServiceOptions options, std::ostream& out);

    // Also serves the folder's files; false when it is not a folder.
    bool serveFolder(const std::filesystem::path& root);

    [[nodiscard]] http::Response handle(const http::Request& request);
    // The largest body a request may carry: a post of the game's size, nothing on any other method.
    [[nodiscard]] std::size_t bodyLimit(const http::Request& request) const;
    // Counts a post refused before it was read (too large, too slow, too many connections).
    void refusedEarly(const http::Request& request, int status, const std::string& reason);
    // Writes the refused posts counted since the last call to the store; kept for the next call when the
    // store is down.
    void flushRefusals();

private:
    [[nodiscard]] http::Response post(const http::Request& request, const std::string& script);
    [[nodiscard]] http::Response leaderboard(const http::Request& request, bool json);
    [[nodiscard]] http::Response operatorPage(bool json);
    void count(const std::string& reason, std::int64_t nowMs);
    void print(const http::Request& request, const std::string& script, const platform::FormFields& fields,
               const std::string& refusal);
    [[nodiscard]] std::string address(const http::Request& request) const;

    Store& store_;
    ServiceOptions options_;
    std::ostream& out_;
    std::mutex outMutex_;
    std::optional<http::StaticFiles> files_;
    RateLimiter reportsByInstallation_;
    RateLimiter scoresByInstallation_;
    RateLimiter byAddress_;
    std::mutex refusalsMutex_;
    std::map<std::pair<int, std::string>, std::int64_t> refusals_;
};

} // namespace server
