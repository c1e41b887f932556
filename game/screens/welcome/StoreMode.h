#pragma once

#include "game/screens/welcome/WelcomeMode.h"

namespace engine {
class Event;
}

namespace game {

class GameContext;
class StoreContainer;
class Welcome;

// The pirate store over the menu: one pirate at a time, browsed with next and previous, unlocked with
// credits and selected for the runs. What it buys is stored before anything changes on screen.
class StoreMode final : public WelcomeMode {
public:
    StoreMode(Welcome& screen, GameContext& context);

    void enter() override;
    void leave() override;
    void onBackKey(engine::KeyboardEvent& event) override;

    [[nodiscard]] int characterNumber() const { return characterNumber_; }
    [[nodiscard]] int credit() const { return credit_; }
    // Null while the store is not shown.
    [[nodiscard]] StoreContainer* container() const { return container_; }

private:
    // Builds the container afresh for the pirate on show.
    void show();
    void removeContainer();
    void onNextBtnClick(engine::Event& event);
    void onPrevBtnClick(engine::Event& event);
    void onUnLockBtnClick(engine::Event& event);
    void onSelectBtnClick(engine::Event& event);
    void onBackBtnClick(engine::Event& event);
    void leaveStore();
    void updateCreditLocalDB(int credit, int idPirata);
    void updateCharacterSelected();
    void updateCharacterNew(int idPirata, int nuovo);

    Welcome& screen_;
    GameContext& context_;
    int characterNumber_ = 0;
    int credit_ = 0;
    StoreContainer* container_ = nullptr;
};

} // namespace game
