#include "game/report/SaveReport.h"

#include "game/GameContext.h"
#include "platform/Application.h"
#include "platform/HttpClient.h"
#include "platform/Services.h"

namespace game {

void SaveReport::save(const std::optional<std::string>& idApp, const std::string& event,
                      const std::string& sessionId, const std::string& versionNumber) {
    // The context outlives every request: the session polls the client only while the game exists.
    auto onReportEnd = [&context = context_](const platform::HttpResult&) {
        platform::Application* application = context.services.application;
        if (context.pacing.exitGame && application != nullptr) {
            application->quit();
        }
    };
    platform::HttpClient* http = context_.services.http;
    if (!GameConstants::SAVE_REPORT_TO_SERVER || http == nullptr) {
        // A report that is not sent has ended at once: a player who asked to leave is not kept waiting.
        onReportEnd({});
        return;
    }
    const std::string& url = GameConstants::SAVE_REPORT_TO_SERVER_TEST ? context_.launch.URL_REPORT_TEST
                                                                       : context_.launch.URL_REPORT_WORK;
    http->postForm(url,
                   {{"idApp", idApp.value_or("")},
                    {"event", event},
                    {"sessionId", sessionId},
                    {"versionNumber", versionNumber}},
                   onReportEnd);
}

} // namespace game
