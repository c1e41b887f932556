#pragma once

#include "engine/Rectangle.h"
#include "engine/Stage.h"
#include "engine/ui/TouchAreas.h"

#include <memory>

namespace game {

class Game;
class GameContext;

// The one instance of the display framework: its stage with the screen manager as root, and whether it is
// running. While stopped nothing on the stage advances and nothing is drawn.
class DisplayFramework {
public:
    DisplayFramework(GameContext& context, int stageWidth, int stageHeight, engine::Rectangle viewport);
    ~DisplayFramework();

    [[nodiscard]] engine::Stage& stage() { return stage_; }
    [[nodiscard]] Game* root() const { return root_; }
    [[nodiscard]] const engine::Rectangle& viewport() const { return viewport_; }

    // Starting dispatches ACTIVATE on the stage, stopping DEACTIVATE, so that screens measuring the
    // runtime's clock can leave the time in the background out.
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    void start();
    void stop();
    [[nodiscard]] bool isStarted() const { return started_; }

    // One frame of the framework: the juggler, then the frame event, then the screen changes they asked
    // for (before the frame is drawn). Does nothing while stopped.
    void advanceTime(double seconds);
    // Makes the screen changes asked for since the last apply.
    void applyScreenChanges();

private:
    void fitTouchAreas();

    engine::Stage stage_;
    engine::TouchAreaFitter touchAreas_;
    engine::Rectangle viewport_;
    Game* root_ = nullptr;
    bool started_ = false;
};

} // namespace game
