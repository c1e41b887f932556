/*
 * Helpers shared by the menu's modes; opening a page or ending the analytics session quietly does
 * nothing when a platform service it needs is null.
 */
#include "game/screens/welcome/MenuActions.h"

#include "engine/KeyboardEvent.h"
#include "game/GameContext.h"
#include "game/Reports.h"
#include "platform/Analytics.h"
#include "platform/Browser.h"
#include "platform/Services.h"
#include "platform/Settings.h"

namespace game {

namespace {

// The address comes as a pointer to a Settings member, so it is read only after both services have
// passed the null check.
void openPage(const platform::Services& services, std::string platform::Settings::*address) {
    if (services.browser != nullptr && services.settings != nullptr) {
        services.browser->openUrl(services.settings->*address);
    }
}

} // namespace

void reportMenuAction(GameContext& context, const std::string& event, const std::string& analytics) {
    logAnalytics(context, analytics);
    sendReport(context, event);
}

void openGamePage(GameContext& context) {
    openPage(context.services, &platform::Settings::gamePageUrl);
}

void openDeveloperPage(GameContext& context) {
    openPage(context.services, &platform::Settings::developerPageUrl);
}

// Stopping immediate propagation also keeps the key from listeners that come later on the same
// object.
void keepBackKey(engine::KeyboardEvent& event) {
    event.preventDefault();
    event.stopImmediatePropagation();
}

void endAnalyticsSession(GameContext& context) {
    if (platform::Analytics* analytics = context.services.analytics) {
        analytics->endSession();
    }
}

} // namespace game
