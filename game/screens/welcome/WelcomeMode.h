#pragma once

namespace engine {
class KeyboardEvent;
}

namespace game {

// One mode of the menu screen: the menu itself, or the leaderboard, the store or the exit dialog over it.
// The screen builds each once and shows one at a time; the screen stack says which.
class WelcomeMode {
public:
    virtual ~WelcomeMode() = default;

    // Shows the mode: its content, over the menu's controls for the modes shown over the menu.
    virtual void enter() = 0;
    // Takes the mode's content away, as the menu shows again or another mode takes its place.
    virtual void leave() = 0;
    // The back key while the mode holds it (the screen forwards it; see Welcome::takeBackKey).
    virtual void onBackKey(engine::KeyboardEvent& event) = 0;
};

} // namespace game
