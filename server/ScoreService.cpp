/*
 * Answers the score server's requests. `handle` picks the answer by method and path; a post goes
 * through form check, rate limits and store in turn, and is acknowledged once it is stored.
 * Refused posts are counted in memory by day and reason, and `flushRefusals` moves those counts to
 * the store. Separate mutexes guard the counts and the output, and neither is held while the store
 * is called.
 */
#include "server/ScoreService.h"
#include "server/Clock.h"

#include "platform/http/FormDecoding.h"
#include "server/pages/Pages.h"
#include "server/posts/PostCheck.h"

#include <array>
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

namespace server {

namespace {

const std::array<std::string, 4> SCRIPTS = {"saveScore.php", "saveScoreTest.php", "saveReport.php",
                                            "saveReportTest.php"};
const std::string ENDPOINT_FOLDER = "/brackwell/android/";

// The script a path names, when it is one of the game's endpoints (any folder above "brackwell").
std::string endpointScript(const std::string& path) {
    // Compares the end of the path: "/x/brackwell/android/saveScore.php" gives "saveScore.php".
    // The tail starts with a slash, so a folder whose name merely ends in "brackwell" does not
    // match.
    for (const std::string& script : SCRIPTS) {
        const std::string tail = ENDPOINT_FOLDER + script;
        if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0) {
            return script;
        }
    }
    return {};
}

// `no-cache` lets a cache keep the answer but makes it ask again before using it, so the figures
// do not go stale.
http::Response json(std::string body) {
    http::Response response = http::textResponse(200, std::move(body));
    response.contentType = "application/json";
    response.headers.emplace_back("Cache-Control", "no-cache");
    return response;
}

http::Response html(std::string body) {
    http::Response response = http::textResponse(200, std::move(body));
    response.contentType = "text/html; charset=utf-8";
    response.headers.emplace_back("Cache-Control", "no-cache");
    return response;
}

} // namespace

ScoreService::ScoreService(Store& store, ServiceOptions options, std::ostream& out)
    : store_(store), options_(options), out_(out),
      reportsByInstallation_(options.reportsPerSecond, options.reportBurst),
      scoresByInstallation_(options.scoresPerSecond, options.scoreBurst),
      byAddress_(options.addressPerSecond, options.addressBurst) {}

// `files_` has no lock, so call this before requests are being handled.
bool ScoreService::serveFolder(const std::filesystem::path& root) {
    files_ = http::StaticFiles::open(root);
    return files_.has_value();
}

// A limit of 0 makes the HTTP server refuse a GET that announces a body before it reaches
// `handle`.
std::size_t ScoreService::bodyLimit(const http::Request& request) const {
    return request.method == "POST" ? MAX_POST_BYTES : 0;
}

// Posts are settled first, so a post to a page's path gets 404 and not the page.
http::Response ScoreService::handle(const http::Request& request) {
    if (request.method == "POST") {
        const std::string script = endpointScript(request.path);
        return script.empty() ? http::textResponse(404, "not found\n") : post(request, script);
    }
    if (request.method != "GET" && request.method != "HEAD") {
        return http::textResponse(405, "method not allowed\n");
    }
    if (request.path == "/health") {
        return store_.healthy() ? http::textResponse(200, "ok\n") : http::textResponse(503, "store down\n");
    }
    if (request.path == "/leaderboard" || request.path == "/leaderboard.json") {
        // Of the two paths let in here, the one ending in 'n' is the ".json" twin; the operator
        // pages are told apart in the same way.
        return leaderboard(request, request.path.back() == 'n');
    }
    if (request.path == "/operator" || request.path == "/operator.json") {
        return operatorPage(request.path.back() == 'n');
    }
    return files_ ? files_->serve(request) : http::textResponse(404, "not found\n");
}

// The checks run from cheap to costly, and each refusal is counted and printed before it is
// answered. The time of receipt is taken once, so the check and the refusal count agree on the day
// even around midnight.
http::Response ScoreService::post(const http::Request& request, const std::string& script) {
    const std::int64_t received = wallClockMs();
    const auto refuse = [&](const std::string& reason, const platform::FormFields& fields, int status) {
        count(reason, received);
        print(request, script, fields, reason);
        return http::textResponse(status, reason + "\n");
    };
    // Compares the beginning alone, so a value followed by "; charset=utf-8" is accepted.
    if (request.header("content-type").rfind("application/x-www-form-urlencoded", 0) != 0) {
        return refuse("content type", {}, 400);
    }
    const platform::FormFields fields = platform::decodeForm(request.body);
    CheckedPost checked = checkPost(script, fields, received);
    if (const Refusal* refusal = std::get_if<Refusal>(&checked)) {
        return refuse(refusal->text, fields, 400);
    }
    // The limiters get the steady clock, which does not jump when the wall clock is set. Posts
    // that failed the check have already left, so they use up no allowance.
    const auto now = std::chrono::steady_clock::now();
    if (!byAddress_.allow(address(request), now)) {
        return refuse("too many from one address", fields, 429);
    }
    try {
        if (ReportPost* report = std::get_if<ReportPost>(&checked)) {
            // A report without an installation id is held back by the address limit alone; the
            // same goes for scores below.
            if (!report->idApp.empty() && !reportsByInstallation_.allow(report->idApp, now)) {
                return refuse("too many from one installation", fields, 429);
            }
            store_.addReport(*report);
        } else {
            ScorePost& score = std::get<ScorePost>(checked);
            if (!score.idApp.empty() && !scoresByInstallation_.allow(score.idApp, now)) {
                return refuse("too many from one installation", fields, 429);
            }
            store_.addScore(score);
        }
    } catch (const StoreError& e) {
        // Not kept, so not acknowledged: the game ignores the answer, a proxy or a test does not.
        std::lock_guard lock(outMutex_);
        std::cerr << "brackwell_score_server: a post was not kept: " << e.what() << std::endl;
        return http::textResponse(503, "not kept\n");
    }
    // Reached once the store has taken the post, so a line marked valid stands for a stored one.
    print(request, script, fields, {});
    return http::textResponse(200, "OK\n");
}

http::Response ScoreService::leaderboard(const http::Request& request, bool asJson) {
    const std::int64_t now = wallClockMs();
    std::string idApp = request.queryValue("idApp");
    const bool ownAsked = isInstallationId(idApp);
    // Anything that is not an installation id is dropped before it reaches the store, and the page
    // is told that no own rank was asked for.
    if (!ownAsked) {
        idApp.clear();
    }
    std::vector<Period> periods = {{"today", "Today", {}},
                                   {"week", "This week", {}},
                                   {"year", "This year", {}},
                                   {"all", "All time", {}}};
    // In the same order as `periods`, since both are read with one index; 0 is the epoch and so
    // takes in everything.
    const std::int64_t since[] = {startOfUtcDay(now), startOfUtcWeek(now), startOfUtcYear(now), 0};
    try {
        for (std::size_t i = 0; i < periods.size(); ++i) {
            periods[i].board = store_.leaderboard(since[i], idApp, 100);
        }
    } catch (const StoreError&) {
        return http::textResponse(503, "the leaderboard is not available now\n");
    }
    return asJson ? json(leaderboardJson(periods)) : html(leaderboardHtml(periods, ownAsked));
}

http::Response ScoreService::operatorPage(bool asJson) {
    // Writes the waiting counts first, so that the figures read next include them.
    flushRefusals();
    try {
        const OperatorFigures figures = store_.operatorFigures(wallClockMs(), 14);
        return asJson ? json(operatorJson(figures)) : html(operatorHtml(figures));
    } catch (const StoreError&) {
        return http::textResponse(503, "the figures are not available now\n");
    }
}

void ScoreService::refusedEarly(const http::Request& request, int status, const std::string& reason) {
    (void)status;
    // Only posts are counted: a page asked for too slowly is not a refused post.
    if (request.method.empty() || request.method == "POST") {
        count(reason, wallClockMs());
    }
}

// The key pairs the UTC day with the reason, and a first refusal starts from 0.
void ScoreService::count(const std::string& reason, std::int64_t at) {
    std::lock_guard lock(refusalsMutex_);
    ++refusals_[{utcDay(at), reason}];
}

void ScoreService::flushRefusals() {
    std::map<std::pair<int, std::string>, std::int64_t> taken;
    {
        std::lock_guard lock(refusalsMutex_);
        // Taking the whole map by a swap keeps the lock short, and `count` can go on filling the
        // empty one while the store writes.
        taken.swap(refusals_);
    }
    std::map<int, std::map<std::string, std::int64_t>> byDay;
    for (const auto& [key, counted] : taken) {
        // Regroups by day, as the store takes one day at a time: (5, "a"): 2 and (5, "b"): 1
        // become day 5 with both reasons.
        byDay[key.first][key.second] += counted;
    }
    for (const auto& [day, counts] : byDay) {
        try {
            store_.addRefusals(day, counts);
        } catch (const StoreError&) {
            // Added and not assigned, because new refusals with the same key may have been counted
            // meanwhile. Days already written are not put back, so they are not counted twice.
            std::lock_guard lock(refusalsMutex_);
            for (const auto& [reason, counted] : counts) {
                refusals_[{day, reason}] += counted;
            }
        }
    }
}

void ScoreService::print(const http::Request& request, const std::string& script,
                         const platform::FormFields& fields, const std::string& refusal) {
    if (!options_.printPosts) {
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = wallClockMs();
    line["script"] = script;
    line["path"] = request.path;
    line["fields"] = nlohmann::ordered_json::object();
    for (const auto& [name, value] : fields) {
        line["fields"][name] = value;
    }
    line["valid"] = refusal.empty();
    if (!refusal.empty()) {
        line["refused"] = refusal;
    }
    // An indent of -1 keeps the object on one line. Posted bytes that are not UTF-8 are replaced,
    // where the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The text is built before the lock is taken, and the lock keeps lines from different threads
    // apart.
    std::lock_guard lock(outMutex_);
    out_ << text << '\n';
    out_.flush();
}

std::string ScoreService::address(const http::Request& request) const {
    if (options_.trustForwarded) {
        const std::string& forwarded = request.header("x-forwarded-for");
        // From "a, b" this takes "b", the entry added last. With the header missing or its last
        // entry blank, the connection's own peer is used.
        const std::size_t comma = forwarded.rfind(',');
        std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
        while (!last.empty() && last.front() == ' ') {
            last.erase(0, 1);
        }
        if (!last.empty()) {
            return last;
        }
    }
    return request.peer;
}

} // namespace server
