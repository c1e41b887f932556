#include "game/screens/welcome/ExitDialog.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "game/screens/welcome/MenuArt.h"

namespace game {

ExitDialog::ExitDialog(engine::AssetManager& assets, double W, double H) {
    // Covers the whole screen, so a touch beside the buttons reaches nothing under the dialog.
    auto shade = std::make_unique<engine::Quad>(W, H, 0x1D2640);
    shade->setAlpha(0.35);
    shade_ = addChild(std::move(shade));

    pirate_ = addChild(MenuArt::image(assets, "exitPirate"));
    pirate_->setPosition(W / 2 - pirate_->width() / 2, 0.15 * H);

    const double gap = MenuArt::px(15);
    const double answersY = pirate_->y() + pirate_->height() + MenuArt::px(20);
    yesButton_ = addChild(MenuArt::button(assets, "yesExitGameButton"));
    yesButton_->setPosition(W / 2 - gap - yesButton_->width(), answersY);
    noButton_ = addChild(MenuArt::button(assets, "noExitGameButton"));
    noButton_->setPosition(W / 2 + gap, answersY);

    const double linksY = answersY + yesButton_->height() + MenuArt::px(40);
    moreGamesButton_ = addChild(MenuArt::button(assets, "moreGamesExitButton"));
    moreGamesButton_->setPosition(W / 2 - gap - moreGamesButton_->width(), linksY);
    rateMeButton_ = addChild(MenuArt::button(assets, "rateMeExitButton"));
    rateMeButton_->setPosition(W / 2 + gap, linksY);
}

ExitDialog::~ExitDialog() = default;

} // namespace game
