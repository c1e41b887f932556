#pragma once

#include "platform/HttpClient.h"

#include <string>

namespace platform {

// The value of one hexadecimal digit, or -1 for any other character.
[[nodiscard]] int hexValue(char c);

// Splits an application/x-www-form-urlencoded body back into its fields, in the order they were sent. A
// field without '=' has an empty value; a malformed escape is kept as it stands.
[[nodiscard]] FormFields decodeForm(const std::string& body);

} // namespace platform
