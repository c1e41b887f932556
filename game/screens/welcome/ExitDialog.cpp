#include "game/screens/welcome/ExitDialog.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "game/screens/welcome/MenuArt.h"
#include "game/ui/RoundedPlate.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// How far the dialog's tray reaches past what it holds, in reference pixels.
constexpr double TRAY_SIDE = 24;
constexpr double TRAY_TOP = 12;
constexpr double TRAY_BOTTOM = 20;
constexpr double DIVIDER_ALPHA = 0.6;

} // namespace

ExitDialog::ExitDialog(const MenuArt& art, double W, double H) : art_(art) {
    // Covers the whole screen, so a touch beside the buttons reaches nothing under the dialog.
    auto shade = std::make_unique<engine::Quad>(W, H, 0x1D2640);
    shade->setAlpha(0.35);
    shade_ = addChild(std::move(shade));

    pirate_ = addChild(art_.image("exitPirate"));
    pirate_->setPosition(W / 2 - pirate_->width() / 2, 0.15 * H);

    const double gap = art_.px(15);
    const double answersY = pirate_->y() + pirate_->height() + art_.px(20);
    yesButton_ = addChild(art_.button("yesExitGameButton"));
    yesButton_->setPosition(W / 2 - gap - yesButton_->width(), answersY);
    noButton_ = addChild(art_.button("noExitGameButton"));
    noButton_->setPosition(W / 2 + gap, answersY);

    const double linksY = answersY + yesButton_->height() + art_.px(40);
    moreGamesButton_ = addChild(art_.button("moreGamesExitButton"));
    moreGamesButton_->setPosition(W / 2 - gap - moreGamesButton_->width(), linksY);
    rateMeButton_ = addChild(art_.button("rateMeExitButton"));
    rateMeButton_->setPosition(W / 2 + gap, linksY);

    // The answers and the links stand on one plate, a tray under the question's card, so the dialog reads
    // as one piece over the dimmed menu. (It keeps below the question: a plate under the whole dialog would
    // double what the software renderer blends on the biggest screens.)
    const double left = std::min(moreGamesButton_->x(), yesButton_->x()) - art_.px(TRAY_SIDE);
    const double right =
        std::max(rateMeButton_->x() + rateMeButton_->width(), noButton_->x() + noButton_->width()) +
        art_.px(TRAY_SIDE);
    const double top = answersY - art_.px(TRAY_TOP);
    const double bottom = std::max(moreGamesButton_->y() + moreGamesButton_->height(),
                                   rateMeButton_->y() + rateMeButton_->height()) +
                          art_.px(TRAY_BOTTOM);
    const double scale = art_.scale().interfaceScale;
    auto tray = art_.plate((right - left) / scale, (bottom - top) / scale);
    tray->setPosition(left, top);
    tray->setTouchable(false);
    tray_ = addChildAt(std::move(tray), getChildIndex(pirate_));
    // A rule halfway between the answers and the links sets the two apart.
    const double inset = art_.px(TRAY_SIDE * 2);
    auto rule = std::make_unique<engine::Quad>(right - left - 2 * inset,
                                               std::max(1.0, std::round(art_.px(2))), 0xFFCC33);
    rule->setAlpha(DIVIDER_ALPHA);
    rule->setPosition(left + inset, std::round((yesButton_->y() + yesButton_->height() + linksY) / 2));
    rule->setTouchable(false);
    addChildAt(std::move(rule), getChildIndex(pirate_));
}

ExitDialog::~ExitDialog() = default;

} // namespace game
