#pragma once

#include <string>

namespace platform {

// Sound playback: effects mix on their own channels (a new play never cuts an earlier one), one music track
// loops a given number of times, and everything can be stopped at once.
class Audio {
public:
    virtual ~Audio() = default;
    // Loads a sound file under a name; false when it cannot be decoded (the name then plays nothing).
    virtual bool load(const std::string& name, const std::string& path, bool isMusic) = 0;
    virtual void playEffect(const std::string& name) = 0;
    // Starts music from its beginning; `loops` is how many times it repeats.
    virtual void playMusic(const std::string& name, int loops) = 0;
    virtual void stopAll() = 0;
};

} // namespace platform
