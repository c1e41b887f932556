#include "game/screens/welcome/StoreContainer.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "game/GameConstants.h"
#include "game/screens/welcome/MenuArt.h"
#include "game/screens/welcome/StoreLooks.h"
#include "game/ui/RoundedPlate.h"

#include <cmath>
#include <string>

namespace game {

namespace {

constexpr double LABEL_SIZE = 20;
constexpr double VALUE_SIZE = 32;
constexpr double PRICE_SIZE = 18;
constexpr double PLATE_WIDTH = 320;
// How far each of the credit plate's coins stands in from the plate's end.
constexpr double COIN_INSET = 16;
// The still frames are small beside the menu's buttons; the store shows them larger.
constexpr double PICTURE_ZOOM = 1.75;

} // namespace

StoreContainer::StoreContainer(const MenuArt& art, const CharacterRow& character, const Shown& shown,
                               double W, double H)
    : art_(art), W_(W), H_(H) {
    // The balance on a dark plate, readable over the bright sky.
    auto plate = art_.plate(PLATE_WIDTH, 84);
    plate->setPosition(W / 2 - plate->width() / 2, art_.px(16));
    creditPlate_ = addChild(std::move(plate));

    auto label = art_.text(PLATE_WIDTH, 30, "YOUR CREDIT", LABEL_SIZE, true);
    label->setHAlign(engine::HAlign::CENTER);
    label->setPosition(W / 2 - label->width() / 2, art_.px(22));
    creditLabel_ = addChild(std::move(label));

    // The balance is written with one blank after it, as the store always showed it.
    auto value = art_.text(PLATE_WIDTH, 46, std::to_string(shown.credit) + " ", VALUE_SIZE, true, 0xFFCC33);
    value->setHAlign(engine::HAlign::CENTER);
    value->setPosition(W / 2 - value->width() / 2, creditLabel_->y() + creditLabel_->height());
    creditValue_ = addChild(std::move(value));
    // A coin at either end of the plate, clear of the centred texts, says what the balance counts. It keeps
    // its own size, so that it is drawn as the atlas made it.
    for (const double side : {-1.0, 1.0}) {
        auto coin = art_.image("coinConsum");
        const double coinSide = coin->height();
        const double fromMiddle = art_.px(PLATE_WIDTH / 2 - COIN_INSET) - coinSide / 2;
        coin->setPosition(std::round(W / 2 + side * fromMiddle - coinSide / 2),
                          std::round(creditPlate_->y() + (creditPlate_->height() - coinSide) / 2));
        coin->setTouchable(false);
        addChild(std::move(coin));
    }

    auto picture = art_.image(character.stillTexture);
    picture->setScaleX(picture->scaleX() * PICTURE_ZOOM);
    picture->setScaleY(picture->scaleY() * PICTURE_ZOOM);
    picture->setPosition(W / 2 - picture->width() / 2, H / 2 - picture->height() / 2);
    picture_ = addChild(std::move(picture));
    StoreLooks::setLocked(*picture_, character.sbloccato != 1);

    const double arrowsGap = art_.px(60);
    if (shown.characterNumber < shown.characterCount - 1) {
        auto next = art_.button("nextButton");
        next->setPosition(picture_->x() + picture_->width() + arrowsGap, H / 2 - next->height() / 2);
        nextButton_ = addChild(std::move(next));
    }
    if (shown.characterNumber > 0) {
        auto prev = art_.button("prevButton");
        prev->setPosition(picture_->x() - arrowsGap - prev->width(), H / 2 - prev->height() / 2);
        prevButton_ = addChild(std::move(prev));
    }

    if (shown.firstView) {
        auto badge = art_.image("storeNew");
        badge->setPosition(W / 2 - badge->width() / 2, picture_->y() - badge->height() - art_.px(4));
        newBadge_ = addChild(std::move(badge));
    }

    if (character.sbloccato == 1) {
        addSelectButton();
        addBackButton();
        return;
    }
    // The price right under the pirate, label and number side by side around the middle.
    const double priceY = picture_->y() + picture_->height() + art_.px(4);
    auto pricePlate = art_.plate(PLATE_WIDTH, 30);
    pricePlate->setPosition(W / 2 - pricePlate->width() / 2, priceY);
    pricePlate_ = addChild(std::move(pricePlate));
    auto priceLabel = art_.text(230, 30, "CREDIT TO UNLOCK:", PRICE_SIZE, true);
    priceLabel->setHAlign(engine::HAlign::RIGHT);
    priceLabel->setVAlign(engine::VAlign::CENTER);
    priceLabel->setPosition(W / 2 + art_.px(60) - priceLabel->width(), priceY);
    priceLabel_ = addChild(std::move(priceLabel));
    auto price = art_.text(90, 30, std::to_string(character.price), PRICE_SIZE, true, 0xFFCC33);
    price->setVAlign(engine::VAlign::CENTER);
    price->setPosition(W / 2 + art_.px(68), priceY);
    priceValue_ = addChild(std::move(price));
    // Beside the four-digit price, inside the plate.
    auto padlock = StoreLooks::padlock(art_);
    const double lockHeight = art_.px(26);
    padlock->setScale(padlock->scaleY() * lockHeight / padlock->height());
    padlock->setPosition(W / 2 + art_.px(126), priceY + (art_.px(30) - lockHeight) / 2);
    padlock_ = addChild(std::move(padlock));

    if (shown.credit >= character.price) {
        auto unlock = art_.button("unlockButton");
        unlock->setPosition(W / 2 - unlock->width() / 2, actionY());
        unlockButton_ = addChild(std::move(unlock));
    }
    addBackButton();
}

StoreContainer::~StoreContainer() = default;

void StoreContainer::showUnlocked(int credit) {
    creditValue_->setText(std::to_string(credit));
    addSelectButton();
    auto drop = [this](auto*& shown) {
        if (shown != nullptr) {
            removeChild(shown);
            shown = nullptr;
        }
    };
    drop(unlockButton_);
    drop(pricePlate_);
    drop(priceLabel_);
    drop(priceValue_);
    drop(padlock_);
    StoreLooks::setLocked(*picture_, false);
    celebration_ = addChild(std::make_unique<engine::Sprite>());
    celebration_->setTouchable(false);
    if (engine::Stage* onStage = stage()) {
        StoreLooks::celebrate(*celebration_, art_, onStage->juggler(), picture_->x() + picture_->width() / 2,
                              picture_->y() + picture_->height() / 2);
    }
}

void StoreContainer::addSelectButton() {
    auto select = art_.button("selectButton");
    select->setPosition(W_ / 2 - select->width() / 2, actionY());
    selectButton_ = addChild(std::move(select));
}

void StoreContainer::addBackButton() {
    // Centred under the pirate and the select or unlock button, so the store's column of controls lines up.
    auto back = art_.button("leadboard_backButton");
    back->setPosition(W_ / 2 - back->width() / 2, H_ - art_.px(10) - back->height());
    backButton_ = addChild(std::move(back));
}

double StoreContainer::actionY() const {
    // Below the price line, which only locked pirates show; select and unlock share the place.
    return picture_->y() + picture_->height() + art_.px(4 + 30 + 6);
}

} // namespace game
