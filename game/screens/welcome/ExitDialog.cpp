#include "game/screens/welcome/ExitDialog.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "game/screens/welcome/ExitDialogPlate.h"
#include "game/screens/welcome/MenuArt.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// How far the dialog's plate reaches past what it holds, in reference pixels.
constexpr double DIALOG_PLATE_SIDE = 24;
constexpr double DIALOG_PLATE_BOTTOM = 20;
// The plate's band holds the picture's question: the plate's top lies just over the picture's, and the band
// runs from inside its outline and rim to under the question's letters.
constexpr double PLATE_OVER_PICTURE = 1;
constexpr double QUESTION_BOTTOM = 59.5;
// The light the captain flies in: its middle in the picture, and its reach.
constexpr double LIGHT_X = 160;
constexpr double LIGHT_Y = 140;
constexpr double LIGHT_RADIUS = 100;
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

    // One plate holds the whole dialog, centred on the screen however the rows' widths differ: the question
    // on a band across its top, the captain in a soft light under it, the answers and the links below, so
    // that it reads as one card over the dimmed menu. Its solid middle is copied, not blended, so it costs
    // the biggest screens little.
    double halfWidth = pirate_->width() / 2;
    for (const engine::Button* button : {yesButton_, noButton_, moreGamesButton_, rateMeButton_}) {
        halfWidth = std::max({halfWidth, W / 2 - button->x(), button->x() + button->width() - W / 2});
    }
    halfWidth = std::round(halfWidth + art_.px(DIALOG_PLATE_SIDE));
    const double top = std::floor(pirate_->y() - art_.px(PLATE_OVER_PICTURE));
    const double bottom = std::max(moreGamesButton_->y() + moreGamesButton_->height(),
                                   rateMeButton_->y() + rateMeButton_->height()) +
                          art_.px(DIALOG_PLATE_BOTTOM);
    const double left = W / 2 - halfWidth;
    ExitDialogPlate::Layout layout;
    layout.width = static_cast<int>(2 * halfWidth);
    layout.height = static_cast<int>(std::round(bottom - top));
    layout.unit = art_.px(1);
    layout.bandBottom = pirate_->y() + art_.px(QUESTION_BOTTOM) - top;
    layout.lightX = pirate_->x() + art_.px(LIGHT_X) - left;
    layout.lightY = pirate_->y() + art_.px(LIGHT_Y) - top;
    layout.lightRadius = art_.px(LIGHT_RADIUS);
    bandBottom_ = top + layout.bandBottom;
    const std::vector<std::uint32_t> pixels = ExitDialogPlate::paint(layout);
    plateTexture_ =
        engine::Texture::fromPixels(art_.renderer(), layout.width, layout.height, pixels.data(), "plate");
    auto tray = std::make_unique<engine::Image>(plateTexture_.get());
    tray->setPosition(left, top);
    tray->setTouchable(false);
    tray_ = addChildAt(std::move(tray), getChildIndex(pirate_));
    // A rule halfway between the answers and the links sets the two apart.
    const double inset = art_.px(DIALOG_PLATE_SIDE * 2);
    auto rule = std::make_unique<engine::Quad>(2 * halfWidth - 2 * inset,
                                               std::max(1.0, std::round(art_.px(2))), 0xFFCC33);
    rule->setAlpha(DIVIDER_ALPHA);
    rule->setPosition(std::round(W / 2 - halfWidth + inset),
                      std::round((yesButton_->y() + yesButton_->height() + linksY) / 2));
    rule->setTouchable(false);
    addChildAt(std::move(rule), getChildIndex(pirate_));
}

ExitDialog::~ExitDialog() = default;

} // namespace game
