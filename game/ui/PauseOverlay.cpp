#include "game/ui/PauseOverlay.h"

#include "engine/Quad.h"
#include "engine/TextField.h"
#include "game/GameContext.h"
#include "game/ui/RoundedPlate.h"
#include "game/ui/RunText.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Sized like the heads-up display's values and labels, in reference pixels scaled by the screen.
constexpr double BOX_WIDTH = 600;
constexpr double TITLE_HEIGHT = 75;
constexpr double TITLE_SIZE = 48;
constexpr double HINT_HEIGHT = 30;
constexpr double HINT_SIZE = 20;
constexpr std::uint32_t DIM_COLOUR = 0x1D2640; // the outline navy
// The plate under the title and the hint: from a little above the title's letters to under the hint.
constexpr double PLATE_WIDTH = 420;
constexpr double PLATE_HEIGHT = 116;
constexpr double PLATE_ABOVE = 70;
constexpr double PAUSE_RULE_WIDTH = 300;
constexpr std::uint32_t HINT_COLOUR = 0xFFF3D6;  // cream
constexpr std::uint32_t TITLE_COLOUR = 0xFFCC33; // gold, as the other panels' titles

} // namespace

PauseOverlay::PauseOverlay(engine::Renderer& renderer, double W, double H, const Scale& scale,
                           double density) {
    setTouchable(false);
    // A pixel past every edge, so that a window scaling the screen by a fraction leaves no undimmed column.
    auto dim = std::make_unique<engine::Quad>(W + 2, H + 2, DIM_COLOUR);
    dim->setPosition(-1, -1);
    dim->setAlpha(0.55);
    dim_ = addChild(std::move(dim));

    // The words stand on a plate in the middle of the dimmed run, like the other panels' texts.
    auto plate = std::make_unique<Plate>(renderer, PLATE_WIDTH * scale.SCALE_X, PLATE_HEIGHT * scale.SCALE_Y,
                                         density, scale.SCALE_Y);
    plate->setPosition(W / 2 - plate->width() / 2, H / 2 - PLATE_ABOVE * scale.SCALE_Y);
    addChild(std::move(plate));

    title_ = addChild(RunText::centred("PAUSED", BOX_WIDTH, TITLE_HEIGHT, TITLE_SIZE, TITLE_COLOUR, scale));
    title_->setPosition(W / 2 - title_->width() / 2, H / 2 - title_->height());
    // A short gold rule parts the title from the hint, as on the game-over card.
    auto rule = std::make_unique<engine::Quad>(PAUSE_RULE_WIDTH * scale.SCALE_X,
                                               std::max(1.0, 2 * scale.SCALE_Y), TITLE_COLOUR);
    rule->setAlpha(0.7);
    rule->setPosition(std::round(W / 2 - rule->width() / 2), std::round(H / 2 - 6 * scale.SCALE_Y));
    rule->setTouchable(false);
    addChild(std::move(rule));
    hint_ = addChild(RunText::centred("tap the pause button to go on", BOX_WIDTH, HINT_HEIGHT, HINT_SIZE,
                                      HINT_COLOUR, scale));
    hint_->setPosition(W / 2 - hint_->width() / 2, H / 2 + 4 * scale.SCALE_Y);
    setVisible(false);
}

PauseOverlay::~PauseOverlay() = default;

} // namespace game
