/*
 * Loads the game's sounds into the platform's audio under their names, and later plays them by
 * those same names. Without an audio service every call here does nothing.
 */
#include "game/Sounds.h"

#include "game/DataFiles.h"
#include "platform/Audio.h"
#include "platform/Services.h"

namespace game {

void Sound::play(int loops) const {
    // Read only when a sound starts: setting the flag does not silence what already plays,
    // stopAll() does.
    if (owner_.muted) {
        return;
    }
    platform::Audio* audio = owner_.services_.audio;
    if (audio == nullptr) {
        return;
    }
    // The loop count reaches music only; an effect ignores it.
    if (music_) {
        audio->playMusic(name_, loops);
    } else {
        audio->playEffect(name_);
    }
}

void Sounds::load() const {
    platform::Audio* audio = services_.audio;
    if (audio == nullptr) {
        return;
    }
    // These two lists repeat the music flag each Sound was built with, so a new sound must join
    // the matching one.
    for (const Sound* s : {&sndBgMain, &sndBgGame}) {
        audio->load(s->name(), dataFiles_.file("sounds/" + s->name() + ".ogg").string(), true);
    }
    for (const Sound* s : {&sndEat, &sndCoffee, &sndMushroom, &sndDiamond, &sndHit, &sndHurt}) {
        audio->load(s->name(), dataFiles_.file("sounds/" + s->name() + ".ogg").string(), false);
    }
}

void Sounds::stopAll() const {
    if (platform::Audio* audio = services_.audio) {
        audio->stopAll();
    }
}

} // namespace game
