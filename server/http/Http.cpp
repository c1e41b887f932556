/*
 * Reads values out of a parsed request and turns a response into the bytes to send. The functions
 * keep no state between calls, so several threads may use them at once on their own requests and
 * responses.
 */
#include "server/http/Http.h"

#include "platform/http/FormDecoding.h"

namespace server::http {

using platform::hexValue;

// Returns a reference into the request, or to a static empty string, so the result must not
// outlive the request. The comparison is exact: a name with capitals finds nothing.
const std::string& Request::header(const std::string& name) const {
    static const std::string NONE;
    for (const auto& [key, value] : headers) {
        if (key == name) {
            return value;
        }
    }
    return NONE;
}

std::string Request::queryValue(const std::string& name) const {
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::size_t equals = query.find('=', start);
        // In "idApp=ab&x=1" the first round has `equals` 5 and `end` 8, so the value is "ab". A
        // parameter without '=' finds the next one's sign or none, fails `equals < end` and is
        // skipped. Names are compared undecoded.
        if (equals < end && query.compare(start, equals - start, name) == 0 &&
            equals - start == name.size()) {
            return percentDecode(query.substr(equals + 1, end - equals - 1), true);
        }
        start = end + 1;
    }
    return {};
}

Response textResponse(int status, std::string body) {
    Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

const char* reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

std::string serialize(const Response& response, bool keepAlive, bool headOnly) {
    std::string out;
    out.reserve(160 + (headOnly ? 0 : response.body.size()));
    out += "HTTP/1.1 ";
    out += std::to_string(response.status);
    out += ' ';
    out += reasonPhrase(response.status);
    out += "\r\n";
    // A 304 has no body, so it goes out without a type or length.
    if (response.status != 304) {
        out += "Content-Type: " + response.contentType + "\r\n";
        // The length is that of the full body even when `headOnly` leaves the body out, as HEAD
        // describes what GET would send.
        out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    }
    for (const auto& [name, value] : response.headers) {
        out += name + ": " + value + "\r\n";
    }
    // Either side can end the connection: the request through `keepAlive` or the response through
    // `close`.
    out += keepAlive && !response.close ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (!headOnly && response.status != 304) {
        out += response.body;
    }
    return out;
}

std::string percentDecode(const std::string& text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && plusIsSpace) {
            // "a%20b" becomes "a b", as 2 * 16 + 0 is 32. A '%' without two hex digits behind it
            // stays as it is.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace server::http
