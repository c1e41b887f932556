/*
 * Decides whether a post is one the game could have made and turns its form fields into a typed
 * ReportPost or ScorePost, or into a Refusal with a short reason. checkPost is the way in: it
 * picks the kind by script name, checks the field names and their order, then each value, then how
 * the numbers fit together. The first check that fails decides the reason. The reasons are fixed
 * texts and never repeat what was sent. The only state is the table of event texts, built once and
 * then only read.
 */
#include "server/posts/PostCheck.h"

#include <array>
#include <unordered_set>

namespace server {

namespace {

// checkPost reads the values by position, so a change of order here needs the same change there.
const std::array<const char*, 4> REPORT_FIELDS = {"idApp", "event", "sessionId", "versionNumber"};
const std::array<const char*, 6> SCORE_FIELDS = {"idApp",       "score",  "max_score",
                                                 "total_score", "credit", "total_credit"};
// The store's four pirates, whose index two of the events carry.
constexpr int PIRATES = 4;
// The daily bonus pays 1000 credits a day of the streak, for up to five days.
constexpr int BONUS_STEP = 1000;
constexpr int BONUS_DAYS = 5;

// The table is built on the first call; C++ makes that initialization happen once even if several
// threads arrive together. Texts are matched byte for byte, so spellings that differ only in case
// or spacing are separate entries and must not be tidied up.
const std::unordered_set<std::string>& gameEvents() {
    static const std::unordered_set<std::string> EVENTS = [] {
        std::unordered_set<std::string> events = {
            "START SESSION",
            "INIT_PRELOADER",
            "INIT_WELCOME",
            "INIT_GAMEOVER",
            "PLAY_BUTTON",
            "LEADBOARD_BUTTON_DA_WELCOME",
            "onLeadboardBackClick da welcome",
            "onKeyBackLeadboard",
            "MORE_GAME_BUTTON da welcome",
            "RATE_ME_BUTTON da welcome",
            "exitClick",
            "onKeyBackWelcome",
            "MORE_GAME_BUTTON Da Welcome",
            "RATE_ME_BUTTON Da Welcome",
            "onNoExitGameButtonClick",
            "onYesExitGameButtonClick",
            "User onStoreBtnClick da welcome",
            "onStoreNextBtnClick Da Welcome",
            "onStorePrevBtnClick Da Welcome",
            "onStoreBackBtnClick da welcome",
            "onKeyBackStore da welcome",
            "START_BUTTON",
            "ActivateActractorBtnClick da InGame",
            "ActivateCoinBtnClick da InGame",
            "ActivateLive1PlusBtnClick da InGame",
            "ActivateLive2PlusBtnClick da InGame",
            "ConsumableBackBtnClick da InGame",
            "START_GAME",
            "PauseButtonClick da InGame",
            "END_GAME",
            "PLAY AGAIN BUTTON da GAMEOVER",
            "User onMainClick_GAMEOVER",
            "LEADBOARD_BUTTON_DA GAMEOVER",
            "StoreBtnClick_GAMEOVER",
            "RateMeBtnClick da GAMEOVER",
            "onKeyBackGameOver",
        };
        for (int pirate = 0; pirate < PIRATES; ++pirate) {
            const std::string n = std::to_string(pirate);
            // The two texts differ in spacing and case: for pirate 2 they end in "= 2da Welcome"
            // and "= 2 da welcome".
            events.insert("StoreUnLockBtnClick characterNumber = " + n + "da Welcome");
            events.insert("User StoreSelectBtnClick characterNumber = " + n + " da welcome");
        }
        return events;
    }();
    return EVENTS;
}

// Lower-case digits are refused, so one id cannot arrive in two spellings and count as two
// players.
bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The launch id: 20 letters and digits.
bool isSessionId(const std::string& text) {
    if (text.size() != 20) {
        return false;
    }
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// The application's version text: digits and dots, such as "1.0.0".
bool isVersion(const std::string& text) {
    // The loop below accepts a dot anywhere, so the ends are tested here: ".1" and "1." are
    // refused.
    if (text.empty() || text.size() > 16 || text.front() == '.' || text.back() == '.') {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.')) {
            return false;
        }
    }
    return true;
}

// The size is compared first, which keeps the indexing in range and refuses extra or repeated
// fields. After a true result the caller may read fields[0] to fields[N - 1] without further
// tests.
template <std::size_t N>
bool hasFieldsInOrder(const platform::FormFields& fields, const std::array<const char*, N>& names) {
    if (fields.size() != N) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (fields[i].first != names[i]) {
            return false;
        }
    }
    return true;
}

bool isTestScript(const std::string& script) {
    return script.find("Test.php") != std::string::npos;
}

} // namespace

// Accepts the 36-character form with groups of 8, 4, 4, 4 and 12 digits, which puts the hyphens at
// 8, 13, 18 and 23. An empty text is refused here; checkPost lets it through by itself.
bool isInstallationId(const std::string& idApp) {
    if (idApp.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < idApp.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? idApp[i] != '-' : !isHex(idApp[i])) {
            return false;
        }
    }
    return true;
}

// Accepts only the plain decimal form: "0" passes, while "007", "+5", "-1" and an empty text give
// no value. Ten digits at most keep the sum within 64 bits, so the range can be tested after the
// loop: 2147483647 passes and 2147483648 does not.
std::optional<std::int32_t> gameNumber(const std::string& text) {
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value > 2147483647) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

bool isGameEvent(const std::string& event) {
    return gameEvents().count(event) > 0;
}

// A script that does not start with saveReport is checked as a score post, so the caller has to
// sort out other names beforehand. The test mark is kept with the post and does not loosen any
// check.
CheckedPost checkPost(const std::string& script, const platform::FormFields& fields,
                      std::int64_t receivedMs) {
    const bool test = isTestScript(script);
    if (script.rfind("saveReport", 0) == 0) {
        if (!hasFieldsInOrder(fields, REPORT_FIELDS)) {
            return Refusal{"report fields"};
        }
        ReportPost report{receivedMs,      test, fields[0].second, fields[1].second, fields[2].second,
                          fields[3].second};
        // An empty id is let through in both kinds of post, so code that uses the result must be
        // ready for one.
        if (!report.idApp.empty() && !isInstallationId(report.idApp)) {
            return Refusal{"installation id"};
        }
        if (!isGameEvent(report.event)) {
            return Refusal{"event"};
        }
        if (!isSessionId(report.sessionId)) {
            return Refusal{"session id"};
        }
        if (!isVersion(report.versionNumber)) {
            return Refusal{"version"};
        }
        return report;
    }
    if (!hasFieldsInOrder(fields, SCORE_FIELDS)) {
        return Refusal{"score fields"};
    }
    ScorePost score;
    score.receivedMs = receivedMs;
    score.test = test;
    score.idApp = fields[0].second;
    if (!score.idApp.empty() && !isInstallationId(score.idApp)) {
        return Refusal{"installation id"};
    }
    // Listed in the order of SCORE_FIELDS after idApp, which is why the loop reads fields[i + 1]:
    // i = 0 fills score from field 1.
    std::int32_t* const numbers[] = {&score.score, &score.maxScore, &score.totalScore, &score.credit,
                                     &score.totalCredit};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto number = gameNumber(fields[i + 1].second);
        if (!number) {
            return Refusal{"number form"};
        }
        *numbers[i] = *number;
    }
    // The best score and the sum must already include this run: a score of 500 with a best of 400
    // is refused, while equal values pass, as after a first run.
    if (score.maxScore < score.score || score.totalScore < score.score) {
        return Refusal{"score above its totals"};
    }
    // Leaves 0 and the full steps up to 1000 * 5: 3000 passes, 2500 and 6000 are refused. Negative
    // values cannot occur, since gameNumber takes no sign.
    if (score.credit % BONUS_STEP != 0 || score.credit > BONUS_STEP * BONUS_DAYS) {
        return Refusal{"daily bonus"};
    }
    // The balance has to contain the bonus just paid, so a credit of 2000 with a total of 1500 is
    // refused.
    if (score.totalCredit < score.credit) {
        return Refusal{"balance below the bonus"};
    }
    return score;
}

} // namespace server
