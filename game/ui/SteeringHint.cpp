#include "game/ui/SteeringHint.h"

#include "engine/TextField.h"
#include "game/GameContext.h"
#include "game/ui/RoundedPlate.h"
#include "game/ui/RunText.h"
#include "platform/Accelerometer.h"

namespace game {

namespace {

// Reference pixels, scaled by the screen like the heads-up display.
constexpr double HINT_PLATE_WIDTH = 420;
constexpr double LINE_HEIGHT = 34;
constexpr double LINE_SIZE = 24;
constexpr double TILT_HEIGHT = 26;
constexpr double TILT_SIZE = 18;
constexpr double PADDING = 8;
// The plate's top, as a share of the screen height: under the playfield's middle, where the hero starts.
constexpr double TOP = 0.70;

} // namespace

SteeringHint::SteeringHint(engine::Renderer& renderer, double W, double H, const Scale& scale,
                           double density) {
    setTouchable(false);
    const double sx = scale.SCALE_X;
    const double sy = scale.SCALE_Y;
    // A plate is drawn at the size it is shown, so each of the two heights has its own.
    auto plate = [&](double textHeight) {
        auto made = std::make_unique<Plate>(renderer, HINT_PLATE_WIDTH * sx, (textHeight + 2 * PADDING) * sy,
                                            density, sy);
        made->setPosition(W / 2 - made->width() / 2, TOP * H);
        return addChild(std::move(made));
    };
    oneLinePlate_ = plate(LINE_HEIGHT);
    twoLinePlate_ = plate(LINE_HEIGHT + TILT_HEIGHT);

    line_ = addChild(RunText::centred("Hold and drag to steer", HINT_PLATE_WIDTH, LINE_HEIGHT, LINE_SIZE,
                                      0xFFFFFF, scale));
    line_->setPosition(twoLinePlate_->x(), twoLinePlate_->y() + PADDING * sy);
    tiltLine_ = addChild(RunText::centred("or tilt with the arrow keys", HINT_PLATE_WIDTH, TILT_HEIGHT,
                                          TILT_SIZE, 0xFFF3D6, scale));
    tiltLine_->setPosition(twoLinePlate_->x(), line_->y() + line_->height());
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
        const bool tilts = tilt != Tilt::NONE;
        tiltLine_->setVisible(tilts);
        if (tilts) {
            tiltLine_->setText(tilt == Tilt::ARROW_KEYS ? "or tilt with the arrow keys"
                                                        : "or tilt your phone");
        }
        oneLinePlate_->setVisible(!tilts);
        twoLinePlate_->setVisible(tilts);
    }
    setVisible(visible);
}

} // namespace game
