#pragma once

#include "game/score/RunRecord.h"

#include <filesystem>
#include <string>
#include <vector>

namespace game {

// The older key-value store "TLBStorage", read once by the first launch that finds no database.
//
// On this platform it is the file "TLBStorage.json" in the storage directory: one JSON object with one key
// per entry. The only entry read is "score", an array of run records such as
//
//   {"score": [{"dayOfWeek": 3, "dayOfMonth": 7, "month": 4, "year": 2014, "weekNumber": 19,
//               "scoreValue": 120, "totalScore": 900, "diamondNumber": 2, "annoMeseGiorno": "2014-05-07",
//               "credit": 40}]}
//
// Every field is a number (month from 0, weekday from Sunday = 0) except annoMeseGiorno, the local date
// "YYYY-MM-DD" (month from 1). Here credit is only what was earned besides the scores: the store's balance
// was credit + totalScore. A missing file is an empty store; a cleared store is the text "{}".
class LegacyScoreStore {
public:
    static constexpr const char* FILE_NAME = "TLBStorage.json";
    // The game's own store nests three levels; far deeper text is refused unread.
    static constexpr std::size_t MAX_DEPTH = 64;

    enum class State {
        Missing,    // no file: nothing to copy
        Unreadable, // not JSON, not an object, or "score" not an array: logged, left alone
        NoScore,    // an object without "score"
        HasScore,
    };

    struct Contents {
        State state = State::Missing;
        std::vector<RunRecord> records; // in the store's order; credit as the store keeps it
        int skipped = 0;                // records refused (each logged by its index, never echoed)
    };

    explicit LegacyScoreStore(std::filesystem::path file);

    [[nodiscard]] Contents read() const;
    // The store's text as read() takes it; `source` names it in the log.
    [[nodiscard]] static Contents parse(const std::string& text, const std::string& source);
    // Leaves "{}" in the file; false (logged) when it cannot be written.
    bool clear() const;

private:
    std::filesystem::path file_;
};

} // namespace game
