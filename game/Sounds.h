#pragma once

#include <string>

namespace game {

// One of the game's sounds; playing it is skipped while the game is muted.
class Sound {
public:
    explicit Sound(std::string name) : name_(std::move(name)) {}
    // loops: how many times music repeats after its first play.
    void play(int loops = 0) const;
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    std::string name_;
};

// The game's sounds and the one mute flag, which lives in memory only and is clear at every launch.
struct Sounds {
    static inline bool muted = false;
    static const Sound sndBgMain;
    static const Sound sndBgGame;
    static const Sound sndEat;
    static const Sound sndCoffee;
    static const Sound sndMushroom;
    static const Sound sndDiamond;
    static const Sound sndHit;
    static const Sound sndHurt;

    // Loads every sound from the data files into the platform's audio.
    static void load();
    static void stopAll();
};

} // namespace game
