#include "game/Game.h"

#include "engine/AssetManager.h"
#include "engine/Renderer.h"
#include "engine/ui/Theme.h"
#include "game/Assets.h"
#include "game/Brackwell.h"
#include "game/Sounds.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/InGame.h"
#include "game/screens/Preloader.h"
#include "game/screens/Welcome.h"
#include "game/ui/InterfaceScale.h"
#include "game/ui/SoundButton.h"

#include <spdlog/spdlog.h>

namespace game {

Game::Game() {
    engine::Theme::applyMobileTheme();
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &Game::onAddedToStage);
}

Game::~Game() = default;

void Game::onAddedToStage(engine::Event&) {
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &Game::onAddedToStage);
    assets_ = std::make_unique<engine::AssetManager>(*engine::Renderer::current());
    assets_->enqueueAtlas(EmbeddedAssets::mySpritesheet0(), EmbeddedAssets::mySpritesheetXml0());
    assets_->enqueueAtlas(EmbeddedAssets::mySpritesheet1(), EmbeddedAssets::mySpritesheetXml1());
    // The queue loads on the first frame the framework runs, so the splash is what the first frame shows.
    addEventListener(engine::Event::ENTER_FRAME, this, &Game::onLoadFrame);
}

void Game::onLoadFrame(engine::Event&) {
    removeEventListener(engine::Event::ENTER_FRAME, this, &Game::onLoadFrame);
    bool built = false;
    assets_->loadQueue([this, &built](double ratio) {
        spdlog::debug("assets: loading {:.0f}%", ratio * 100);
        if (ratio >= 1.0 && !built) {
            built = true;
            initScreens();
            Brackwell::removeSplashScreen();
        }
    });
}

void Game::initScreens() {
    addEventListener(NavigationEvent::CHANGE_SCREEN, this, &Game::onChangeScreen);

    auto inGame = std::make_unique<InGame>(*assets_);
    inGame->addEventListener(NavigationEvent::CHANGE_SCREEN, this, &Game::onInGameNavigation);
    screenInGame_ = addChild(std::move(inGame));

    screenWelcome_ = addChild(std::make_unique<Welcome>(*assets_));

    screenPreloader_ = addChild(std::make_unique<Preloader>());
    screenPreloader_->initialize();

    pendingSoundButton_ = std::make_unique<SoundButton>(*assets_);
    pendingSoundButton_->setScale(InterfaceScale::current());
    pendingSoundButton_->setPosition(static_cast<int>(pendingSoundButton_->width() * 0.2),
                                     static_cast<int>(pendingSoundButton_->height() * 0.2));
    pendingSoundButton_->addEventListener(engine::Event::TRIGGERED, this, &Game::onSoundButtonClick);
}

void Game::onChangeScreen(NavigationEvent& event) {
    if (pendingSoundButton_) {
        soundButton_ = addChild(std::move(pendingSoundButton_));
    } else if (soundButton_ != nullptr) {
        bringToFront(soundButton_);
    }
    const std::string& id = event.params.id;
    if (id == "play") {
        screenWelcome_->disposeTemporarily();
        screenInGame_->initialize();
    } else if (id == "mainMenu") {
        screenWelcome_->initialize();
    } else if (id == "welcome") {
        screenPreloader_->disposeTemporarily();
        screenWelcome_->initialize();
    } else if (id == "showExitGame") {
        screenWelcome_->showExitGame();
    }
}

void Game::onInGameNavigation(NavigationEvent& event) {
    const std::string& id = event.params.id;
    if (id == "mainMenu") {
        screenWelcome_->initialize();
    } else if (id == "leadboard") {
        screenWelcome_->initialize();
        screenWelcome_->showLeadboard();
    } else if (id == "store") {
        screenWelcome_->initialize();
        screenWelcome_->showStore();
    }
}

void Game::onSoundButtonClick(engine::Event&) {
    if (Sounds::muted) {
        Sounds::muted = false;
        if (screenWelcome_->visible()) {
            Sounds::sndBgMain.play(999);
        } else if (screenInGame_->visible()) {
            Sounds::sndBgGame.play(999);
        }
        soundButton_->showUnmuteState();
    } else {
        Sounds::muted = true;
        Sounds::stopAll();
        soundButton_->showMuteState();
    }
}

} // namespace game
