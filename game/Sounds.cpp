#include "game/Sounds.h"

#include "game/DataFiles.h"
#include "platform/Audio.h"
#include "platform/Services.h"

namespace game {

const Sound Sounds::sndBgMain{"sndBgMain"};
const Sound Sounds::sndBgGame{"sndBgGame"};
const Sound Sounds::sndEat{"sndEat"};
const Sound Sounds::sndCoffee{"sndCoffee"};
const Sound Sounds::sndMushroom{"sndMushroom"};
const Sound Sounds::sndDiamond{"sndDiamond"};
const Sound Sounds::sndHit{"sndHit"};
const Sound Sounds::sndHurt{"sndHurt"};

void Sound::play(int loops) const {
    if (Sounds::muted) {
        return;
    }
    platform::Audio* audio = platform::services().audio;
    if (audio == nullptr) {
        return;
    }
    if (this == &Sounds::sndBgMain || this == &Sounds::sndBgGame) {
        audio->playMusic(name_, loops);
    } else {
        audio->playEffect(name_);
    }
}

void Sounds::load() {
    platform::Audio* audio = platform::services().audio;
    if (audio == nullptr) {
        return;
    }
    for (const Sound* s : {&sndBgMain, &sndBgGame}) {
        audio->load(s->name(), DataFiles::file("sounds/" + s->name() + ".ogg").string(), true);
    }
    for (const Sound* s : {&sndEat, &sndCoffee, &sndMushroom, &sndDiamond, &sndHit, &sndHurt}) {
        audio->load(s->name(), DataFiles::file("sounds/" + s->name() + ".ogg").string(), false);
    }
}

void Sounds::stopAll() {
    if (platform::Audio* audio = platform::services().audio) {
        audio->stopAll();
    }
}

} // namespace game
