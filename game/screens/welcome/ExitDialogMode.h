#pragma once

#include "game/screens/welcome/WelcomeMode.h"

namespace engine {
class Event;
}

namespace game {

class ExitDialog;
class GameContext;
class Welcome;

// The exit dialog over the menu: "Yes" ends the launch once the last report is out, "No" goes back to the
// menu, and two links. It keeps the menu's back key, which shows the dialog afresh.
class ExitDialogMode final : public WelcomeMode {
public:
    ExitDialogMode(Welcome& screen, GameContext& context);

    void enter() override;
    void leave() override;
    // Never called: the dialog does not take the back key from the menu.
    void onBackKey(engine::KeyboardEvent& event) override;

    // Null while the dialog is not shown.
    [[nodiscard]] ExitDialog* dialog() const { return dialog_; }

private:
    void removeDialog();
    void onYesClick(engine::Event& event);
    void onNoClick(engine::Event& event);
    void onMoreGamesClick(engine::Event& event);
    void onRateMeClick(engine::Event& event);

    Welcome& screen_;
    GameContext& context_;
    ExitDialog* dialog_ = nullptr;
};

} // namespace game
