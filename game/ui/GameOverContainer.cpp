#include "game/ui/GameOverContainer.h"

#include "engine/AssetManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/KeyboardEvent.h"
#include "engine/ObjectWatch.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "game/GameContext.h"
#include "game/Reports.h"
#include "game/Sounds.h"
#include "game/events/NavigationEvent.h"
#include "game/score/RunRecords.h"
#include "game/ui/RoundedPlate.h"
#include "platform/Ads.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <string>

namespace game {

namespace {

constexpr const char* FONT = "Verdana";
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t GOLD = 0xFFCC33;
constexpr std::uint32_t CREAM = 0xFFF3D6;

constexpr const char* PILE = "coinsPileRidotto";
constexpr const char* PILE_CHECKED = "coinsPileRidottoChecked";

constexpr double LINE_HEIGHT = 30;
constexpr double SLOT_GAP = 35;
constexpr double BUTTON_GAP = 10;
constexpr double EDGE = 10;
constexpr double OVERLAY_BLEED = 1;
// The card's edge keeps this far from what it holds and from the button row.
constexpr double CARD_PADDING = 12;
constexpr double CARD_MARGIN = 10;
// The card's top edge above the first line of figures, under the title.
constexpr double CARD_TOP = 7;
// From the gold rule down to the day badges.
constexpr double RULE_GAP = 14;
// At most this much room between the figures and the credits, and between the credits and the rule.
constexpr double MOST_ABOVE_CREDITS = 36;
constexpr double MOST_ABOVE_RULE = 84;
// The come-back text wraps to two lines beside the day slots, so the card stays clear of the rate-me button.
constexpr double COME_BACK_WIDTH = 170;
constexpr double COME_BACK_GAP = 12;
// How far a slot's labels reach past its badge on each side: enough that "5 X 1000" never wraps, little
// enough to keep clear of the come-back text.
constexpr double LABEL_OVERHANG = 8;

std::unique_ptr<engine::TextField> text(double width, double height, const std::string& content, double size,
                                        std::uint32_t color, bool bold, engine::HAlign align) {
    auto field = std::make_unique<engine::TextField>(width, height, content, FONT, size, color, bold);
    field->setHAlign(align);
    return field;
}

std::unique_ptr<engine::Image> scaledImage(engine::Texture* texture, double s) {
    auto image = std::make_unique<engine::Image>(texture);
    image->setScale(s);
    return image;
}

} // namespace

GameOverContainer::GameOverContainer(engine::AssetManager& assets, GameContext& context)
    : assets_(assets), context_(context), settlement_(context),
      self_(std::make_shared<engine::ObjectWatch>(this)) {
    setVisible(false);
    sendReport(context_, "INIT_GAMEOVER");
    logAnalytics(context_, "INIT_GAMEOVER");
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &GameOverContainer::onAddedToStage);
}

GameOverContainer::~GameOverContainer() = default;

void GameOverContainer::onAddedToStage(engine::Event&) {
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &GameOverContainer::onAddedToStage);
    drawGameOver();
}

void GameOverContainer::drawGameOver() {
    const double W = stage()->stageWidth();
    const double H = stage()->stageHeight();
    const double s = context_.screen.scale.interfaceScale;

    // A pixel past every edge: in a window that scales the screen by a fraction, the edge columns are only
    // partly covered by the stage, and the sky, which reaches past the stage, would show there undimmed.
    overlay_ =
        addChild(std::make_unique<engine::Quad>(W + 2 * OVERLAY_BLEED, H + 2 * OVERLAY_BLEED, 0x000000));
    overlay_->setPosition(-OVERLAY_BLEED, -OVERLAY_BLEED);
    overlay_->setName("overlay");
    overlay_->setAlpha(0.75);

    title_ = addChild(text(W, 44 * s, "BRACKWELL WAS KILLED!", 30 * s, GOLD, true, engine::HAlign::CENTER));
    title_->setY(4 * s);

    drawScoreBlock(W, s);

    // The button row sits on the bottom edge, bottoms aligned; the streak row stands on it.
    mainButton_ = addButton("gameOver_mainButton", &GameOverContainer::onMainClick);
    playAgainButton_ = addButton("gameOver_playAgainButton", &GameOverContainer::onPlayAgainClick);
    playAgainButton_->setAlphaWhenDisabled(1.0);
    leadboardButton_ = addButton("gameOver_leadboardButton", &GameOverContainer::onLeadboardClick);
    storeButton_ = addButton("storeButton", &GameOverContainer::onStoreBtnClick);
    storeButtonNew_ = addButton("storeButtonNew", &GameOverContainer::onStoreBtnClick);
    // The store's picture is a little taller than the row's: it is shown at the row's height, so that the
    // four buttons line up top and bottom.
    for (engine::Button* store : {storeButton_, storeButtonNew_}) {
        store->setScale(s * mainButton_->height() / store->height());
    }
    engine::Button* const row[] = {mainButton_, playAgainButton_, leadboardButton_, storeButton_};
    double rowWidth = BUTTON_GAP * s * 3;
    double rowHeight = 0;
    for (const engine::Button* button : row) {
        rowWidth += button->width();
        rowHeight = std::max(rowHeight, button->height());
    }
    double x = (W - rowWidth) / 2;
    const double bottom = H - EDGE * s;
    for (engine::Button* button : row) {
        button->setPosition(x, bottom - button->height());
        x += button->width() + BUTTON_GAP * s;
    }
    storeButtonNew_->setPosition(storeButton_->x(), bottom - storeButtonNew_->height());

    // Under the credits, a gold rule heads the day slots. The room left opens the card's three parts apart: a
    // little between the figures and the credits, the rest between the credits and the rule; the card then
    // ends under the day slots as closely as it starts above the figures, and on a tall screen the rest of
    // the height is the dimmed sky's.
    const double rowTop = bottom - rowHeight;
    const double lowest = rowTop - CARD_MARGIN * s;
    const double slots = streakRowHeight(s);
    const double spare = std::max(
        0.0, lowest - CARD_PADDING * s - (creditsText_->y() + creditsText_->height()) - RULE_GAP * s - slots);
    const double aboveCredits = std::min(spare * 0.2, MOST_ABOVE_CREDITS * s);
    creditsText_->setY(creditsText_->y() + aboveCredits);
    const double ruleY =
        creditsText_->y() + creditsText_->height() + std::min(spare - aboveCredits, MOST_ABOVE_RULE * s);
    // The room over the rule is the mission badge's, when a game over pays the daily bonus; otherwise the
    // credits stand in the middle between the figures and the rule.
    creditsWithBonusY_ = creditsText_->y();
    const double figuresBottom = scoreText_->y() + scoreText_->height();
    creditsAloneY_ = std::max(creditsWithBonusY_, (figuresBottom + ruleY - creditsText_->height()) / 2);
    const double streakBottom = ruleY + RULE_GAP * s + slots;
    drawStreakRow(W, s, streakBottom);
    drawCard(W, s, streakBottom + CARD_PADDING * s, ruleY);

    rateMeButton_ = addButton("rateMeButton", &GameOverContainer::onRateMeBtnClick);
    rateMeButton_->setPosition(W - rateMeButton_->width() - EDGE * s, EDGE * s);
    rateMeButton_->setVisible(false);

    showStoreButton();

    settlement_.calculateDiamondNumberOfLast5DaysLocalDB();
    redrawStreakRow();
}

double GameOverContainer::scoreTop() const {
    return 0.1 * stage()->stageHeight();
}

void GameOverContainer::drawScoreBlock(double W, double s) {
    const double top = scoreTop();
    const double columnWidth = W / 2 - 40 * s;
    const double lineHeight = LINE_HEIGHT * s;
    const double size = 18 * s;
    const double leftX = W / 2 - 30 * s - columnWidth;
    const double rightX = W / 2 - 10 * s;

    const auto line = [&](const char* name, double x, double y, std::uint32_t color, engine::HAlign align) {
        engine::TextField* field = addChild(text(columnWidth, lineHeight, "", size, color, true, align));
        field->setName(name);
        field->setPosition(x, y);
        return field;
    };
    distanceText_ = line("distanceText", leftX, top, WHITE, engine::HAlign::RIGHT);
    coinsText_ = line("coinsText", leftX, top + lineHeight, WHITE, engine::HAlign::RIGHT);
    scoreText_ = line("scoreText", leftX, top + 2 * lineHeight, WHITE, engine::HAlign::RIGHT);
    bestScoreText_ = line("bestScoreText", rightX, top, CREAM, engine::HAlign::LEFT);
    totalScoreText_ = line("totalScoreText", rightX, top + lineHeight, CREAM, engine::HAlign::LEFT);

    creditsText_ = addChild(text(W, 44 * s, "", 30 * s, GOLD, true, engine::HAlign::CENTER));
    creditsText_->setName("creditsText");
    creditsText_->setPosition(0, top + 3 * lineHeight + 6 * s);
}

void GameOverContainer::drawStreakRow(double W, double s, double rowBottom) {
    const double textWidth = COME_BACK_WIDTH * s;
    const double textGap = COME_BACK_GAP * s;
    const double badgeSize = assets_.getTexture("bonusDay1")->width() * s;
    const double labelHeight = 20 * s;
    const double pileHeight = assets_.getTexture(PILE)->height() * s;
    const double slotHeight = streakRowHeight(s);
    const double left = streakRowLeft(W, s);
    const double top = rowBottom - slotHeight;

    comeBackText_ = addChild(text(textWidth, 50 * s, "Come back tomorrow to gain more credits", 14 * s, CREAM,
                                  false, engine::HAlign::LEFT));
    comeBackText_->setPosition(left, top + slotHeight / 2 - 25 * s);
    // The badge floats over the top of this box, so the text keeps to its bottom.
    const double bonusHeight = 48 * s;
    dailyBonusText_ = addChild(text(textWidth, bonusHeight, "", 14 * s, GOLD, true, engine::HAlign::LEFT));
    dailyBonusText_->setVAlign(engine::VAlign::BOTTOM);
    dailyBonusText_->setPosition(left, comeBackText_->y() - bonusHeight - 2 * s);
    dailyBonusText_->setVisible(false);
    dailyBonusText_->setName("dailyBonusText");
    missionBadge_ = addChild(scaledImage(assets_.getTexture("dailyMissionCompleted"), s));
    missionBadge_->setVisible(false);
    missionBadge_->setName("missionBadge");

    for (int i = 0; i < 5; ++i) {
        const double slotX = left + textWidth + textGap + i * (badgeSize + SLOT_GAP * s);
        const std::string number = std::to_string(i + 1);
        double y = top;

        engine::Image* badge = addChild(scaledImage(assets_.getTexture("bonusDay" + number), s));
        badge->setPosition(slotX, y);
        y += badgeSize + 2 * s;

        // Wider than the slot, centred on it, so "5 X 1000" never wraps.
        const double labelWidth = badgeSize + 2 * LABEL_OVERHANG * s;
        engine::TextField* amount = addChild(
            text(labelWidth, labelHeight, number + " X 1000", 13 * s, WHITE, true, engine::HAlign::CENTER));
        amount->setPosition(slotX - LABEL_OVERHANG * s, y);
        y += labelHeight + 2 * s;

        DaySlot& slot = slots_[i];
        slot.pile = addChild(scaledImage(assets_.getTexture(PILE), s));
        slot.pile->setName("dayPile" + std::to_string(i));
        slot.pile->setPosition(slotX + (badgeSize - slot.pile->width()) / 2, y);
        y += pileHeight + 2 * s;

        slot.progress =
            addChild(text(labelWidth, labelHeight, " ", 14 * s, CREAM, true, engine::HAlign::CENTER));
        slot.progress->setName("dayProgress" + std::to_string(i));
        slot.progress->setPosition(slotX - LABEL_OVERHANG * s, y);
    }
}

double GameOverContainer::streakRowHeight(double s) const {
    const double badgeSize = assets_.getTexture("bonusDay1")->height() * s;
    const double labelHeight = 20 * s;
    return badgeSize + labelHeight + assets_.getTexture(PILE)->height() * s + labelHeight + 6 * s;
}

double GameOverContainer::streakRowLeft(double W, double s) const {
    // Centred from the come-back text to the last slot's labels, which reach past its badge; the card keeps
    // its padding around them and still ends left of the rate-me button.
    return (W - streakRowWidth(s) - LABEL_OVERHANG * s) / 2;
}

double GameOverContainer::streakRowWidth(double s) const {
    const double badgeSize = assets_.getTexture("bonusDay1")->width() * s;
    return (COME_BACK_WIDTH + COME_BACK_GAP) * s + 5 * badgeSize + 4 * SLOT_GAP * s;
}

void GameOverContainer::drawCard(double W, double s, double bottom, double ruleY) {
    // One card holds the run's result and the streak, under the title and above the buttons; it keeps clear
    // of the rate-me button in the corner.
    const double width = streakRowWidth(s) + 2 * CARD_PADDING * s;
    const double left = streakRowLeft(W, s) - CARD_PADDING * s;
    const double top = scoreTop() - CARD_TOP * s;
    auto card = std::make_unique<Plate>(assets_.renderer(), width, bottom - top,
                                        context_.media.dataFiles.outputScale(), s);
    card->setName("gameOverCard");
    card->setPosition(left, top);
    card->setTouchable(false);
    // Above the overlay, below every text.
    addChildAt(std::move(card), getChildIndex(overlay_) + 1);

    // A gold rule over the day slots, from the first badge's left to the last one's right.
    const double slotsLeft = streakRowLeft(W, s) + (COME_BACK_WIDTH + COME_BACK_GAP) * s;
    const double ruleWidth = streakRowLeft(W, s) + streakRowWidth(s) - slotsLeft;
    auto rule = std::make_unique<engine::Quad>(ruleWidth, std::max(1.0, std::round(2 * s)), GOLD);
    rule->setAlpha(0.6);
    rule->setPosition(slotsLeft, std::round(ruleY));
    rule->setTouchable(false);
    addChildAt(std::move(rule), getChildIndex(overlay_) + 2);
}

engine::Button* GameOverContainer::addButton(const char* textureName,
                                             void (GameOverContainer::*onTriggered)(engine::Event&)) {
    auto button = std::make_unique<engine::Button>(assets_.getTexture(textureName));
    button->setScale(context_.screen.scale.interfaceScale);
    button->addEventListener(engine::Event::TRIGGERED, this, onTriggered);
    return addChild(std::move(button));
}

void GameOverContainer::initialize(int score, int distance, int diamondNumber) {
    if (overlay_ == nullptr) {
        throw std::logic_error("the game-over panel is shown before it is on the stage");
    }
    subscribeBackKey();
    requestInterstitial();

    distance_ = distance;
    coins_ = score;
    score_ = distance + score;
    diamondNumber_ = diamondNumber;
    setAlpha(0);
    setVisible(true);
    playAgainArmed_ = true;
    playAgainButton_->setEnabled(true);

    distanceText_->setText("DISTANCE TRAVELLED: " + std::to_string(distance_));
    coinsText_->setText("COINS: " + std::to_string(coins_));
    scoreText_->setText("SCORE: " + std::to_string(score_));

    result_ = settlement_.settle(score_, diamondNumber_);

    bestScoreText_->setText("BEST SCORE: " + std::to_string(result_.bestScore));
    totalScoreText_->setText("TOTAL SCORE: " + std::to_string(result_.totalScore));
    creditsText_->setText("C R E D I T S: " + std::to_string(result_.totalCredit));
    redrawStreakRow();

    if (result_.dailyBonusPaid) {
        dailyBonusText_->setText("DAILY BONUS: " + std::to_string(result_.credit));
        addEventListener(engine::Event::ENTER_FRAME, this, &GameOverContainer::floatingAnimation);
        placeMissionBadge();
    }
    dailyBonusText_->setVisible(result_.dailyBonusPaid);
    creditsText_->setY(result_.dailyBonusPaid ? creditsWithBonusY_ : creditsAloneY_);
    missionBadge_->setVisible(result_.dailyBonusPaid);

    rateMeButton_->setVisible(getTotalCreditLocalDB() >= GameConstants::rateMeLimit);

    showStoreButton();
}

int GameOverContainer::getTotalCreditLocalDB() {
    try {
        return context_.records.scores.records().getTotalCreditLocalDB();
    } catch (const std::exception& e) {
        spdlog::error("game over: the lifetime total cannot be read, no rate-me button: {}", e.what());
        return 0;
    }
}

void GameOverContainer::checkStoreNew() {
    storeNew_ = std::any_of(context_.catalogues.CHARACTERS.begin(), context_.catalogues.CHARACTERS.end(),
                            [](const CharacterRow& row) { return row.nuovo == 1; });
}

void GameOverContainer::showStoreButton() {
    checkStoreNew();
    storeButton_->setVisible(!storeNew_);
    storeButtonNew_->setVisible(storeNew_);
}

void GameOverContainer::redrawStreakRow() {
    const RunSettlement::Streak& streak = settlement_.streak();
    const int c = streak.consecutiveDays;
    const int today = streak.diamondNumberOfLast5Days[c];
    for (int i = 0; i < 5; ++i) {
        const bool checked = i < c || (i == c && today >= RunSettlement::DAILY_MISSION_DIAMONDS);
        slots_[i].pile->setTexture(assets_.getTexture(checked ? PILE_CHECKED : PILE));
        const bool counting = i == c && today < RunSettlement::DAILY_MISSION_DIAMONDS;
        slots_[i].progress->setText(counting ? std::to_string(today) + "/10" : " ");
    }
}

void GameOverContainer::requestInterstitial() {
    platform::Ads* ads = context_.services.ads;
    if (context_.pacing.adPause || ads == nullptr || !ads->isSupported()) {
        return;
    }
    const double now = static_cast<double>(context_.services.clock->nowMs());
    if (context_.pacing.firstTimeAd) {
        context_.pacing.firstTimeAd = false;
    } else if (now - time_ > AD_PAUSE_MS) {
        adCalled_ = true;
        adVisualized_ = false;
    } else {
        return;
    }
    time_ = now;
    ads->loadInterstitial(context_.launch.adUnitId, [watch = self_] {
        if (watch->alive()) {
            watch->as<GameOverContainer>()->onReceiveAd();
        }
    });
}

void GameOverContainer::onReceiveAd() {
    platform::Ads* ads = context_.services.ads;
    if (ads == nullptr || !ads->isInterstitialReady()) {
        return;
    }
    adCalled_ = false;
    adVisualized_ = true;
    time_ = static_cast<double>(context_.services.clock->nowMs());
    ads->showInterstitial();
}

void GameOverContainer::floatingAnimation(engine::Event&) {
    placeMissionBadge();
}

void GameOverContainer::placeMissionBadge() {
    const double t = context_.services.clock->getTimer();
    const double s = context_.screen.scale.interfaceScale;
    missionBadge_->setPosition(dailyBonusText_->x() + 5 * s + 5 * s * std::sin(0.004 * t),
                               dailyBonusText_->y() - 0.8 * missionBadge_->height() +
                                   5 * s * std::cos(0.004 * t));
}

void GameOverContainer::subscribeBackKey() {
    stage()->addEventListener(engine::KeyboardEvent::KEY_DOWN, this, &GameOverContainer::onKeyBackGameOver);
}

void GameOverContainer::unsubscribeBackKey() {
    if (stage() != nullptr) {
        stage()->removeEventListener(engine::KeyboardEvent::KEY_DOWN, this,
                                     &GameOverContainer::onKeyBackGameOver);
    }
}

void GameOverContainer::onPlayAgainClick(engine::Event&) {
    if (!playAgainArmed_) {
        return;
    }
    playAgainArmed_ = false;
    playAgainButton_->setEnabled(false);
    unsubscribeBackKey();
    sendReport(context_, "PLAY AGAIN BUTTON da GAMEOVER");
    logAnalytics(context_, "User onPlayAgainClick_GAMEOVER");
    context_.media.sounds.sndMushroom.play();
    navigate(*this, Destination::PLAY_AGAIN, false);
}

void GameOverContainer::leaveTo(const char* report, const char* analytics, Destination to) {
    sendReport(context_, report);
    logAnalytics(context_, analytics);
    context_.media.sounds.sndMushroom.play();
    unsubscribeBackKey();
    navigate(*this, to);
}

void GameOverContainer::onMainClick(engine::Event&) {
    leaveTo("User onMainClick_GAMEOVER", "User onMainClick_GAMEOVER", Destination::MAIN_MENU);
}

void GameOverContainer::onLeadboardClick(engine::Event&) {
    leaveTo("LEADBOARD_BUTTON_DA GAMEOVER", "User onLeadboardClick_GAMEOVER", Destination::LEADBOARD);
}

void GameOverContainer::onStoreBtnClick(engine::Event&) {
    leaveTo("StoreBtnClick_GAMEOVER", "User StoreBtnClick_GAMEOVER", Destination::STORE);
}

void GameOverContainer::onRateMeBtnClick(engine::Event&) {
    sendReport(context_, "RateMeBtnClick da GAMEOVER");
    logAnalytics(context_, "User onRateMeBtnClick_GAMEOVER");
    context_.services.browser->openUrl(context_.services.settings->gamePageUrl);
}

void GameOverContainer::onKeyBackGameOver(engine::KeyboardEvent& event) {
    event.preventDefault();
    event.stopImmediatePropagation();
    unsubscribeBackKey();
    sendReport(context_, "onKeyBackGameOver");
    logAnalytics(context_, "User onKeyBackGameOver");
    navigate(*this, Destination::MAIN_MENU);
}

} // namespace game
