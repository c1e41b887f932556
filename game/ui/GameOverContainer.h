#pragma once

#include "engine/Sprite.h"
#include "game/events/NavigationEvent.h"
#include "game/score/RunSettlement.h"

#include <array>
#include <memory>

namespace engine {
class AssetManager;
class Button;
class Event;
class Image;
class KeyboardEvent;
class ObjectWatch;
class Quad;
class TextField;
class Texture;
} // namespace engine

namespace game {

class GameContext;

// The panel over the run screen after the last life is lost: it settles the run, shows the run and the
// player's totals with the five-day diamond streak and the daily bonus, decides on an interstitial, and
// leads on to another run, the main menu, the leaderboard or the store.
class GameOverContainer : public engine::Sprite {
public:
    static constexpr double AD_PAUSE_MS = 60000;

    GameOverContainer(engine::AssetManager& assets, GameContext& context);
    ~GameOverContainer() override;

    // At game over, with the run's coins, its rounded distance and its diamonds: settles the run and shows
    // the panel at opacity 0, for the run screen to fade in.
    void initialize(int score, int distance, int diamondNumber);

    // The lifetime total score, 0 before the first run.
    [[nodiscard]] int getTotalCreditLocalDB();
    void checkStoreNew();

private:
    struct DaySlot {
        double x = 0;
        engine::Image* pile = nullptr;
        engine::TextField* progress = nullptr;
    };

    void onAddedToStage(engine::Event& event);
    void drawGameOver();
    void drawScoreBlock(double W, double s);
    void drawStreakRow(double W, double s, double top);
    void drawCard(double W, double s, double headerBottom, double ribbonTop, double footerTop, double bottom);
    [[nodiscard]] double scoreTop() const;
    [[nodiscard]] double streakRowHeight(double s) const;
    [[nodiscard]] double streakRowWidth(double s) const;
    [[nodiscard]] double streakRowLeft(double W, double s) const;
    engine::Button* addButton(const char* textureName,
                              void (GameOverContainer::*onTriggered)(engine::Event&));
    void redrawStreakRow();
    void showStoreButton();

    void requestInterstitial();
    void onReceiveAd();
    void floatingAnimation(engine::Event& event);
    void placeMissionBadge();

    void subscribeBackKey();
    void unsubscribeBackKey();
    // The ways out to the main menu: they report, sound, disarm the back key and send `id` up.
    void leaveTo(const char* report, const char* analytics, Destination to);
    void onPlayAgainClick(engine::Event& event);
    void onMainClick(engine::Event& event);
    void onLeadboardClick(engine::Event& event);
    void onStoreBtnClick(engine::Event& event);
    void onRateMeBtnClick(engine::Event& event);
    void onKeyBackGameOver(engine::KeyboardEvent& event);

    engine::AssetManager& assets_;
    GameContext& context_;
    RunSettlement settlement_;
    RunSettlement::Result result_;
    // Lets an ad that arrives after the panel is gone find nothing to call.
    std::shared_ptr<engine::ObjectWatch> self_;

    int distance_ = 0;
    int coins_ = 0;
    int score_ = 0;
    int diamondNumber_ = 0;
    bool storeNew_ = false;
    bool playAgainArmed_ = false;

    // The advertising clock, epoch ms of the last interstitial request or display; 0 before the first.
    double time_ = 0;
    // Kept for the ad service's bookkeeping; nothing in the game reads them.
    bool adCalled_ = false;
    bool adVisualized_ = false;

    engine::Quad* overlay_ = nullptr;
    engine::TextField* title_ = nullptr;
    engine::TextField* distanceText_ = nullptr;
    engine::TextField* coinsText_ = nullptr;
    engine::TextField* scoreText_ = nullptr;
    engine::TextField* bestScoreText_ = nullptr;
    engine::TextField* totalScoreText_ = nullptr;
    engine::TextField* creditsText_ = nullptr;
    engine::TextField* comeBackText_ = nullptr;
    engine::TextField* dailyBonusText_ = nullptr;
    engine::Image* missionBadge_ = nullptr;
    engine::Image* missionEmblem_ = nullptr;
    // Lights today's slot of the streak.
    std::unique_ptr<engine::Texture> todayTileTexture_;
    engine::Image* todayTile_ = nullptr;
    std::array<DaySlot, 5> slots_{};
    engine::Button* mainButton_ = nullptr;
    engine::Button* playAgainButton_ = nullptr;
    engine::Button* leadboardButton_ = nullptr;
    engine::Button* storeButton_ = nullptr;
    engine::Button* storeButtonNew_ = nullptr;
    engine::Button* rateMeButton_ = nullptr;
};

} // namespace game
