/*
 * Sends the figures of one settled run to the score server as text fields, or does nothing when
 * posting is switched off or the context has no HTTP client.
 */
#include "game/score/SaveScore.h"

#include "game/GameContext.h"
#include "platform/HttpClient.h"
#include "platform/Services.h"

namespace game {

// RunSettlement calls this after the run's transaction has committed, so a run rolled back is not
// posted. There `credit` is the daily bonus paid, 0 when none, and `total_credit` the balance
// including it.
void SaveScore::save(const std::optional<std::string>& idApp, int score, int max_score, int total_score,
                     int credit, int total_credit) {
    platform::HttpClient* http = context_.services.http;
    if (!GameConstants::SAVE_SCORE_TO_SERVER || http == nullptr) {
        return;
    }
    const std::string& url =
        GameConstants::SAVE_SCORE_TO_SERVER_TEST ? context_.launch.URL_TEST : context_.launch.URL_WORK;
    // One after another, in the order the runs were settled.
    context_.records.scorePosts.send(*http, url,
                                     {{"idApp", idApp.value_or("")},
                                      {"score", std::to_string(score)},
                                      {"max_score", std::to_string(max_score)},
                                      {"total_score", std::to_string(total_score)},
                                      {"credit", std::to_string(credit)},
                                      {"total_credit", std::to_string(total_credit)}});
}

} // namespace game
