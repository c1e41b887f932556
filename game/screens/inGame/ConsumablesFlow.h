#pragma once

#include <memory>

namespace engine {
class AssetManager;
class DisplayObject;
class Event;
} // namespace engine

namespace game {

class ConsumablesPanel;
class GameContext;
class InGame;
struct RunState;

// What comes before a run: the balance, the consumables panel built anew with each row's look, paying for
// and activating a row (its extra lives, its flag in the run, its report), and the panel's Start and Back.
// The run screen owns it; it starts the run (InGame::startGame, InGame::startWithoutConsumable) or leaves for
// the menu through the screen.
class ConsumablesFlow {
public:
    ConsumablesFlow(InGame& screen, engine::AssetManager& assets, GameContext& context, RunState& run);
    ~ConsumablesFlow();

    // Reads the balance, clears the run's consumables and shows a fresh panel over the screen.
    void show();
    // Hides the panel while the run goes on.
    void hide();
    [[nodiscard]] ConsumablesPanel* panel() const { return panel_; }
    [[nodiscard]] int credit() const { return credit_; }

private:
    void readCredit();
    void activate(int index);
    void onActivate(engine::Event& event);
    void onStart(engine::Event& event);
    void onBack(engine::Event& event);

    InGame& screen_;
    engine::AssetManager& assets_;
    GameContext& context_;
    RunState& run_;
    int credit_ = 0;
    ConsumablesPanel* panel_ = nullptr;
    // A panel closed by its own button is kept until the next one replaces it: it is still dispatching.
    std::unique_ptr<engine::DisplayObject> closedPanel_;
};

} // namespace game
