/*
 * Sets up a run screen that a test can drive step by step: software rendering, a clock and random
 * source held by the screen itself, two atlases, a hero and a run already in flight. The
 * constructor works from the bottom up, because the context is built from the services, the hero
 * from the assets and the context, and the step objects from the screen. What the steps then do
 * comes back through the game::RunScreen overrides, as recorded values or as new children of the
 * play sprite.
 */
#include "tests/game/run/StandInScreen.h"

#include "engine/ParticleSystem.h"
#include "engine/Texture.h"
#include "game/Assets.h"
#include "game/DataFiles.h"
#include "game/gameElements/Hero.h"
#include "game/gameElements/Item.h"
#include "game/gameElements/Obstacle.h"
#include "platform/Calendar.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace runtest {

StandInScreen::StandInScreen() : StandInScreen(Config{}) {}

StandInScreen::StandInScreen(Config config)
    : software_(960, 540),
      clock_(config.startTimeMs.value_or(platform::fromLocalTime(2026, 5, 15, 12, 0, 0))),
      random_(config.seed) {
    EXPECT_NE(software_.renderer(), nullptr) << software_.error();
    engine::Renderer& renderer = *software_.renderer();
    // These point at the screen's own members and are set before the context is built from them,
    // so moving clock_ moves the time the services tell.
    services_.clock = &clock_;
    services_.random = &random_;
    services_.audio = &audio_;
    context_ = std::make_unique<game::GameContext>(services_, &renderer,
                                                   game::DataFiles(game::DataFiles::locate({}, {})));
    assets_ = std::make_unique<engine::AssetManager>(renderer);
    const game::DataFiles& data = context_->media.dataFiles;
    assets_->enqueueAtlas(game::EmbeddedAssets::mySpritesheet0(data),
                          game::EmbeddedAssets::mySpritesheetXml0(data));
    assets_->enqueueAtlas(game::EmbeddedAssets::mySpritesheet1(data),
                          game::EmbeddedAssets::mySpritesheetXml1(data));
    EXPECT_EQ(assets_->loadQueue(), 0) << "the atlases under " << data.root();

    play_ = stage_.addChild(std::make_unique<engine::Sprite>());
    hero_ = addToPlay(std::make_unique<game::Hero>(*assets_, *context_));
    hero_->setPosition(300, 250);

    run_.table = config.table;
    if (config.trails) {
        for (const game::TimedEffectRow& effect : run_.table.effects) {
            if (effect.trail != nullptr) {
                // Filed under the effect's slot, which is how trail() looks it up; the other slots
                // stay null.
                trails_[effect.slot] = std::make_unique<engine::ParticleSystem>(
                    game::ParticleAssets::trailXML(data, effect.trail),
                    context_->media.assets.ParticleTexture());
            }
        }
    }
    // The playfield is worked out from W and H, so they come first: 960 - 384 = 576 wide and 540 -
    // 250 = 290 high, which spans y 100 to 390.
    run_.W = 960;
    run_.H = 540;
    // As the run screen prepares a run.
    run_.gameArea = {0, 100, run_.W - static_cast<int>(run_.W * 0.4), run_.H - 250};
    run_.lives = game::GameConstants::HERO_LIVES;
    run_.gameState = game::GameState::FLYING;
    run_.heroX = 300;
    run_.heroY = 250;
    run_.playerSpeed = 0;
    run_.elapsed = 1.0 / 60;

    items_ = std::make_unique<game::FoodItemSteps>(*this);
    obstacles_ = std::make_unique<game::ObstacleSteps>(*this);
    particles_ = std::make_unique<game::ParticleSteps>(*this);
    items_->resetPattern();
}

StandInScreen::~StandInScreen() {
    // The step objects were built on this screen, so they go while the stage, context and assets
    // still stand.
    obstacles_.reset();
    items_.reset();
    particles_.reset();
    stage_.removeChildren();
    for (auto& trail : trails_) {
        trail.reset();
    }
    context_.reset();
    assets_.reset();
}

engine::ParticleSystem* StandInScreen::trail(const game::TimedEffectRow& effect) const {
    // Null when trails were not asked for or the effect has none; at() throws for a slot outside
    // the array.
    return trails_.at(effect.slot).get();
}

void StandInScreen::endGame() {
    ++endings;
    run_.gameState = game::GameState::OVER;
}

game::RunScreen::Size StandInScreen::heroSize() const {
    return {hero_->width(), hero_->height()};
}

void StandInScreen::addToPlayObject(std::unique_ptr<engine::DisplayObject> child) {
    play_->addChildObject(std::move(child));
}

game::Item* StandInScreen::itemAt(int type, double x, double y) {
    game::Item* item = items_->placeItem(type, y);
    EXPECT_NE(item, nullptr);
    if (item != nullptr) {
        // placeItem() is given only the height, so x has to be set afterwards.
        item->setX(x);
    }
    return item;
}

bool StandInScreen::inPlay(const game::Item* item) const {
    // Compares addresses and does not read the item itself.
    const auto& list = items_->itemsToAnimate();
    return std::find(list.begin(), list.end(), item) != list.end();
}

game::Obstacle* StandInScreen::obstacleOnHero(int type) {
    game::Obstacle* obstacle = obstacles_->createObstacle(type, 0);
    EXPECT_NE(obstacle, nullptr);
    if (obstacle != nullptr) {
        // With the prepared run's hero at (300, 250) the obstacle lands at (320, 240).
        obstacle->setPosition(run_.heroX + 20, run_.heroY - 10);
    }
    return obstacle;
}

} // namespace runtest
