#pragma once

#include "app/Options.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace platform {
class Clock;
class DesktopAccelerometer;
class Application;
class DesktopBrowser;
class HouseAds;
class HttpClient;
class MixerAudio;
class Analytics;
class Random;
class SimulatedClock;
class Storage;
struct Settings;
} // namespace platform

namespace game {
class DataFiles;
}

namespace app {

// The runtime's services for one launch, made from the options and the settings and installed in
// `platform::services()`: a simulated clock when headless (the system clock otherwise), the seeded random,
// storage in the data directory, audio, HTTP, the browser, the application, the accelerometer, analytics and
// the house ads carrying the game's card.
class LaunchServices {
public:
    using HttpWrapper =
        std::function<std::unique_ptr<platform::HttpClient>(std::unique_ptr<platform::HttpClient>)>;

    // The shipped settings with the options' file over them; throws platform::SettingsError.
    [[nodiscard]] static std::unique_ptr<platform::Settings> loadSettings(const Options& options,
                                                                          const game::DataFiles& data);

    // `wrapHttp`, when set, wraps the real HTTP client.
    LaunchServices(const Options& options, std::unique_ptr<platform::Settings> settings,
                   const HttpWrapper& wrapHttp);
    ~LaunchServices();
    LaunchServices(const LaunchServices&) = delete;
    LaunchServices& operator=(const LaunchServices&) = delete;

    // Audio goes before SDL does; the other services outlive it.
    void closeAudio();

    [[nodiscard]] platform::Clock& clock() const { return *clock_; }
    // Null unless headless.
    [[nodiscard]] platform::SimulatedClock* simulatedClock() const { return simulatedClock_; }
    [[nodiscard]] platform::HttpClient& http() const { return *http_; }
    [[nodiscard]] platform::Application& application() const { return *application_; }
    [[nodiscard]] platform::DesktopAccelerometer& accelerometer() const { return *accelerometer_; }
    [[nodiscard]] platform::HouseAds& ads() const { return *ads_; }
    [[nodiscard]] const std::filesystem::path& storageDirectory() const { return storageDir_; }

private:
    std::filesystem::path storageDir_;
    std::unique_ptr<platform::Settings> settings_;
    std::unique_ptr<platform::Clock> clock_;
    platform::SimulatedClock* simulatedClock_ = nullptr;
    std::unique_ptr<platform::Random> random_;
    std::unique_ptr<platform::Storage> storage_;
    std::unique_ptr<platform::MixerAudio> audio_;
    std::unique_ptr<platform::HttpClient> http_;
    std::unique_ptr<platform::DesktopBrowser> browser_;
    std::unique_ptr<platform::Application> application_;
    std::unique_ptr<platform::DesktopAccelerometer> accelerometer_;
    std::unique_ptr<platform::Analytics> analytics_;
    std::unique_ptr<platform::HouseAds> ads_;
};

} // namespace app
