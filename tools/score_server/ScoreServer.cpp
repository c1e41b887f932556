/*
 * Receives the game's form posts over HTTP and can serve a folder of files beside them. A post is
 * decoded, checked against a fixed list of fields, stored, printed as one JSON line and then
 * answered with 200 or 400. A GET is mapped to a file inside the folder and answered with it, with
 * its packed copy, or with 304 when the client already has it. Handlers run on the HTTP library's
 * threads, so printing is guarded by a mutex. Set-up goes in order: `serveFolder` if wanted,
 * `bind`, then `listen`, which blocks until `stop`.
 */
#include "tools/score_server/ScoreServer.h"

#include "platform/Storage.h"
#include "platform/http/FormDecoding.h"
#include "tools/score_server/PostStore.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

// The order counts here and in the score list, as `hasFields` compares position by position.
const std::array<std::string, 4> REPORT_FIELDS = {"idApp", "event", "sessionId", "versionNumber"};
const std::array<std::string, 6> SCORE_FIELDS = {"idApp",       "score",  "max_score",
                                                 "total_score", "credit", "total_credit"};

bool isInteger(const std::string& text) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    // Catches both the empty text and a lone minus sign. "-5" passes, "+5" and "1.0" do not, and
    // there is no limit on length.
    if (i == text.size()) {
        return false;
    }
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// Accepts exactly the given names in the given order, so a missing, extra or repeated field makes
// the post invalid. With `numbers` set, each value after the first must be an integer; the first,
// `idApp`, may hold anything.
template <std::size_t N>
bool hasFields(const platform::FormFields& fields, const std::array<std::string, N>& names, bool numbers) {
    if (fields.size() != N) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (fields[i].first != names[i] || (numbers && i > 0 && !isInteger(fields[i].second))) {
            return false;
        }
    }
    return true;
}

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct ContentType {
    const char* extension;
    const char* type;
    // The HTTP library compresses text itself for a client that takes it; other files have a .gz copy.
    bool compressedOnTheFly;
};

const ContentType CONTENT_TYPES[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".wasm", "application/wasm", false},
    {".data", "application/octet-stream", false},
    {".json", "application/json", true},
    {".webmanifest", "application/manifest+json", false},
    {".css", "text/css; charset=utf-8", true},
    {".png", "image/png", false},
    {".svg", "image/svg+xml", true},
    {".ogg", "audio/ogg", false},
    {".txt", "text/plain; charset=utf-8", true},
};

// The comparison is case-sensitive, and an extension not in the table is sent as plain bytes.
const ContentType& contentType(const std::filesystem::path& file) {
    static const ContentType BINARY = {"", "application/octet-stream", false};
    const std::string extension = file.extension().string();
    for (const ContentType& known : CONTENT_TYPES) {
        if (extension == known.extension) {
            return known;
        }
    }
    return BINARY;
}

// The file under `root` that a request path names, or empty when it names none: no ".." segment, no
// escape through a link, a folder means its index.html.
std::filesystem::path fileUnder(const std::filesystem::path& root, const std::string& requestPath) {
    if (requestPath.empty() || requestPath[0] != '/' || requestPath.find('\0') != std::string::npos) {
        return {};
    }
    // Normalising first leaves ".." only where the path climbs above the root: "sub/../index.html"
    // becomes "index.html" and passes, "sub/../../secret.txt" becomes "../secret.txt" and is
    // refused.
    std::filesystem::path relative = std::filesystem::path(requestPath.substr(1)).lexically_normal();
    for (const auto& part : relative) {
        if (part == "..") {
            return {};
        }
    }
    std::error_code ec;
    // If `relative` is itself absolute, as for a request of "//etc/x", it replaces `root` here;
    // the comparison at the end then refuses it.
    std::filesystem::path file = root / relative;
    if (std::filesystem::is_directory(file, ec)) {
        file /= "index.html";
    }
    // Resolves links, so that the check below sees where the file really lies. A missing file
    // gives no error here and is caught by the regular-file test.
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
    if (ec || !std::filesystem::is_regular_file(real, ec)) {
        return {};
    }
    // Compares whole path components: for the root /srv/site, the file /srv/site2/a differs at the
    // third name, though its text starts the same. This needs `root` to be canonical, which
    // `serveFolder` sees to.
    const auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end() ? real : std::filesystem::path();
}

} // namespace

ScoreServer::ScoreServer(PostStore& store, std::ostream& out)
    : store_(store), out_(out), server_(std::make_unique<httplib::Server>()) {
    // In seconds: an idle connection is not kept open longer than this.
    server_->set_keep_alive_timeout(1);
    // The leading `.*` accepts any folder in front, as in /games/brackwell/android/saveScore.php.
    // The group captures the script name without its extension.
    server_->Post(R"(.*/brackwell/android/(saveScore|saveScoreTest|saveReport|saveReportTest)\.php)",
                  [this](const httplib::Request& request, httplib::Response& response) {
                      PostStore::Post post;
                      post.receivedMs = nowMs();
                      post.script = request.matches[1].str() + ".php";
                      post.path = request.path;
                      post.body = request.body;
                      post.fields = platform::decodeForm(request.body);
                      // The prefix covers saveReport.php and saveReportTest.php; the other two
                      // scripts take the score fields.
                      post.valid = post.script.rfind("saveReport", 0) == 0
                                       ? hasFields(post.fields, REPORT_FIELDS, false)
                                       : hasFields(post.fields, SCORE_FIELDS, true);
                      // Stored before it is printed, as the line carries the row id. Invalid posts
                      // are stored too.
                      const std::int64_t id = store_.add(post);

                      nlohmann::ordered_json line;
                      line["id"] = id;
                      line["time"] = post.receivedMs;
                      line["script"] = post.script;
                      line["path"] = post.path;
                      line["fields"] = nlohmann::ordered_json::object();
                      for (const auto& [name, value] : post.fields) {
                          // A repeated name keeps only its last value in the printed line, while
                          // the stored row has them all.
                          line["fields"][name] = value;
                      }
                      line["valid"] = post.valid;
                      {
                          // Keeps lines from different threads whole. The store has its own lock,
                          // so lines may come out in another order than their ids.
                          std::lock_guard lock(outMutex_);
                          out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
                          // Without the flush a program reading the output through a pipe could
                          // wait long for the line.
                          out_.flush();
                      }
                      response.status = post.valid ? 200 : 400;
                      response.set_content(post.valid ? "OK\n" : "unexpected fields\n", "text/plain");
                  });
}

ScoreServer::~ScoreServer() = default;

// Returns false, with no route added, when the folder does not exist or is not a directory. Call
// it before `listen`, since the running server's threads read the list of routes.
bool ScoreServer::serveFolder(const std::filesystem::path& root) {
    std::error_code ec;
    // `fileUnder` compares resolved paths with this one; a root that still held a link would match
    // none of them.
    root_ = std::filesystem::canonical(root, ec);
    if (ec || !std::filesystem::is_directory(root_, ec)) {
        return false;
    }
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        const std::filesystem::path file = fileUnder(root_, request.path);
        if (file.empty()) {
            response.status = 404;
            response.set_content("not found\n", "text/plain");
            return;
        }
        // The copy that goes out: the .gz one to a client that takes it, where the text is not compressed
        // on the fly.
        const ContentType& type = contentType(file);
        std::error_code ec;
        std::filesystem::path sent = file;
        if (!type.compressedOnTheFly &&
            request.get_header_value("Accept-Encoding").find("gzip") != std::string::npos) {
            std::filesystem::path packed = file;
            packed += ".gz";
            // A packed copy older than its original is passed over, so a rebuilt file is not
            // hidden by a stale .gz.
            if (std::filesystem::is_regular_file(packed, ec) &&
                std::filesystem::last_write_time(packed, ec) >= std::filesystem::last_write_time(file, ec)) {
                sent = packed;
                response.set_header("Content-Encoding", "gzip");
            }
        }
        // The page's own service worker keeps the offline copy; the browser asks again every time, and an
        // unchanged file is answered without its body.
        const auto size = std::filesystem::file_size(sent, ec);
        const auto changed = std::filesystem::last_write_time(sent, ec).time_since_epoch().count();
        // Size and write time change the tag when the file changes, and the suffix keeps the
        // packed and plain copies apart: 11 packed bytes give "11-<time>-gz".
        const std::string tag =
            "\"" + std::to_string(size) + "-" + std::to_string(changed) + (sent == file ? "" : "-gz") + "\"";
        response.set_header("Cache-Control", "no-cache");
        response.set_header("Vary", "Accept-Encoding");
        response.set_header("ETag", tag);
        if (request.get_header_value("If-None-Match") == tag) {
            response.status = 304;
            return;
        }
        const std::optional<std::string> body = platform::readFile(sent);
        if (!body) {
            response.status = 500;
            response.set_content("cannot read the file\n", "text/plain");
            return;
        }
        // The type comes from the file asked for, not from the .gz name, so a packed wasm still
        // goes out as application/wasm.
        response.set_content(*body, type.type);
    });
    return true;
}

// Returns the port in use, or -1 on failure. Port 0 lets the system choose a free one, and the
// return value is how the caller learns it.
int ScoreServer::bind(const std::string& host, int port) {
    if (port == 0) {
        return server_->bind_to_any_port(host);
    }
    return server_->bind_to_port(host, port) ? port : -1;
}

// Needs a successful `bind` first, and holds the calling thread until the server stops.
bool ScoreServer::listen() {
    return server_->listen_after_bind();
}

// Makes `listen` return, so it has to be called from another thread than the one blocked there.
void ScoreServer::stop() {
    server_->stop();
}
