#pragma once

#include <optional>
#include <string>

namespace game {

class GameContext;

// The figures of a finished run, posted to the score server; the answer is of no interest.
class SaveScore {
public:
    explicit SaveScore(GameContext& context) : context_(context) {}

    // A null installation id is sent as an empty `idApp`, as reports do.
    void save(const std::optional<std::string>& idApp, int score, int max_score, int total_score, int credit,
              int total_credit);

private:
    GameContext& context_;
};

} // namespace game
