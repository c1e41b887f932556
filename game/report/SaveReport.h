#pragma once

#include <optional>
#include <string>

namespace game {

class GameContext;

// One report of the player's launch to the score server, fire and forget. Once the player has confirmed
// leaving (`exitGame`), the end of the report's request, answered or failed, quits the application.
class SaveReport {
public:
    explicit SaveReport(GameContext& context) : context_(context) {}

    // A null installation id is sent as an empty `idApp`: the server still learns of the event and the
    // launch, and the player is never held up by a missing file.
    void save(const std::optional<std::string>& idApp, const std::string& event, const std::string& sessionId,
              const std::string& versionNumber);

private:
    GameContext& context_;
};

} // namespace game
