#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

// Values supplied with the build: endpoints, service keys and link addresses. The shipped file holds the
// defaults; a file given on the command line overrides the keys it names.
struct Settings {
    std::string URL_WORK = "http://127.0.0.1:8787/brackwell/android/saveScore.php";
    std::string URL_TEST = "http://127.0.0.1:8787/brackwell/android/saveScoreTest.php";
    std::string URL_REPORT_WORK = "http://127.0.0.1:8787/brackwell/android/saveReport.php";
    std::string URL_REPORT_TEST = "http://127.0.0.1:8787/brackwell/android/saveReportTest.php";
    std::string analyticsKey;
    std::string adUnitId;
    bool adsSupported = true;
    std::string gamePageUrl;
    std::string developerPageUrl;
    std::string makerPageUrl;
    long httpTimeoutMs = 10000;

    // Merges the JSON object in `path` over these values. Every key is optional; an unknown key, a value of
    // the wrong type, or a file that is not a JSON object throws SettingsError naming the file and the key.
    void mergeFile(const std::filesystem::path& path);
    void mergeJson(const std::string& text, const std::string& sourceName);
};

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
