/*
 * Builds the services for one launch and publishes them through the global platform::services()
 * table. This object owns them and the table holds plain pointers, so it must outlive their use.
 * Construction goes from the clock and storage to the services that take them, and the table is
 * filled last, so a half-built set is never visible there.
 */
#include "app/LaunchServices.h"

#include "game/ApplicationDescriptor.h"
#include "game/DataFiles.h"
#include "game/HouseAd.h"
#include "platform/Backends.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Storage.h"
#include "platform/ads/HouseAds.h"
#include "platform/analytics/FileAnalytics.h"
#include "platform/sdl/DesktopAccelerometer.h"
#include "platform/sdl/DesktopBrowser.h"
#include "platform/sdl/MixerAudio.h"

#include <random>
#include <spdlog/spdlog.h>
#include <system_error>

namespace app {

std::unique_ptr<platform::Settings> LaunchServices::loadSettings(const Options& options,
                                                                 const game::DataFiles& data) {
    auto settings = std::make_unique<platform::Settings>();
    const auto shipped = data.file("settings.json");
    // The shipped file may be absent and is skipped then; a file named in the options is merged
    // after it without that test.
    if (std::filesystem::exists(shipped)) {
        settings->mergeFile(shipped);
    }
    if (!options.settingsFile.empty()) {
        settings->mergeFile(options.settingsFile);
    }
    return settings;
}

LaunchServices::LaunchServices(const Options& options, std::unique_ptr<platform::Settings> settings,
                               const HttpWrapper& wrapHttp)
    : settings_(std::move(settings)) {
    platform::Services& services = platform::services();
    // Clears pointers from an earlier launch before new services are built.
    services = platform::Services{};

    if (options.headless) {
        const std::int64_t start = options.startTimeMs.value_or(platform::SystemClock().nowMs());
        auto simulated = std::make_unique<platform::SimulatedClock>(start);
        // Kept before the move, because clock_ holds it only as the general clock type and a
        // simulated clock needs its own calls.
        simulatedClock_ = simulated.get();
        clock_ = std::move(simulated);
    } else {
        clock_ = std::make_unique<platform::SystemClock>();
    }
    // A given seed makes the sequence repeatable; otherwise the system supplies one.
    random_ = std::make_unique<platform::SeededRandom>(options.seed.value_or(std::random_device{}()));

    storageDir_ = options.dataDir.empty() ? platform::Storage::defaultDirectory()
                                          : std::filesystem::path(options.dataDir);
    std::error_code ec;
    if (!storageDir_.empty()) {
        (void)platform::createPrivateDirectories(storageDir_, ec);
    }
    // A failure is logged and the launch carries on. With an empty path no creation is tried, so
    // ec is clear and the message names the missing directory instead.
    if (storageDir_.empty() || ec) {
        spdlog::error("storage: cannot use the storage directory {}: {}", storageDir_.string(),
                      ec ? ec.message() : "no per-user directory");
    }
    storage_ = std::make_unique<platform::Storage>(storageDir_);

    // A headless run plays nothing: opening even the dummy device starts SDL's audio thread, and closing it
    // waits on that thread.
    audio_ = std::make_unique<platform::MixerAudio>(!options.headless || options.audioWhenHeadless);
    // Reads the member, since the settings parameter has been moved from by now.
    http_ = platform::makeHttpClient(settings_->httpTimeoutMs);
    // The wrapper takes over the client and returns the one to use, before its pointer is
    // published.
    if (wrapHttp) {
        http_ = wrapHttp(std::move(http_));
    }
    browser_ = std::make_unique<platform::DesktopBrowser>(options.headless);
    application_ = platform::makeApplication(game::applicationDescriptor(), options.width, options.height,
                                             options.headless);
    accelerometer_ = std::make_unique<platform::DesktopAccelerometer>();
    analytics_ = std::make_unique<platform::FileAnalytics>(storageDir_, *clock_);
    ads_ = std::make_unique<platform::HouseAds>(
        *clock_, settings_->adsSupported, platform::HouseAds::DEFAULT_READY_DELAY_MS, game::HouseAd::card());

    services.clock = clock_.get();
    services.random = random_.get();
    services.storage = storage_.get();
    services.audio = audio_.get();
    services.http = http_.get();
    services.browser = browser_.get();
    services.application = application_.get();
    services.accelerometer = accelerometer_.get();
    services.analytics = analytics_.get();
    services.ads = ads_.get();
    services.settings = settings_.get();
}

LaunchServices::~LaunchServices() = default;

// Ends audio ahead of the other services, which stay until destruction; a second call does
// nothing.
void LaunchServices::closeAudio() {
    audio_.reset();
}

} // namespace app
