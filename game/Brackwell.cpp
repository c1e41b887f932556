#include "game/Brackwell.h"

#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/XmlReader.h"
#include "game/ArtSet.h"
#include "game/AssetCatalogue.h"
#include "game/DataFiles.h"
#include "game/DisplayFramework.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/Installation.h"
#include "game/Sounds.h"
#include "game/report/SaveReport.h"
#include "game/score/MigrateScoreToLocalDB.h"
#include "game/score/RunSettlement.h"
#include "game/ui/Backdrop.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Settings.h"

#include <cmath>
#include <string_view>

namespace game {

Brackwell::Brackwell(GameContext& context) : context_(context) {}

Brackwell::~Brackwell() {
    framework_.reset();
    splashScreen_ = nullptr;
}

void Brackwell::onAddedToStage() {
    if (started_) {
        return;
    }
    started_ = true;
    platform::Services& services = context_.services;
    platform::Application& app = *services.application;

    // 1. The splash, covering the whole device screen; made at that size once, as it is shown.
    const double screenW = app.fullScreenWidth();
    const double screenH = app.fullScreenHeight();
    const double cover = Backdrop::coverScale(screenW, screenH);
    int fileScale = 1;
    const std::string splashFile =
        context_.media.dataFiles.artFile(AssetCatalogue::SPLASH, fileScale).string();
    splashTexture_ = engine::Texture::fromFileResized(*context_.renderer, splashFile, fileScale, cover, cover,
                                                      context_.media.dataFiles.outputScale(), "Splash");
    splashScreen_ = addChild(Backdrop::image(splashTexture_.get(), screenW, screenH));
    if (onSplashShown) {
        onSplashShown();
    }

    // 2. Storage up to date, stored pirate and consumable states loaded into the catalogues.
    migrateScore_ = std::make_unique<MigrateScoreToLocalDB>(context_);
    migrateScore_->migrate();

    // The endpoints are settings supplied with the build.
    context_.launch.URL_WORK = services.settings->URL_WORK;
    context_.launch.URL_TEST = services.settings->URL_TEST;
    context_.launch.URL_REPORT_WORK = services.settings->URL_REPORT_WORK;
    context_.launch.URL_REPORT_TEST = services.settings->URL_REPORT_TEST;

    // 3-4. Launch identity.
    context_.launch.sessionID = generateSessionID(context_, 20);
    context_.launch.versionNumber = BRACKWELL_VERSION_TEXT;

    // 5. The launch report; asking for the installation id makes the installation file on first launch.
    SaveReport(context_).save(Installation::id(context_), "START SESSION", context_.launch.sessionID,
                              context_.launch.versionNumber);
    // Runs an earlier launch could not store go in before anything newer (and are posted once stored).
    RunSettlement(context_).settleAtLaunch();

    // 6. Analytics.
    services.analytics->setSessionId(context_.launch.sessionID);
    services.analytics->startSession(services.settings->analyticsKey);

    // 8. Ads.
    context_.launch.adUnitId = services.settings->adUnitId;
    services.ads->initialize(context_.launch.adUnitId);

    // 9. Keep the screen awake.
    app.setKeepAwake(true);

    // 10-11. Screen size and the scale factors.
    context_.screen.fullScreenWidth = app.fullScreenWidth();
    context_.screen.fullScreenHeight = app.fullScreenHeight();
    context_.screen.scale =
        Scale::forScreen(context_.screen.fullScreenWidth, context_.screen.fullScreenHeight);

    context_.media.sounds.load();

    // 12. The display framework with the screen manager as its root. SDL's renderer restores its own
    // textures after a device reset, so there is nothing to ask for a lost context.
    framework_ =
        std::make_unique<DisplayFramework>(context_, app.fullScreenWidth(), app.fullScreenHeight(),
                                           engine::Rectangle{0, 0, static_cast<double>(app.fullScreenWidth()),
                                                             static_cast<double>(app.fullScreenHeight())});
    framework_->root()->onScreensBuilt = [this] {
        removeSplashScreen();
    };
    // 13. The runtime calls onStageActive and onStageDeactivate from here on.
}

void Brackwell::onStageActive() {
    if (framework_) {
        framework_->start();
    }
}

void Brackwell::onStageDeactivate() {
    if (framework_) {
        framework_->stop();
    }
}

std::string Brackwell::generateSessionID(const GameContext& context, int strlen) {
    static constexpr std::string_view alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string id;
    id.reserve(static_cast<std::size_t>(std::max(strlen, 0)));
    for (int i = 0; i < strlen; ++i) {
        const double r = context.random();
        const auto index = static_cast<std::size_t>(std::floor(r * 62));
        id += alphabet[std::min<std::size_t>(index, 61)];
    }
    return id;
}

void Brackwell::removeSplashScreen() {
    if (splashScreen_ != nullptr) {
        splashScreen_->removeFromParent();
        splashScreen_ = nullptr;
        // A screen's worth of pixels that is never shown again.
        splashTexture_.reset();
    }
}

} // namespace game
