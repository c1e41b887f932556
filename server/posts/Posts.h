#pragma once

#include <cstdint>
#include <string>

namespace server {

// A report the game made: one named event of one launch.
struct ReportPost {
    std::int64_t receivedMs = 0;
    bool test = false;
    std::string idApp;
    std::string event;
    std::string sessionId;
    std::string versionNumber;
};

// The figures of one finished run.
struct ScorePost {
    std::int64_t receivedMs = 0;
    bool test = false;
    std::string idApp;
    std::int32_t score = 0;
    std::int32_t maxScore = 0;
    std::int32_t totalScore = 0;
    std::int32_t credit = 0;
    std::int32_t totalCredit = 0;
};

} // namespace server
