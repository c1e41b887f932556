#include "game/Reports.h"

#include "game/GameConstants.h"
#include "game/Installation.h"
#include "game/report/SaveReport.h"
#include "platform/Analytics.h"
#include "platform/Services.h"

namespace game {

void sendReport(const std::string& event) {
    SaveReport().save(Installation::id(), event, GameConstants::sessionID, GameConstants::versionNumber);
}

void logAnalytics(const std::string& name) {
    if (GameConstants::ANALYTICS_ACTIVE && platform::services().analytics != nullptr) {
        platform::services().analytics->logEvent(name);
    }
}

} // namespace game
