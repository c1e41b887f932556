#include "tests/server/ServerClient.h"

#include <stdexcept>

namespace support {

std::string scoreBody(const std::string& idApp, int score, int maxScore, int totalScore, int credit,
                      int totalCredit) {
    return "idApp=" + idApp + "&score=" + std::to_string(score) + "&max_score=" + std::to_string(maxScore) +
           "&total_score=" + std::to_string(totalScore) + "&credit=" + std::to_string(credit) +
           "&total_credit=" + std::to_string(totalCredit);
}

std::string reportBody(const std::string& idApp, const std::string& event) {
    // Only the event is percent-encoded, so a space or '&' in it cannot split the body; idApp goes
    // in as given.
    return "idApp=" + idApp + "&event=" + httplib::detail::encode_query_param(event) +
           "&sessionId=" + SESSION_ID + "&versionNumber=1.0.0";
}

int postForm(int port, const std::string& script, const std::string& body, const std::string& contentType) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);
    client.set_read_timeout(5);
    const auto result = client.Post(("/brackwell/android/" + script).c_str(), body, contentType.c_str());
    return result ? result->status : 0;
}

nlohmann::json getJson(int port, const std::string& path) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(5);
    const auto result = client.Get(path.c_str());
    if (!result || result->status != 200) {
        throw std::runtime_error("GET " + path + " was not answered 200");
    }
    return nlohmann::json::parse(result->body);
}

} // namespace support
