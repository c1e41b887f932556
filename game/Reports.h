#pragma once

#include <string>

namespace game {

class GameContext;

// What every screen sends when the player acts: one report to the score server, with this launch's
// installation id, session id and version, and one analytics event. Neither waits for an answer.
void sendReport(GameContext& context, const std::string& event);
void logAnalytics(const GameContext& context, const std::string& name);

} // namespace game
