#include "game/ui/SteeringHint.h"

#include "engine/Quad.h"
#include "engine/TextField.h"
#include "game/GameContext.h"
#include "game/ui/RunText.h"
#include "platform/Accelerometer.h"

namespace game {

namespace {

// Reference pixels, scaled by the screen like the heads-up display.
constexpr double PLATE_WIDTH = 420;
constexpr double LINE_HEIGHT = 34;
constexpr double LINE_SIZE = 24;
constexpr double TILT_HEIGHT = 26;
constexpr double TILT_SIZE = 18;
constexpr double PADDING = 8;
// The plate's top, as a share of the screen height: under the playfield's middle, where the hero starts.
constexpr double TOP = 0.70;

} // namespace

SteeringHint::SteeringHint(double W, double H, const Scale& scale) : sy_(scale.SCALE_Y) {
    setTouchable(false);
    const double sx = scale.SCALE_X;
    auto plate = std::make_unique<engine::Quad>(PLATE_WIDTH * sx,
                                                (LINE_HEIGHT + TILT_HEIGHT + 2 * PADDING) * sy_, 0x1D2640);
    plate->setAlpha(0.72);
    plate->setPosition(W / 2 - plate->width() / 2, TOP * H);
    plate_ = addChild(std::move(plate));

    line_ = addChild(
        RunText::centred("Hold and drag to steer", PLATE_WIDTH, LINE_HEIGHT, LINE_SIZE, 0xFFFFFF, scale));
    line_->setPosition(plate_->x(), plate_->y() + PADDING * sy_);
    tiltLine_ = addChild(RunText::centred("or tilt with the arrow keys", PLATE_WIDTH, TILT_HEIGHT, TILT_SIZE,
                                          0xFFF3D6, scale));
    tiltLine_->setPosition(plate_->x(), line_->y() + line_->height());
    setVisible(false);
}

SteeringHint::~SteeringHint() = default;

SteeringHint::Tilt SteeringHint::tiltOf(const platform::Accelerometer* accelerometer) {
    if (accelerometer == nullptr) {
        return Tilt::NONE;
    }
    if (accelerometer->tiltsWithArrowKeys()) {
        return Tilt::ARROW_KEYS;
    }
    return accelerometer->tiltsWithDevice() ? Tilt::DEVICE : Tilt::NONE;
}

void SteeringHint::show(bool visible, Tilt tilt) {
    if (visible) {
        tiltLine_->setVisible(tilt != Tilt::NONE);
        if (tilt != Tilt::NONE) {
            tiltLine_->setText(tilt == Tilt::ARROW_KEYS ? "or tilt with the arrow keys"
                                                        : "or tilt your phone");
        }
        const double textHeight = LINE_HEIGHT + (tilt != Tilt::NONE ? TILT_HEIGHT : 0);
        plate_->setHeight((textHeight + 2 * PADDING) * sy_);
    }
    setVisible(visible);
}

} // namespace game
