#pragma once

#include "engine/Sprite.h"
#include "game/score/RunRecords.h"
#include "game/screens/welcome/MenuArt.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class AssetManager;
class Button;
class Image;
class KeyboardEvent;
} // namespace engine

namespace game {

// The menu screen's modes: the menu itself, and the leaderboard, the store and the exit dialog over it.
enum class MenuMode { NONE, WELCOME, LEADBOARD, STORE, EXIT_DIALOG };

class ExitDialog;
class LeadboardTable;
class StoreContainer;
class GameContext;

// The main menu, and as modes of the same screen the leaderboard, the character store and the exit dialog.
// Built once and never rebuilt: initialize brings it back to the menu mode, disposeTemporarily hides it.
// Exactly one of its back-key handlers is subscribed on the stage at a time, the one of the mode shown (the
// exit dialog keeps the menu's).
class Welcome : public engine::Sprite {
public:
    Welcome(engine::AssetManager& assets, GameContext& context);
    ~Welcome() override;

    void initialize();
    void disposeTemporarily();
    void showLeadboard();
    void showStore();
    void showExitGame();

    // The mode shown; NONE before the first initialize.
    [[nodiscard]] MenuMode screenMode() const { return screenMode_; }
    [[nodiscard]] bool storeNew() const { return storeNew_; }
    [[nodiscard]] int characterNumber() const { return characterNumber_; }
    [[nodiscard]] int credit() const { return credit_; }
    [[nodiscard]] bool noScore() const { return noScore_; }

    [[nodiscard]] engine::Image* hero() const { return hero_; }
    [[nodiscard]] engine::Image* title() const { return title_; }
    [[nodiscard]] engine::Image* eventBanner() const { return eventBanner_; }
    [[nodiscard]] engine::Button* playButton() const { return playButton_; }
    [[nodiscard]] engine::Button* leadboardButton() const { return leadboardButton_; }
    [[nodiscard]] engine::Button* storeButton() const { return storeButton_; }
    [[nodiscard]] engine::Button* storeButtonNew() const { return storeButtonNew_; }
    [[nodiscard]] engine::Button* exitButton() const { return exitButton_; }
    [[nodiscard]] engine::Button* rateMeButton() const { return rateMeButton_; }
    [[nodiscard]] engine::Button* moreGamesButton() const { return moreGamesButton_; }
    [[nodiscard]] engine::Button* backButton() const { return backButton_; }
    // The mode containers; null while their mode is not shown.
    [[nodiscard]] LeadboardTable* leadboardTable() const { return leadboardTable_; }
    [[nodiscard]] StoreContainer* storeContainer() const { return storeContainer_; }
    [[nodiscard]] ExitDialog* exitDialog() const { return exitDialog_; }

private:
    using KeyHandler = void (Welcome::*)(engine::KeyboardEvent&);

    void onAddedToStage(engine::Event& event);
    void drawScreen();
    void floatingAnimation(engine::Event& event);
    // Unsubscribes whichever of the back-key handlers is in force and subscribes `handler`.
    void takeBackKey(KeyHandler handler);
    void releaseBackKey();
    void layoutBottomRow();
    void setMenuContentVisible(bool visible);
    [[nodiscard]] bool lifetimeTotalReachesRateMe();

    void onPlayClick(engine::Event& event);
    void onLeadboardClick(engine::Event& event);
    void onStoreBtnClick(engine::Event& event);
    void onExitClick(engine::Event& event);
    void onRateMeBtnClick(engine::Event& event);
    void onMoreGamesBtnClick(engine::Event& event);
    void onKeyBackWelcome(engine::KeyboardEvent& event);

    void getTopScoreLocalDB();
    void removeLeadboard();
    void onLeadboardBackClick(engine::Event& event);
    void onKeyBackLeadboard(engine::KeyboardEvent& event);

    void checkStoreNew();
    void removeStore();
    void onStoreNextBtnClick(engine::Event& event);
    void onStorePrevBtnClick(engine::Event& event);
    void onStoreUnLockBtnClick(engine::Event& event);
    void onStoreSelectBtnClick(engine::Event& event);
    void onStoreBackBtnClick(engine::Event& event);
    void onKeyBackStore(engine::KeyboardEvent& event);
    void leaveStore();
    void updateCreditLocalDB(int credit, int idPirata);
    void updateCharacterSelected();
    void updateCharacterNew(int idPirata, int nuovo);

    void removeExitDialog();
    void onYesExitGameButtonButtonClick(engine::Event& event);
    void onNoExitGameButtonClick(engine::Event& event);
    void onMoreGamesExitBtnClick(engine::Event& event);
    void onRateMeExitBtnClick(engine::Event& event);

    engine::AssetManager& assets_;
    GameContext& context_;
    MenuArt art_;
    MenuMode screenMode_ = MenuMode::NONE;
    bool storeNew_ = false;
    int characterNumber_ = 0;
    int credit_ = 0;
    bool noScore_ = true;
    std::optional<RunRecords::TopScores> topScores_;
    // "No" on the exit dialog puts rate-me above more-games for the rest of the launch.
    bool linksStacked_ = false;

    engine::Image* background_ = nullptr;
    engine::Image* title_ = nullptr;
    engine::Image* eventBanner_ = nullptr;
    engine::Image* hero_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::Button* leadboardButton_ = nullptr;
    engine::Button* storeButton_ = nullptr;
    engine::Button* storeButtonNew_ = nullptr;
    engine::Button* exitButton_ = nullptr;
    engine::Button* rateMeButton_ = nullptr;
    engine::Button* moreGamesButton_ = nullptr;
    engine::Button* backButton_ = nullptr;
    LeadboardTable* leadboardTable_ = nullptr;
    StoreContainer* storeContainer_ = nullptr;
    ExitDialog* exitDialog_ = nullptr;
};

} // namespace game
