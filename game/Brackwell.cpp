#include "game/Brackwell.h"

#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/XmlReader.h"
#include "game/AssetCatalogue.h"
#include "game/DataFiles.h"
#include "game/DisplayFramework.h"
#include "game/GameConstants.h"
#include "game/Installation.h"
#include "game/Sounds.h"
#include "game/report/SaveReport.h"
#include "game/score/MigrateScoreToLocalDB.h"
#include "game/ui/gameOver/RunSettlement.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Settings.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace game {

namespace {
std::unique_ptr<engine::Texture> splashTexture;
}

std::string Brackwell::splashScreenImage() {
    return DataFiles::file(AssetCatalogue::SPLASH).string();
}

Brackwell::Brackwell() = default;

Brackwell::~Brackwell() {
    framework_.reset();
    splashScreen = nullptr;
    splashTexture.reset();
}

void Brackwell::onAddedToStage() {
    if (started_) {
        return;
    }
    started_ = true;
    platform::Services& services = platform::services();
    platform::Application& app = *services.application;

    // 1. The splash, stretched over the whole device screen.
    splashTexture = engine::Texture::fromFile(*engine::Renderer::current(), splashScreenImage(), "Splash");
    if (!splashTexture) {
        throw std::runtime_error("missing image " + splashScreenImage());
    }
    auto splash = std::make_unique<engine::Image>(splashTexture.get());
    splash->setScaleX(app.fullScreenWidth() / splashTexture->width());
    splash->setScaleY(app.fullScreenHeight() / splashTexture->height());
    splashScreen = addChild(std::move(splash));
    if (onSplashShown) {
        onSplashShown();
    }

    // 2. Storage up to date, stored pirate and consumable states loaded into the catalogues.
    migrateScore_ = std::make_unique<MigrateScoreToLocalDB>();
    migrateScore_->migrate();

    // The endpoints are settings supplied with the build.
    GameConstants::URL_WORK = services.settings->URL_WORK;
    GameConstants::URL_TEST = services.settings->URL_TEST;
    GameConstants::URL_REPORT_WORK = services.settings->URL_REPORT_WORK;
    GameConstants::URL_REPORT_TEST = services.settings->URL_REPORT_TEST;

    // 3-4. Launch identity.
    GameConstants::sessionID = generateSessionID(20);
    GameConstants::versionNumber = readVersionNumber(app.descriptorXml());

    // 5. The launch report; asking for the installation id makes the installation file on first launch.
    SaveReport().save(Installation::id(), "START SESSION", GameConstants::sessionID,
                      GameConstants::versionNumber);
    // Runs an earlier launch could not store go in before anything newer (and are posted once stored).
    RunSettlement::settleAtLaunch();

    // 6. Analytics.
    services.analytics->setSessionId(GameConstants::sessionID);
    services.analytics->startSession(services.settings->analyticsKey);

    // 8. Ads.
    GameConstants::adUnitId = services.settings->adUnitId;
    services.ads->initialize(GameConstants::adUnitId);

    // 9. Keep the screen awake.
    app.setKeepAwake(true);

    // 10-11. Screen size and the scale factors.
    GameConstants::fullScreenWidth = app.fullScreenWidth();
    GameConstants::fullScreenHeight = app.fullScreenHeight();
    computeScaleFactors(GameConstants::fullScreenWidth, GameConstants::fullScreenHeight,
                        GameConstants::SCALE_X, GameConstants::SCALE_Y);

    Sounds::load();

    // 12. The display framework with the screen manager as its root. Step 7 (lost context) is a setting
    // of the framework made right away.
    framework_ =
        std::make_unique<DisplayFramework>(app.fullScreenWidth(), app.fullScreenHeight(),
                                           engine::Rectangle{0, 0, static_cast<double>(app.fullScreenWidth()),
                                                             static_cast<double>(app.fullScreenHeight())});
    framework_->setHandleLostContext(true);
    framework_->setAntiAliasing(1);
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

std::string Brackwell::generateSessionID(int strlen) {
    static const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string id;
    id.reserve(static_cast<std::size_t>(std::max(strlen, 0)));
    for (int i = 0; i < strlen; ++i) {
        const double r = platform::services().random->next();
        const auto index = static_cast<std::size_t>(std::floor(r * 62));
        id += alphabet[std::min<std::size_t>(index, 61)];
    }
    return id;
}

void Brackwell::computeScaleFactors(int fullScreenWidth, int fullScreenHeight, double& scaleX,
                                    double& scaleY) {
    scaleX = fullScreenWidth / GameConstants::SCREEN_REF_WIDTH;
    scaleY = fullScreenHeight / GameConstants::SCREEN_REF_HEIGHT;
    if (scaleX > scaleY) {
        scaleY = scaleX;
    } else {
        scaleX = scaleY;
    }
}

std::string Brackwell::readVersionNumber(const std::string& descriptorXml) {
    pugi::xml_document doc;
    if (!engine::readXml(doc, descriptorXml).empty()) {
        spdlog::warn("start-up: the application descriptor is not XML");
        return {};
    }
    const pugi::xml_node root = doc.document_element();
    // The element is looked up in the descriptor's own namespace: the root's default namespace.
    const std::string ns = root.attribute("xmlns").value();
    for (const pugi::xml_node node : root.children()) {
        std::string name = node.name();
        if (name == "versionNumber" && std::string(node.attribute("xmlns").as_string(ns.c_str())) == ns) {
            return node.text().as_string();
        }
    }
    return {};
}

void Brackwell::removeSplashScreen() {
    if (splashScreen != nullptr) {
        splashScreen->removeFromParent();
        splashScreen = nullptr;
    }
}

} // namespace game
