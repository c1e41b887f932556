/*
 * Passes a player's action on in two independent ways: as a saved report carrying this launch's
 * ids, and as an analytics event.
 */
#include "game/Reports.h"

#include "game/GameContext.h"
#include "game/Installation.h"
#include "game/report/SaveReport.h"
#include "platform/Analytics.h"
#include "platform/Services.h"

namespace game {

void sendReport(GameContext& context, const std::string& event) {
    // The report is handed over even when the installation id is nullopt.
    SaveReport(context).save(Installation::id(context), event, context.launch.sessionID,
                             context.launch.versionNumber);
}

void logAnalytics(const GameContext& context, const std::string& name) {
    if (GameConstants::ANALYTICS_ACTIVE && context.services.analytics != nullptr) {
        context.services.analytics->logEvent(name);
    }
}

} // namespace game
