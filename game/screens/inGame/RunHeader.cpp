#include "game/screens/inGame/RunHeader.h"

#include "engine/AssetManager.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"
#include "game/GameContext.h"
#include "game/screens/inGame/RunState.h"

#include <memory>
#include <utility>

namespace game {

namespace {

constexpr double GAP = 10;

} // namespace

RunHeader::RunHeader(engine::DisplayObjectContainer& screen, engine::AssetManager& assets, const Scale& scale,
                     const ItemTable& table)
    : count_(headerSpots(table, spots_)) {
    for (std::size_t i = 0; i < count_; ++i) {
        const HeaderSpot& spot = spots_[i];
        for (auto [name, slot] : {std::pair{spot.active, &active_}, std::pair{spot.inactive, &inactive_}}) {
            auto image = std::make_unique<engine::Image>(assets.getTexture(name));
            scale.applyInterfaceTo(*image);
            (*slot)[i] = screen.addChild(std::move(image));
        }
    }
    hide();
}

void RunHeader::layOut(const engine::DisplayObject& pauseButton, double hudLeft) {
    const double left = pauseButton.x() + pauseButton.width() + GAP;
    const double room = hudLeft - GAP - left;
    double widths = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        widths += inactive_[i]->width();
    }
    const double gaps = GAP * static_cast<double>(count_ > 0 ? count_ - 1 : 0);
    if (count_ > 0 && widths + gaps > room && room > gaps) {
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
            image->setPosition(spotX, pauseButton.y() + (pauseButton.height() - image->height()) / 2);
        }
        spotX += inactive_[i]->width() + GAP;
    }
}

void RunHeader::show(const RunState& run) {
    for (std::size_t i = 0; i < count_; ++i) {
        const bool lit = run.isActive(spots_[i].consumable);
        active_[i]->setVisible(lit);
        inactive_[i]->setVisible(!lit);
    }
}

void RunHeader::hide() {
    for (std::size_t i = 0; i < count_; ++i) {
        active_[i]->setVisible(false);
        inactive_[i]->setVisible(false);
    }
}

void RunHeader::moveBy(double dx, double dy) {
    for (std::size_t i = 0; i < count_; ++i) {
        for (engine::Image* image : {active_[i], inactive_[i]}) {
            image->setPosition(image->x() + dx, image->y() + dy);
        }
    }
}

engine::Image* RunHeader::icon(int index, bool active) const {
    return index >= 0 && static_cast<std::size_t>(index) < count_
               ? (active ? active_ : inactive_)[static_cast<std::size_t>(index)]
               : nullptr;
}

} // namespace game
