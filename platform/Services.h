#pragma once

namespace platform {

class Clock;
class Random;
class Storage;
class Audio;
class HttpClient;
class Browser;
class Application;
class Accelerometer;
class Analytics;
class Ads;
struct Settings;

// The runtime's services, wired once at start-up by the application (or by a test harness). The game's
// process-wide classes reach them here, as the mobile runtime's own APIs are reachable from anywhere.
struct Services {
    Clock* clock = nullptr;
    Random* random = nullptr;
    Storage* storage = nullptr;
    Audio* audio = nullptr;
    HttpClient* http = nullptr;
    Browser* browser = nullptr;
    Application* application = nullptr;
    Accelerometer* accelerometer = nullptr;
    Analytics* analytics = nullptr;
    Ads* ads = nullptr;
    const Settings* settings = nullptr;
};

Services& services();

} // namespace platform
