#include "game/screens/welcome/ExitDialog.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "game/screens/welcome/MenuArt.h"

namespace game {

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
}

ExitDialog::~ExitDialog() = default;

} // namespace game
