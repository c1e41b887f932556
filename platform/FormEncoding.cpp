/*
 * Joins form fields into one body, percent-encoding names and values alike so that a '&' or '='
 * inside them cannot split a field.
 */
#include "platform/HttpClient.h"

namespace platform {

namespace {
void appendEncoded(std::string& out, const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    // Unsigned, so bytes from 0x80 up give a table index of 8 to 15 and not a negative one. "a
    // b&c" becomes "a+b%26c".
    for (const unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
}
} // namespace

std::string encodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even an empty first field has written its '=', so the separator is never missed.
        if (!out.empty()) {
            out += '&';
        }
        appendEncoded(out, name);
        out += '=';
        appendEncoded(out, value);
    }
    return out;
}

} // namespace platform
