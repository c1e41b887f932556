#pragma once

#include "platform/HttpClient.h"
#include "server/posts/Posts.h"

#include <optional>
#include <string>
#include <variant>

namespace server {

// The largest form body the game sends, with room to spare: six short numbers and a 36-character id, or
// an event text of a few dozen characters.
inline constexpr std::size_t MAX_POST_BYTES = 2048;

// Why a post is not one the game can make; `text` is what the operator sees.
struct Refusal {
    std::string text;
};

using CheckedPost = std::variant<ReportPost, ScorePost, Refusal>;

// Takes a post apart and keeps it only when the game could have sent it: the script's fields in order,
// an installation id of the form the game makes (or empty, when the game has none), a known event text,
// decimal numbers within 32 bits with no sign or leading zero, and figures that agree with one another.
// `script` is the endpoint's file name ("saveScore.php", ...).
[[nodiscard]] CheckedPost checkPost(const std::string& script, const platform::FormFields& fields,
                                    std::int64_t receivedMs);

// Whether `idApp` has the installation id's form: 8-4-4-4-12 upper-case hexadecimal digits.
[[nodiscard]] bool isInstallationId(const std::string& idApp);
// The decimal text of a number from 0 to 2^31-1 as the game writes it, or nothing.
[[nodiscard]] std::optional<std::int32_t> gameNumber(const std::string& text);
// Whether the game sends this text as a report's event.
[[nodiscard]] bool isGameEvent(const std::string& event);

} // namespace server
