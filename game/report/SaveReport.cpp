#include "game/report/SaveReport.h"

#include "game/GameConstants.h"
#include "platform/Application.h"
#include "platform/HttpClient.h"
#include "platform/Services.h"

namespace game {

namespace {

void onReportEnd(const platform::HttpResult&) {
    platform::Application* application = platform::services().application;
    if (GameConstants::exitGame && application != nullptr) {
        application->quit();
    }
}

} // namespace

void SaveReport::save(const std::optional<std::string>& idApp, const std::string& event,
                      const std::string& sessionId, const std::string& versionNumber) {
    platform::HttpClient* http = platform::services().http;
    if (!GameConstants::SAVE_REPORT_TO_SERVER || http == nullptr) {
        // A report that is not sent has ended at once: a player who asked to leave is not kept waiting.
        onReportEnd({});
        return;
    }
    const std::string& url = GameConstants::SAVE_REPORT_TO_SERVER_TEST ? GameConstants::URL_REPORT_TEST
                                                                       : GameConstants::URL_REPORT_WORK;
    http->postForm(url,
                   {{"idApp", idApp.value_or("")},
                    {"event", event},
                    {"sessionId", sessionId},
                    {"versionNumber", versionNumber}},
                   onReportEnd);
}

} // namespace game
