#pragma once

#include "game/score/RunRecords.h"
#include "game/screens/welcome/WelcomeMode.h"

#include <optional>

namespace engine {
class Button;
class Event;
} // namespace engine

namespace game {

class GameContext;
class LeadboardTable;
class Welcome;

// The leaderboard over the menu: the table of the best scores (empty when the records cannot be read) and the
// way back, by its button or the back key.
class LeadboardMode final : public WelcomeMode {
public:
    LeadboardMode(Welcome& screen, GameContext& context);

    // Its back button, in its place in the screen's drawing order.
    void build();

    void enter() override;
    void leave() override;
    void onBackKey(engine::KeyboardEvent& event) override;

    // The menu's music plays on when the leaderboard is left by the back key; its back button restarts it.
    [[nodiscard]] bool keepsMenuMusic() const { return !leftByButton_; }

    [[nodiscard]] bool noScore() const { return noScore_; }
    [[nodiscard]] engine::Button* backButton() const { return backButton_; }
    // Null while the leaderboard is not shown.
    [[nodiscard]] LeadboardTable* table() const { return table_; }

private:
    void readTopScores();
    void removeTable();
    void fitTitleRightOf(double left);
    void onBackClick(engine::Event& event);

    Welcome& screen_;
    GameContext& context_;
    std::optional<RunRecords::TopScores> topScores_;
    bool noScore_ = true;
    bool leftByButton_ = false;
    engine::Button* backButton_ = nullptr;
    LeadboardTable* table_ = nullptr;
};

} // namespace game
