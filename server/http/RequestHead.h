#pragma once

#include "server/http/Http.h"

#include <cstddef>
#include <optional>
#include <string>

namespace server::http {

// What the first bytes of a request say, before any of its body is read.
struct RequestHead {
    enum class Outcome { NeedMore, Ready, Refused };
    Outcome outcome = Outcome::NeedMore;
    // For a refused head: the status to answer and why, in a few words.
    int status = 0;
    std::string reason;
    Request request;
    std::size_t headBytes = 0;
    std::size_t contentLength = 0;
    bool keepAlive = true;
};

// Reads the request line and the headers at the front of `buffer`. A head longer than `maxHeadBytes`,
// a malformed line, a chunked or doubled length, or anything but HTTP/1.0 and 1.1 is refused.
[[nodiscard]] RequestHead parseHead(const std::string& buffer, std::size_t maxHeadBytes);

} // namespace server::http
