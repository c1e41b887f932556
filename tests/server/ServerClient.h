#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>

namespace support {

inline constexpr const char* GAME_ID = "0123ABCD-4567-89EF-0123-456789ABCDEF";
inline constexpr const char* SESSION_ID = "abcdefghij0123456789";

// A score post's body as the game writes it.
[[nodiscard]] std::string scoreBody(const std::string& idApp, int score, int maxScore, int totalScore,
                                    int credit, int totalCredit);
[[nodiscard]] std::string reportBody(const std::string& idApp, const std::string& event);

// Posts a form body to one of the game's scripts ("saveScore.php", ...) and returns the status (0: no
// answer).
int postForm(int port, const std::string& script, const std::string& body,
             const std::string& contentType = "application/x-www-form-urlencoded");
// GETs a JSON page; throws when it is not answered 200.
[[nodiscard]] nlohmann::json getJson(int port, const std::string& path);

} // namespace support
