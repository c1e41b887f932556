/*
 * Plays named sounds through SDL_mixer. The constructor opens the device and sets open_ only once
 * everything is ready; load then fills two maps by name, which the play methods look up. The maps
 * own their chunks and music until the destructor frees them, so a sound has to be loaded before
 * it can be played.
 */
#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <filesystem>
#include <spdlog/spdlog.h>

namespace platform {

namespace {
constexpr int EFFECT_CHANNELS = 32;
}

MixerAudio::MixerAudio(bool openDevice) {
    if (!openDevice) {
        spdlog::debug("audio: no audio device wanted; playing without sound");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("audio: no audio subsystem ({}); playing without sound", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        spdlog::warn("audio: no audio device ({}); playing without sound", Mix_GetError());
        // Undone here because the destructor returns early while open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Mix_AllocateChannels(EFFECT_CHANNELS);
    open_ = true;
}

MixerAudio::~MixerAudio() {
    if (!open_) {
        return;
    }
    // Playback stops before the sounds are freed, and they are freed while the mixer is still
    // open; the subsystem goes last, in reverse order of the constructor.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : effects_) {
        Mix_FreeChunk(chunk);
    }
    for (auto& [name, music] : music_) {
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::load(const std::string& name, const std::string& path, bool isMusic) {
    if (!open_) {
        std::error_code ec;
        // The error_code overload keeps a bad path from throwing; it simply counts as no file.
        if (!std::filesystem::is_regular_file(path, ec)) {
            spdlog::error("audio: cannot load {} from {}: no such file", name, path);
        }
        return false;
    }
    if (isMusic) {
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (music == nullptr) {
            spdlog::error("audio: cannot load music {} from {}: {}", name, path, Mix_GetError());
            return false;
        }
        music_[name] = music;
    } else {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (chunk == nullptr) {
            spdlog::error("audio: cannot load sound {} from {}: {}", name, path, Mix_GetError());
            return false;
        }
        effects_[name] = chunk;
    }
    return true;
}

void MixerAudio::playEffect(const std::string& name) {
    // An unknown name is ignored. Without a device the maps stay empty, so no check of open_ is
    // needed here or in playMusic.
    if (auto it = effects_.find(name); it != effects_.end()) {
        if (Mix_PlayChannel(-1, it->second, 0) < 0) {
            // Every channel busy: the oldest keeps playing, this one is dropped.
            spdlog::debug("audio: no free channel for {}", name);
        }
    }
}

void MixerAudio::playMusic(const std::string& name, int loops) {
    if (auto it = music_.find(name); it != music_.end()) {
        Mix_HaltMusic();
        // SDL_mixer counts plays, not repeats: loops repeats are loops + 1 plays.
        Mix_PlayMusic(it->second, loops + 1);
    }
}

void MixerAudio::stopAll() {
    // Unlike the play methods, this would otherwise call a mixer that was never opened.
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

} // namespace platform
