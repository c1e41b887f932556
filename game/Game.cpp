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
    const DataFiles& data = context_.media.dataFiles;
    // Made at the scale the interfaces are drawn at, so that their pictures are copied, not stretched.
    assets_->enqueueAtlas(EmbeddedAssets::mySpritesheet0(data), EmbeddedAssets::mySpritesheetXml0(data),
                          data.interfaceDrawScale());
    assets_->enqueueAtlas(EmbeddedAssets::mySpritesheet1(data), EmbeddedAssets::mySpritesheetXml1(data),
                          data.interfaceDrawScale());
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
    // Every navigation bubbles up here, the run screen's and its panels' too.
    addEventListener(NavigationEvent::CHANGE_SCREEN, this, &Game::onNavigation);

    screenInGame_ = addChild(std::make_unique<InGame>(*assets_, context_));
    screenWelcome_ = addChild(std::make_unique<Welcome>(*assets_, context_));

    screenPreloader_ = addChild(std::make_unique<Preloader>(context_));
    screens_ = std::make_unique<ScreenStack>(static_cast<ScreenStack::Host&>(*this), Screen::PRELOADER);
    screenPreloader_->initialize();

    pendingSoundButton_ = std::make_unique<SoundButton>(*assets_);
    context_.screen.scale.applyInterfaceTo(*pendingSoundButton_);
    pendingSoundButton_->setPosition(
        static_cast<int>(pendingSoundButton_->width() * SoundButton::MARGIN_SHARE),
        static_cast<int>(pendingSoundButton_->height() * SoundButton::MARGIN_SHARE));
    pendingSoundButton_->addEventListener(engine::Event::TRIGGERED, this, &Game::onSoundButtonClick);
}

void Game::applyScreenChanges() {
    if (screens_) {
        screens_->apply();
    }
}

namespace {

bool isMenuMode(Screen screen) {
    return screen == Screen::LEADBOARD || screen == Screen::STORE || screen == Screen::EXIT_DIALOG;
}

MenuMode modeOf(Screen screen) {
    switch (screen) {
    case Screen::LEADBOARD:
        return MenuMode::LEADBOARD;
    case Screen::STORE:
        return MenuMode::STORE;
    case Screen::EXIT_DIALOG:
        return MenuMode::EXIT_DIALOG;
    default:
        return MenuMode::WELCOME;
    }
}

} // namespace

// Only asks: the stack makes the change at the frame loop's next apply point.
void Game::onNavigation(NavigationEvent& event) {
    switch (event.params.to) {
    case Destination::PLAY:
        while (isMenuMode(screens_->requestedTop())) {
            screens_->pop();
        }
        screens_->replace(Screen::RUN);
        break;
    case Destination::MAIN_MENU:
    case Destination::WELCOME:
        backToMenu();
        break;
    case Destination::SHOW_EXIT_GAME:
        showOverMenu(Screen::EXIT_DIALOG);
        break;
    case Destination::LEADBOARD:
        showOverMenu(Screen::LEADBOARD);
        break;
    case Destination::STORE:
        showOverMenu(Screen::STORE);
        break;
    case Destination::PLAY_AGAIN:
        // The run screen restarts its run itself; no screen changes, the sound button only comes up.
        raiseSoundButton();
        break;
    }
}

// Pushed over the menu, which comes back first when the run screen is on top; in place of a mode already
// shown over it (the back key on the exit dialog shows the dialog afresh).
void Game::showOverMenu(Screen mode) {
    const Screen top = screens_->requestedTop();
    if (isMenuMode(top)) {
        screens_->replace(mode);
        return;
    }
    if (top != Screen::MENU) {
        screens_->replace(Screen::MENU);
    }
    screens_->push(mode);
}

void Game::backToMenu() {
    if (isMenuMode(screens_->requestedTop())) {
        screens_->pop();
    } else {
        screens_->replace(Screen::MENU);
    }
}

void Game::screenChanged(const ScreenChange& change) {
    spdlog::debug("screens: {} -> {}", nameOf(change.from), nameOf(change.to));
    if (beforeScreenChange) {
        beforeScreenChange();
    }
    raiseSoundButton();
    if (change.kind == ScreenChange::Kind::REPLACE) {
        leave(change.from);
    }
    enter(change.to);
}

void Game::leave(Screen screen) {
    switch (screen) {
    case Screen::PRELOADER:
        screenPreloader_->disposeTemporarily();
        break;
    case Screen::MENU:
        screenWelcome_->disposeTemporarily();
        break;
    case Screen::RUN:
        // The run screen stays drawn under the menu; its next show starts a new run.
        break;
    case Screen::LEADBOARD:
    case Screen::STORE:
    case Screen::EXIT_DIALOG:
        // A mode's content goes when the menu shows again or another mode takes its place.
        break;
    }
}

void Game::enter(Screen screen) {
    switch (screen) {
    case Screen::PRELOADER:
        screenPreloader_->initialize();
        break;
    case Screen::MENU:
        screenWelcome_->initialize();
        break;
    case Screen::LEADBOARD:
    case Screen::STORE:
    case Screen::EXIT_DIALOG:
        screenWelcome_->showMode(modeOf(screen));
        break;
    case Screen::RUN:
        screenInGame_->initialize();
        break;
    }
}

void Game::raiseSoundButton() {
    if (pendingSoundButton_) {
        soundButton_ = addChild(std::move(pendingSoundButton_));
    } else if (soundButton_ != nullptr) {
        bringToFront(soundButton_);
    }
}

void Game::onSoundButtonClick(engine::Event&) {
    if (context_.media.sounds.muted) {
        context_.media.sounds.muted = false;
        if (screenWelcome_->visible()) {
            context_.media.sounds.sndBgMain.play(999);
        } else if (screenInGame_->visible()) {
            context_.media.sounds.sndBgGame.play(999);
        }
        soundButton_->showUnmuteState();
    } else {
        context_.media.sounds.muted = true;
        context_.media.sounds.stopAll();
        soundButton_->showMuteState();
    }
}

} // namespace game
