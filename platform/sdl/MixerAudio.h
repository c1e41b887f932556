#pragma once

#include "platform/Audio.h"

#include <map>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

// SDL_mixer: effects on free channels, one music stream. When no audio device opens (or none is wanted, as
// in a headless run), every call is a no-op and the game plays on in silence; a sound file that is missing
// is still reported when it is loaded.
class MixerAudio final : public Audio {
public:
    explicit MixerAudio(bool openDevice = true);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    [[nodiscard]] bool isOpen() const { return open_; }
    bool load(const std::string& name, const std::string& path, bool isMusic) override;
    void playEffect(const std::string& name) override;
    void playMusic(const std::string& name, int loops) override;
    void stopAll() override;

private:
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> effects_;
    std::map<std::string, Mix_Music*> music_;
};

} // namespace platform
