#pragma once

#include <string>
#include <utility>
#include <vector>

namespace server::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

// One request as it came off the wire: header names in lower case, the path percent-decoded.
struct Request {
    std::string method;
    std::string target;
    std::string path;
    std::string query;
    Headers headers;
    std::string body;
    // The peer's address without its port.
    std::string peer;

    // The first value of the named header (lower case), or empty.
    [[nodiscard]] const std::string& header(const std::string& name) const;
    // The value of a query parameter, decoded, or empty.
    [[nodiscard]] std::string queryValue(const std::string& name) const;
};

struct Response {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    Headers headers;
    std::string body;
    // The connection closes once the answer is sent.
    bool close = false;
};

[[nodiscard]] Response textResponse(int status, std::string body);
[[nodiscard]] const char* reasonPhrase(int status);
// The status line, the headers and (unless `headOnly`) the body, ready to send.
[[nodiscard]] std::string serialize(const Response& response, bool keepAlive, bool headOnly);
// Percent-decodes `text`; '+' becomes a space only when `plusIsSpace`.
[[nodiscard]] std::string percentDecode(const std::string& text, bool plusIsSpace);

} // namespace server::http
