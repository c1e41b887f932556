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
#include <cstdint>
#include <string>

namespace game {

namespace {

constexpr double LABEL_SIZE = 20;
constexpr double VALUE_SIZE = 32;
constexpr double PRICE_SIZE = 20;
constexpr double PLATE_WIDTH = 320;
// The credit's tab, from the top edge down, a little wider and deeper than its texts so that it hides the
// cloud the sky holds behind it from 5:3 to 19.5:9; its coins stand at the middle of the two lines of text.
constexpr double CREDIT_TAB_WIDTH = 344;
constexpr double CREDIT_TAB_HEIGHT = 106;
constexpr double COINS_MIDDLE = 62;
constexpr double CREDIT_LABEL_TOP = 26;
// The price line's plate: the padlock at its left end, then the label and the price, with room each side.
constexpr double PRICE_PLATE_WIDTH = 356;
constexpr double PRICE_PLATE_HEIGHT = 34;
constexpr double LOCK_HEIGHT = 26;
constexpr double PRICE_LABEL_WIDTH = 232;
// Where the label ends and the price starts, from the screen's middle.
constexpr double PRICE_LABEL_END = 96;
constexpr double PRICE_START = 104;
constexpr double PRICE_WIDTH = 70;
// The price in the gold of the coins while the balance covers it, in a light tint of the art's red while it
// does not.
constexpr std::uint32_t PRICE_COVERED = 0xFFCC33;
constexpr std::uint32_t PRICE_SHORT = 0xFF8A8F;
// The arrow that is not offered at the first or the last pirate leaves its place pale.
constexpr double ARROW_OFF_ALPHA = 0.55;
// The NEW! tag points down at the pirate's head, which every pirate carries this far across its picture.
constexpr double HEAD_ACROSS = 0.7;
// How far each of the credit plate's coins stands in from the plate's end.
constexpr double COIN_INSET = 16;
// The still frames are small beside the menu's buttons; the store shows them larger.
constexpr double PICTURE_ZOOM = 1.75;

} // namespace

StoreContainer::StoreContainer(const MenuArt& art, const CharacterRow& character, const Shown& shown,
                               double W, double H)
    : art_(art), character_(character), W_(W), H_(H) {
    // The balance on a dark plate hanging from the top edge, readable over the bright sky, with no cloud
    // peeking over it on any screen shape.
    auto plate = StoreLooks::hangingPlate(art_, CREDIT_TAB_WIDTH, CREDIT_TAB_HEIGHT);
    plate->setPosition(std::round(W / 2 - plate->width() / 2), 0);
    creditPlate_ = addChild(std::move(plate));

    auto label = art_.text(PLATE_WIDTH, 30, "YOUR CREDIT", LABEL_SIZE, true);
    label->setHAlign(engine::HAlign::CENTER);
    label->setPosition(W / 2 - label->width() / 2, art_.px(CREDIT_LABEL_TOP));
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
        const double fromMiddle = art_.px(CREDIT_TAB_WIDTH / 2 - COIN_INSET) - coinSide / 2;
        coin->setPosition(std::round(W / 2 + side * fromMiddle - coinSide / 2),
                          std::round(art_.px(COINS_MIDDLE) - coinSide / 2));
        coin->setTouchable(false);
        addChild(std::move(coin));
    }

    auto picture = art_.image(StoreLooks::pictureName(character));
    const double zoom = StoreLooks::zoom(character, PICTURE_ZOOM);
    picture->setScaleX(picture->scaleX() * zoom);
    picture->setScaleY(picture->scaleY() * zoom);
    // The pirate itself centred, its frame a little to the left; the arrows stand either side of the frame
    // as if it were centred, so that they keep an even gap to the figure.
    const double boxLeft = W / 2 - picture->width() / 2;
    picture->setPosition(boxLeft - picture->width() * GameConstants::FIGURE_SHIFT,
                         H / 2 - picture->height() / 2);
    picture_ = addChild(std::move(picture));

    // Either arrow, or the pale place of one at the first and the last pirate, so that the pirate always
    // stands between two.
    const double arrowsGap = art_.px(60);
    const double nextX = boxLeft + picture_->width() + arrowsGap;
    if (shown.characterNumber < shown.characterCount - 1) {
        auto next = art_.button("nextButton");
        next->setPosition(nextX, H / 2 - next->height() / 2);
        nextButton_ = addChild(std::move(next));
    } else {
        addArrowOff("nextArrowOff", nextX, false);
    }
    if (shown.characterNumber > 0) {
        auto prev = art_.button("prevButton");
        prev->setPosition(boxLeft - arrowsGap - prev->width(), H / 2 - prev->height() / 2);
        prevButton_ = addChild(std::move(prev));
    } else {
        addArrowOff("prevArrowOff", boxLeft - arrowsGap, true);
    }

    if (shown.firstView) {
        auto badge = art_.image("storeNew");
        const double head = picture_->x() + picture_->width() * HEAD_ACROSS;
        badge->setPosition(std::round(head - badge->width() / 2),
                           std::round(picture_->y() - badge->height() - art_.px(2)));
        newBadge_ = addChild(std::move(badge));
    }

    if (character.sbloccato == 1) {
        addSelectButton();
        addBackButton();
        return;
    }
    // The price right under the pirate: the padlock at the plate's left end, then the label and the number
    // side by side. The padlock stands open, and the price is gold, while the balance covers the price.
    const bool affordable = shown.credit >= character.price;
    const double priceY = picture_->y() + picture_->height() + art_.px(4);
    auto pricePlate = art_.plate(PRICE_PLATE_WIDTH, PRICE_PLATE_HEIGHT);
    pricePlate->setPosition(W / 2 - pricePlate->width() / 2, priceY);
    pricePlate_ = addChild(std::move(pricePlate));
    auto priceLabel = art_.text(PRICE_LABEL_WIDTH, PRICE_PLATE_HEIGHT, "CREDIT TO UNLOCK:", PRICE_SIZE, true);
    priceLabel->setHAlign(engine::HAlign::RIGHT);
    priceLabel->setVAlign(engine::VAlign::CENTER);
    priceLabel->setPosition(W / 2 + art_.px(PRICE_LABEL_END) - priceLabel->width(), priceY);
    priceLabel_ = addChild(std::move(priceLabel));
    auto price = art_.text(PRICE_WIDTH, PRICE_PLATE_HEIGHT, std::to_string(character.price), PRICE_SIZE, true,
                           affordable ? PRICE_COVERED : PRICE_SHORT);
    price->setVAlign(engine::VAlign::CENTER);
    price->setPosition(W / 2 + art_.px(PRICE_START), priceY);
    priceValue_ = addChild(std::move(price));
    auto padlock = StoreLooks::padlock(art_, affordable);
    const double lockHeight = art_.px(LOCK_HEIGHT);
    padlock->setScale(padlock->scaleY() * lockHeight / padlock->height());
    const double plateInset = (art_.px(PRICE_PLATE_HEIGHT) - lockHeight) / 2;
    padlock->setPosition(std::round(W / 2 - art_.px(PRICE_PLATE_WIDTH / 2) + plateInset + art_.px(6)),
                         std::round(priceY + plateInset));
    padlock_ = addChild(std::move(padlock));

    if (affordable) {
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
    // The pirate in its own colours, in the silhouette's place, with the sparkles bursting from behind it.
    auto colours = art_.image(StoreLooks::pictureName(character_));
    const double zoom = StoreLooks::zoom(character_, PICTURE_ZOOM);
    colours->setScaleX(colours->scaleX() * zoom);
    colours->setScaleY(colours->scaleY() * zoom);
    colours->setPosition(picture_->x(), picture_->y());
    const int at = getChildIndex(picture_);
    removeChild(picture_);
    picture_ = addChildAt(std::move(colours), at);
    celebration_ = addChildAt(std::make_unique<engine::Sprite>(), at);
    celebration_->setTouchable(false);
    if (engine::Stage* onStage = stage()) {
        const double figureMiddle = picture_->x() + picture_->width() * (0.5 + GameConstants::FIGURE_SHIFT);
        StoreLooks::celebrate(*celebration_, art_, onStage->juggler(), figureMiddle,
                              picture_->y() + picture_->height() / 2, picture_->width(), picture_->height());
    }
}

void StoreContainer::addArrowOff(const std::string& name, double edge, bool endsAtEdge) {
    auto off = art_.image(name);
    off->setPosition(endsAtEdge ? edge - off->width() : edge, H_ / 2 - off->height() / 2);
    off->setAlpha(ARROW_OFF_ALPHA);
    addChild(std::move(off));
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
    return picture_->y() + picture_->height() + art_.px(4 + PRICE_PLATE_HEIGHT + 6);
}

} // namespace game
