/*
 * Parses the head of an HTTP request from a buffer that may still be filling, without taking
 * anything out of it. The blank line that ends the head is looked for first; until it arrives the
 * outcome stays NeedMore, and the next call starts again from the front. Then the request line is
 * split, the headers are walked once, and headBytes and contentLength tell where the body begins
 * and how long it is. Nothing is kept between calls, and a refusal returns a fresh head without
 * the half-parsed request.
 */
#include "server/http/RequestHead.h"

#include <algorithm>
#include <cctype>

namespace server::http {

namespace {

RequestHead refused(int status, const char* reason) {
    RequestHead head;
    head.outcome = RequestHead::Outcome::Refused;
    head.status = status;
    head.reason = reason;
    return head;
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) {
        ++begin;
    }
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Checks methods and header names alike. A space is not in the set, so "Host : x" and a
// continuation line that starts with a space are both refused.
bool isToken(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) &&
            std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

} // namespace

RequestHead parseHead(const std::string& buffer, std::size_t maxHeadBytes) {
    const std::size_t end = buffer.find("\r\n\r\n");
    if (end == std::string::npos || end + 4 > maxHeadBytes) {
        // The four closing bytes count towards the limit: with 8192, an end at 8189 makes 8193 and
        // is refused. A full buffer without a blank line is refused too, as waiting for more could
        // only exceed the limit.
        if (end != std::string::npos || buffer.size() >= maxHeadBytes) {
            return refused(431, "header too large");
        }
        return {};
    }
    RequestHead head;
    head.headBytes = end + 4;
    std::size_t lineStart = 0;
    std::size_t lineEnd = buffer.find("\r\n");
    const std::string requestLine = buffer.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos ||
        requestLine.find(' ', secondSpace + 1) != std::string::npos) {
        return refused(400, "malformed request line");
    }
    Request& request = head.request;
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string version = requestLine.substr(secondSpace + 1);
    if (!isToken(request.method) || request.target.empty() || request.target[0] != '/') {
        return refused(400, "malformed request line");
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        return refused(400, "unsupported version");
    }
    head.keepAlive = version == "HTTP/1.1";
    // The target is split before decoding, so an encoded question mark stays in the path. The
    // query is kept undecoded.
    const std::size_t question = request.target.find('?');
    request.path = percentDecode(request.target.substr(0, question), false);
    if (question != std::string::npos) {
        request.query = request.target.substr(question + 1);
    }

    bool lengthSeen = false;
    // The last header's line break is the start of the blank line, so lineEnd reaches `end` there.
    // "GET / HTTP/1.0" with no headers has both at 14 and skips the loop.
    while (lineEnd < end) {
        lineStart = lineEnd + 2;
        lineEnd = buffer.find("\r\n", lineStart);
        const std::string line = buffer.substr(lineStart, lineEnd - lineStart);
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0 || !isToken(line.substr(0, colon))) {
            return refused(400, "malformed header");
        }
        std::string name = lower(line.substr(0, colon));
        std::string value = trimmed(line.substr(colon + 1));
        if (name == "content-length") {
            // Twelve digits fit 64 bits, so stoull cannot throw; checking each digit also rules
            // out the signs and spaces it would accept.
            if (lengthSeen || value.empty() || value.size() > 12 ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                return refused(400, "bad content length");
            }
            lengthSeen = true;
            head.contentLength = std::stoull(value);
        } else if (name == "transfer-encoding") {
            return refused(411, "body without length");
        } else if (name == "connection") {
            // When one value holds both words, close wins.
            const std::string token = lower(value);
            if (token.find("close") != std::string::npos) {
                head.keepAlive = false;
            } else if (token.find("keep-alive") != std::string::npos) {
                head.keepAlive = true;
            }
        }
        request.headers.emplace_back(std::move(name), std::move(value));
    }
    head.outcome = RequestHead::Outcome::Ready;
    return head;
}

} // namespace server::http
