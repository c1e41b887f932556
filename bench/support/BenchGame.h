#pragma once

#include "app/Autopilot.h"
#include "app/Session.h"

#include <filesystem>
#include <memory>

namespace game {
class InGame;
}

namespace bench {

// The real game booted headless (dummy video and audio) in a temporary storage directory, at a given
// device size, with the autopilot ready to play it through the player's input. `stretchEveryFrame` draws the
// sky and the full-screen pictures the old way, stretched from their files by every frame.
class BenchGame {
public:
    BenchGame(int width, int height, unsigned seed, bool stretchEveryFrame = false);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // One frame as the executable's loop runs it: the bot acts, then the game's frame.
    void step();
    // Steps until the bot has been flying for `frames` frames in a row; aborts if it never gets there.
    void flyFor(long frames);
    [[nodiscard]] bool flying() const;

    [[nodiscard]] app::Session& session() { return *session_; }
    [[nodiscard]] app::Autopilot& autopilot() { return *autopilot_; }
    [[nodiscard]] game::InGame& screen() const;

private:
    std::filesystem::path dir_;
    std::unique_ptr<app::Session> session_;
    std::unique_ptr<app::Autopilot> autopilot_;
};

} // namespace bench
