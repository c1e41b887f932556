#include "game/DisplayFramework.h"

#include "game/Game.h"
#include "game/GameConstants.h"

#include <algorithm>

namespace game {

DisplayFramework::DisplayFramework(GameContext& context, int stageWidth, int stageHeight,
                                   engine::Rectangle viewport)
    : stage_(stageWidth, stageHeight), viewport_(viewport) {
    root_ = stage_.addChild(std::make_unique<Game>(context));
}

DisplayFramework::~DisplayFramework() {
    stage_.removeChildren();
}

void DisplayFramework::start() {
    if (!started_) {
        started_ = true;
        stage_.dispatchEventWith(ACTIVATE);
    }
}

void DisplayFramework::stop() {
    if (started_) {
        started_ = false;
        stage_.dispatchEventWith(DEACTIVATE);
    }
}

void DisplayFramework::advanceTime(double seconds) {
    if (started_) {
        stage_.advanceTime(seconds);
        applyScreenChanges();
        fitTouchAreas();
    }
}

void DisplayFramework::applyScreenChanges() {
    root_->applyScreenChanges();
}

void DisplayFramework::fitTouchAreas() {
    // Every control a press can reach takes one over at least a finger's width, whatever its picture's
    // size, and no two reach into each other; fitted once a frame, before it is drawn, to what it shows, as
    // screens, panels and their animations move the controls.
    const double w = stage_.stageWidth();
    const double h = stage_.stageHeight();
    touchAreas_.fitReachable(stage_,
                             std::min(w, h) * GameConstants::FINGER_DP / GameConstants::SCREEN_SHORT_SIDE_DP,
                             {0.0, 0.0, w, h});
}

} // namespace game
