#include "game/DisplayFramework.h"

#include "game/Game.h"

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
    }
}

void DisplayFramework::applyScreenChanges() {
    root_->applyScreenChanges();
}

} // namespace game
