#include "game/ui/SteeringHint.h"

#include "engine/TextField.h"
#include "game/GameContext.h"
#include "game/ui/RoundedPlate.h"
#include "game/ui/RunText.h"

namespace game {

namespace {

// Reference pixels, scaled by the screen like the heads-up display.
constexpr double PLATE_WIDTH = 420;
constexpr double LINE_HEIGHT = 34;
constexpr double LINE_SIZE = 24;
constexpr double KEYS_HEIGHT = 26;
constexpr double KEYS_SIZE = 18;
constexpr double PADDING = 8;
// The plate's top, as a share of the screen height: under the playfield's middle, where the hero starts.
constexpr double TOP = 0.70;

} // namespace

SteeringHint::SteeringHint(engine::Renderer& renderer, double W, double H, const Scale& scale,
                           bool arrowKeysTilt) {
    setTouchable(false);
    const double sx = scale.SCALE_X;
    const double sy = scale.SCALE_Y;
    const double textHeight = LINE_HEIGHT + (arrowKeysTilt ? KEYS_HEIGHT : 0);
    auto plate = std::make_unique<Plate>(renderer, PLATE_WIDTH * sx, (textHeight + 2 * PADDING) * sy, 1, sy);
    plate->setPosition(W / 2 - plate->width() / 2, TOP * H);
    auto* placed = addChild(std::move(plate));

    line_ = addChild(
        RunText::centred("Hold and drag to steer", PLATE_WIDTH, LINE_HEIGHT, LINE_SIZE, 0xFFFFFF, scale));
    line_->setPosition(placed->x(), placed->y() + PADDING * sy);
    if (arrowKeysTilt) {
        keysLine_ = addChild(RunText::centred("or tilt with the arrow keys", PLATE_WIDTH, KEYS_HEIGHT,
                                              KEYS_SIZE, 0xFFF3D6, scale));
        keysLine_->setPosition(placed->x(), line_->y() + line_->height());
    }
    setVisible(false);
}

SteeringHint::~SteeringHint() = default;

} // namespace game
