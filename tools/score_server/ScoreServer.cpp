#include "tools/score_server/ScoreServer.h"

#include "platform/http/FormDecoding.h"
#include "tools/score_server/PostStore.h"

#include <array>
#include <chrono>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

const std::array<std::string, 4> REPORT_FIELDS = {"idApp", "event", "sessionId", "versionNumber"};
const std::array<std::string, 6> SCORE_FIELDS = {"idApp",       "score",  "max_score",
                                                 "total_score", "credit", "total_credit"};

bool isInteger(const std::string& text) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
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

} // namespace

ScoreServer::ScoreServer(PostStore& store, std::ostream& out)
    : store_(store), out_(out), server_(std::make_unique<httplib::Server>()) {
    server_->set_keep_alive_timeout(1);
    server_->Post(R"(.*/brackwell/android/(saveScore|saveScoreTest|saveReport|saveReportTest)\.php)",
                  [this](const httplib::Request& request, httplib::Response& response) {
                      PostStore::Post post;
                      post.receivedMs = nowMs();
                      post.script = request.matches[1].str() + ".php";
                      post.path = request.path;
                      post.body = request.body;
                      post.fields = platform::decodeForm(request.body);
                      post.valid = post.script.rfind("saveReport", 0) == 0
                                       ? hasFields(post.fields, REPORT_FIELDS, false)
                                       : hasFields(post.fields, SCORE_FIELDS, true);
                      const std::int64_t id = store_.add(post);

                      nlohmann::ordered_json line;
                      line["id"] = id;
                      line["time"] = post.receivedMs;
                      line["script"] = post.script;
                      line["path"] = post.path;
                      line["fields"] = nlohmann::ordered_json::object();
                      for (const auto& [name, value] : post.fields) {
                          line["fields"][name] = value;
                      }
                      line["valid"] = post.valid;
                      {
                          std::lock_guard lock(outMutex_);
                          out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
                          out_.flush();
                      }
                      response.status = post.valid ? 200 : 400;
                      response.set_content(post.valid ? "OK\n" : "unexpected fields\n", "text/plain");
                  });
}

ScoreServer::~ScoreServer() = default;

int ScoreServer::bind(const std::string& host, int port) {
    if (port == 0) {
        return server_->bind_to_any_port(host);
    }
    return server_->bind_to_port(host, port) ? port : -1;
}

bool ScoreServer::listen() {
    return server_->listen_after_bind();
}

void ScoreServer::stop() {
    server_->stop();
}
