#include "game/Game.h"

#include "engine/AssetManager.h"
#include "engine/ui/Theme.h"
#include "game/Assets.h"
#include "game/GameContext.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/InGame.h"
#include "game/screens/Preloader.h"
#include "game/screens/Welcome.h"
#include "game/ui/SoundButton.h"

#include <spdlog/spdlog.h>

namespace game {

Game::Game(GameContext& context) : context_(context) {
    engine::Theme::applyMobileTheme();
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &Game::onAddedToStage);
}

Game::~Game() = default;

void Game::onAddedToStage(engine::Event&) {
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &Game::onAddedToStage);
    assets_ = std::make_unique<engine::AssetManager>(*context_.renderer);
    const DataFiles& data = context_.dataFiles;
    assets_->enqueueAtlas(EmbeddedAssets::mySpritesheet0(data), EmbeddedAssets::mySpritesheetXml0(data));
    assets_->enqueueAtlas(EmbeddedAssets::mySpritesheet1(data), EmbeddedAssets::mySpritesheetXml1(data));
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
            if (onScreensBuilt) {
                onScreensBuilt();
            }
        }
    });
}

void Game::initScreens() {
    addEventListener(NavigationEvent::CHANGE_SCREEN, this, &Game::onChangeScreen);

    auto inGame = std::make_unique<InGame>(*assets_, context_);
    inGame->addEventListener(NavigationEvent::CHANGE_SCREEN, this, &Game::onInGameNavigation);
    screenInGame_ = addChild(std::move(inGame));

    screenWelcome_ = addChild(std::make_unique<Welcome>(*assets_, context_));

    screenPreloader_ = addChild(std::make_unique<Preloader>(context_));
    screenPreloader_->initialize();

    pendingSoundButton_ = std::make_unique<SoundButton>(*assets_);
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
    switch (event.params.to) {
    case Destination::PLAY:
        screenWelcome_->disposeTemporarily();
        screenInGame_->initialize();
        break;
    case Destination::MAIN_MENU:
        screenWelcome_->initialize();
        break;
    case Destination::WELCOME:
        screenPreloader_->disposeTemporarily();
        screenWelcome_->initialize();
        break;
    case Destination::SHOW_EXIT_GAME:
        screenWelcome_->showExitGame();
        break;
    case Destination::PLAY_AGAIN:
    case Destination::LEADBOARD:
    case Destination::STORE:
        // The run screen's and its panel's: the manager only raised the sound button.
        break;
    }
}

void Game::onInGameNavigation(NavigationEvent& event) {
    switch (event.params.to) {
    case Destination::MAIN_MENU:
        screenWelcome_->initialize();
        break;
    case Destination::LEADBOARD:
        screenWelcome_->initialize();
        screenWelcome_->showLeadboard();
        break;
    case Destination::STORE:
        screenWelcome_->initialize();
        screenWelcome_->showStore();
        break;
    default:
        break;
    }
}

void Game::onSoundButtonClick(engine::Event&) {
    if (context_.sounds.muted) {
        context_.sounds.muted = false;
        if (screenWelcome_->visible()) {
            context_.sounds.sndBgMain.play(999);
        } else if (screenInGame_->visible()) {
            context_.sounds.sndBgGame.play(999);
        }
        soundButton_->showUnmuteState();
    } else {
        context_.sounds.muted = true;
        context_.sounds.stopAll();
        soundButton_->showMuteState();
    }
}

} // namespace game
