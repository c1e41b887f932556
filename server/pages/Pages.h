#pragma once

#include "server/store/Store.h"

#include <string>
#include <vector>

namespace server {

// One period of the global leaderboard: "today", "this week", "this year" or "all time".
struct Period {
    std::string key;
    std::string title;
    Leaderboard board;
};

// The name a player is shown by: the start of the installation id, never the whole id (anyone who knows it
// can post as that player).
[[nodiscard]] std::string playerName(const std::string& idApp);

// The pages are built from the same figures as their JSON twins.
[[nodiscard]] std::string leaderboardHtml(const std::vector<Period>& periods, bool ownAsked);
[[nodiscard]] std::string leaderboardJson(const std::vector<Period>& periods);
[[nodiscard]] std::string operatorHtml(const OperatorFigures& figures);
[[nodiscard]] std::string operatorJson(const OperatorFigures& figures);
// `text` with the five characters HTML gives a meaning escaped.
[[nodiscard]] std::string escapeHtml(const std::string& text);

} // namespace server
