/*
 * Keeps a row of paired icons, one lit and one unlit at the same spot, and a plate behind them.
 * The constructor adds the icons hidden, layOut places them beside the pause button and builds the
 * plate, and show picks one icon of each pair from the run's consumables. The screen owns all
 * these objects, and the pointers here only borrow them. Call layOut before show, since a plate
 * made later starts hidden.
 */
#include "game/screens/inGame/RunHeader.h"

#include "engine/AssetManager.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"
#include "game/GameContext.h"
#include "game/screens/inGame/RunState.h"
#include "game/ui/ShadowedPlate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace game {

namespace {

constexpr double GAP = 10;
// The plate's room around the button and the icons, in reference pixels: as the HUD's plates have.
constexpr double PLATE_PAD = 10;
constexpr double RIM = 4;

} // namespace

// spots_ has to be declared before count_: headerSpots fills it while count_ is being set, and a
// later initialisation would empty it again.
RunHeader::RunHeader(engine::DisplayObjectContainer& screen, engine::AssetManager& assets, const Scale& scale,
                     const ItemTable& table)
    : screen_(screen), assets_(assets), designScale_(scale.interfaceScale),
      count_(headerSpots(table, spots_)) {
    for (std::size_t i = 0; i < count_; ++i) {
        const HeaderSpot& spot = spots_[i];
        // Both icons of a spot go through the same steps, so that they share a scale and an index.
        for (auto [name, slot] : {std::pair{spot.active, &active_}, std::pair{spot.inactive, &inactive_}}) {
            auto image = std::make_unique<engine::Image>(assets.getTexture(name));
            scale.applyInterfaceTo(*image);
            (*slot)[i] = screen.addChild(std::move(image));
        }
    }
    hide();
}

void RunHeader::layOut(const engine::DisplayObject& pauseButton, double hudLeft, double hudBottom,
                       double density) {
    const double left = pauseButton.x() + pauseButton.width() + GAP;
    const double room = hudLeft - GAP - left;
    double widths = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        // The unlit icons alone are measured; the lit ones take the same scale factor and the same
        // left edge.
        widths += inactive_[i]->width();
    }
    // With no spots, count_ - 1 would wrap round to a huge unsigned number.
    const double gaps = GAP * static_cast<double>(count_ > 0 ? count_ - 1 : 0);
    // Room no larger than the gaps would give a zero or negative factor, so the icons then keep
    // their size.
    if (count_ > 0 && widths + gaps > room && room > gaps) {
        // Only the icons shrink, not the gaps: three icons of 60 in a room of 170 get (170 - 20) /
        // 180, so each becomes 50 wide. The factor applies to the current scale, so a later call
        // with more room does not enlarge them again.
        const double shrink = (room - gaps) / widths;
        for (std::size_t i = 0; i < count_; ++i) {
            for (engine::Image* image : {active_[i], inactive_[i]}) {
                image->setScaleX(image->scaleX() * shrink);
                image->setScaleY(image->scaleY() * shrink);
            }
        }
    }
    double spotX = left;
    for (std::size_t i = 0; i < count_; ++i) {
        for (engine::Image* image : {active_[i], inactive_[i]}) {
            // Centred on the button by each icon's own height, taken after any shrinking.
            image->setPosition(spotX, pauseButton.y() + (pauseButton.height() - image->height()) / 2);
        }
        spotX += inactive_[i]->width() + GAP;
    }
    // Built once, on the first call that has spots; without spots there is no plate.
    if (plate_ == nullptr && count_ > 0) {
        const double pad = PLATE_PAD * designScale_;
        const double left = std::round(pauseButton.x() - pad);
        const double right = std::round(inactive_[count_ - 1]->x() + inactive_[count_ - 1]->width() + pad);
        // As low as the HUD's plates, so that the three read as one bar, unless the button would touch its
        // rim.
        const double bottom =
            std::max(hudBottom, pauseButton.y() + pauseButton.height() + RIM * designScale_);
        // The plate starts at y 0, so its bottom edge is also its height.
        auto plate = std::make_unique<ShadowedPlate>(assets_.renderer(), right - left, std::round(bottom),
                                                     density, designScale_);
        plate->setPosition(left, 0);
        // Touches must reach the pause button and not stop at the plate.
        plate->setTouchable(false);
        plate->setVisible(false);
        // Taking the button's index puts the plate directly beneath it. The button must be a child
        // of the same screen, and the icons must come after it to be drawn over the plate.
        plate_ = screen_.addChildAt(std::move(plate), screen_.getChildIndex(&pauseButton));
    }
}

void RunHeader::show(const RunState& run) {
    for (std::size_t i = 0; i < count_; ++i) {
        // Read at the time of the call, so a change in the run's consumables shows only after
        // another show.
        const bool lit = run.isActive(spots_[i].consumable);
        active_[i]->setVisible(lit);
        inactive_[i]->setVisible(!lit);
    }
    if (plate_ != nullptr) {
        plate_->setVisible(true);
    }
}

void RunHeader::hide() {
    for (std::size_t i = 0; i < count_; ++i) {
        active_[i]->setVisible(false);
        inactive_[i]->setVisible(false);
    }
    if (plate_ != nullptr) {
        plate_->setVisible(false);
    }
}

// Shifts from the current places, so repeated calls add up; moving back takes the opposite
// amounts.
void RunHeader::moveBy(double dx, double dy) {
    for (std::size_t i = 0; i < count_; ++i) {
        for (engine::Image* image : {active_[i], inactive_[i]}) {
            image->setPosition(image->x() + dx, image->y() + dy);
        }
    }
    if (plate_ != nullptr) {
        plate_->setPosition(plate_->x() + dx, plate_->y() + dy);
    }
}

engine::Image* RunHeader::icon(int index, bool active) const {
    // The sign is checked before the cast, which would turn -1 into a huge index.
    return index >= 0 && static_cast<std::size_t>(index) < count_
               ? (active ? active_ : inactive_)[static_cast<std::size_t>(index)]
               : nullptr;
}

} // namespace game
