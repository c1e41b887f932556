#pragma once

#include <string>

namespace engine {
class KeyboardEvent;
}

namespace game {

class GameContext;

// What the menu's modes do alike on a control: a report with its analytics line, opening one of the
// settings' pages in the browser, keeping the back key from anyone else, ending the analytics session.
void reportMenuAction(GameContext& context, const std::string& event, const std::string& analytics);
void openGamePage(GameContext& context);
void openDeveloperPage(GameContext& context);
void keepBackKey(engine::KeyboardEvent& event);
void endAnalyticsSession(GameContext& context);

} // namespace game
