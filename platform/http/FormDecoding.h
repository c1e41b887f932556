#pragma once

#include "platform/HttpClient.h"

#include <string>

namespace platform {

// Splits an application/x-www-form-urlencoded body back into its fields, in the order they were sent. A
// field without '=' has an empty value; a malformed escape is kept as it stands.
[[nodiscard]] FormFields decodeForm(const std::string& body);

} // namespace platform
