#pragma once

#include "game/DataFiles.h"

#include <string>

namespace platform {
struct Services;
}

namespace game {

class Sounds;

// One of the game's sounds; playing it is skipped while the game is muted.
class Sound {
public:
    Sound(const Sounds& owner, std::string name, bool music)
        : owner_(owner), name_(std::move(name)), music_(music) {}
    // loops: how many times music repeats after its first play.
    void play(int loops = 0) const;
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    const Sounds& owner_;
    std::string name_;
    bool music_;
};

// The game's sounds and the one mute flag, which lives in memory only and is clear at every launch.
class Sounds {
public:
    Sounds(platform::Services& services, const DataFiles& dataFiles)
        : services_(services), dataFiles_(dataFiles) {}
    Sounds(const Sounds&) = delete;
    Sounds& operator=(const Sounds&) = delete;

    bool muted = false;
    const Sound sndBgMain{*this, "sndBgMain", true};
    const Sound sndBgGame{*this, "sndBgGame", true};
    const Sound sndEat{*this, "sndEat", false};
    const Sound sndCoffee{*this, "sndCoffee", false};
    const Sound sndMushroom{*this, "sndMushroom", false};
    const Sound sndDiamond{*this, "sndDiamond", false};
    const Sound sndHit{*this, "sndHit", false};
    const Sound sndHurt{*this, "sndHurt", false};

    // Loads every sound from the data files into the platform's audio.
    void load() const;
    void stopAll() const;

private:
    friend class Sound;
    platform::Services& services_;
    const DataFiles& dataFiles_;
};

} // namespace game
