/*
 * Turns a form body back into name and value pairs. The body is first cut at '&' and then at '=',
 * and only the pieces are unescaped, so an escaped "%26" or "%3D" ends up as text and never splits
 * a field.
 */
#include "platform/http/FormDecoding.h"

namespace platform {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

namespace {

std::string decodeComponent(const std::string& text, std::size_t begin, std::size_t end) {
    std::string out;
    out.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c == '+') {
            // The bound is the end of this name or value, so an escape cut short there is copied
            // as it stands. "%4A" gives 4 * 16 + 10 = 74, 'J'.
            out += ' ';
        } else if (c == '%' && i + 2 < end && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

FormFields decodeForm(const std::string& body) {
    FormFields fields;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        if (end > start) {
            // The search may run past this field: in "a&b=1" it finds 3 while end is 1, so "a"
            // gets an empty value.
            const std::size_t equals = body.find('=', start);
            const std::size_t nameEnd = equals < end ? equals : end;
            const std::size_t valueBegin = equals < end ? equals + 1 : end;
            fields.emplace_back(decodeComponent(body, start, nameEnd),
                                decodeComponent(body, valueBegin, end));
        }
        start = end + 1;
    }
    return fields;
}

} // namespace platform
