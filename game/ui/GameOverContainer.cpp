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
#include "game/gameElements/ItemKinds.h"
#include "game/score/RunRecords.h"
#include "game/ui/GameOverCard.h"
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
constexpr double SCORE_SIZE = 21;
constexpr double SLOT_GAP = 35;
constexpr double BUTTON_GAP = 10;
constexpr double EDGE = 10;
constexpr double OVERLAY_BLEED = 1;
// The card's edge keeps this far from what it holds and from the button row.
constexpr double CARD_PADDING = 16;
constexpr double CARD_MARGIN = 10;
// The card's top edge above the first line of figures, under the title.
constexpr double CARD_TOP = 7;
// The figures' band ends this far under the score line.
constexpr double HEADER_PADDING = 8;
// The credits' ribbon, and the least and most room above and below it.
constexpr double RIBBON_HEIGHT = 46;
constexpr double RIBBON_WIDTH = 440;
constexpr double RIBBON_GAP = 10;
constexpr double MOST_RIBBON_GAP = 24;
// The gold rule heading the streak's band, and the least and most room above and below the day slots.
constexpr double RULE_WIDTH = 2;
constexpr double FOOTER_PADDING = 12;
constexpr double MOST_FOOTER_PADDING = 30;
// The cup beside the best score, and the least room it keeps above and below it in the figures' band.
constexpr double TROPHY_SCALE = 1.45;
constexpr double TROPHY_MARGIN = 8;
// The diamond (as it flies in a run) over the come-back text, the mission's sign until the daily bonus takes
// its place.
constexpr double EMBLEM_SCALE = 1.3;
// The come-back text wraps to two lines beside the day slots, so the card stays clear of the rate-me button.
constexpr double COME_BACK_WIDTH = 162;
constexpr double COME_BACK_GAP = 12;
// How far a slot's labels reach past its badge on each side: enough that "5 X 1000" never wraps, little
// enough to keep clear of the come-back text.
constexpr double LABEL_OVERHANG = 8;
constexpr double ROW_SHIFT = 6;
// Today's tile reaches this far past the slot's labels at the sides, above its badge and below its progress.
constexpr double TILE_MARGIN = 2;
constexpr double TILE_ABOVE = 7;
constexpr double TILE_BELOW = 1;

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

    // The card's three bands, top to bottom: the run's figures, the credits on their ribbon, the streak. The
    // room the screen leaves opens the gaps around the ribbon and inside the streak's band, up to a point;
    // on a tall screen the rest of the height is the dimmed sky's, between the card and the buttons.
    const double lowest = bottom - rowHeight - CARD_MARGIN * s;
    const double headerBottom = scoreText_->y() + scoreText_->height() + HEADER_PADDING * s;
    const double slots = streakRowHeight(s);
    const double natural = headerBottom + 2 * RIBBON_GAP * s + RIBBON_HEIGHT * s + RULE_WIDTH * s +
                           2 * FOOTER_PADDING * s + slots;
    const double spare = std::max(0.0, lowest - natural);
    const double ribbonGap = RIBBON_GAP * s + std::min(spare * 0.3, MOST_RIBBON_GAP * s);
    const double footerPadding = FOOTER_PADDING * s + std::min(spare * 0.2, MOST_FOOTER_PADDING * s);
    const double ribbonTop = headerBottom + ribbonGap;
    creditsText_->setBoxSize(W, RIBBON_HEIGHT * s);
    creditsText_->setY(ribbonTop);
    const double footerTop = ribbonTop + RIBBON_HEIGHT * s + ribbonGap;
    const double streakTop = footerTop + RULE_WIDTH * s + footerPadding;
    drawStreakRow(W, s, streakTop);
    drawCard(W, s, headerBottom, ribbonTop, footerTop, streakTop + slots + footerPadding);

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
    scoreText_ = line("scoreText", leftX, top + 2 * lineHeight, GOLD, engine::HAlign::RIGHT);
    // The run's own result stands out of the figures.
    scoreText_->setFontSize(SCORE_SIZE * s);
    bestScoreText_ = line("bestScoreText", rightX, top, CREAM, engine::HAlign::LEFT);
    totalScoreText_ = line("totalScoreText", rightX, top + lineHeight, CREAM, engine::HAlign::LEFT);

    creditsText_ = addChild(text(W, 44 * s, "", 30 * s, GOLD, true, engine::HAlign::CENTER));
    creditsText_->setName("creditsText");
    creditsText_->setPosition(0, top + 3 * lineHeight + 6 * s);
}

void GameOverContainer::drawStreakRow(double W, double s, double top) {
    const double textWidth = COME_BACK_WIDTH * s;
    const double textGap = COME_BACK_GAP * s;
    const double badgeSize = assets_.getTexture("bonusDay1")->width() * s;
    const double labelHeight = 20 * s;
    const double pileHeight = assets_.getTexture(PILE)->height() * s;
    const double slotHeight = streakRowHeight(s);
    const double left = streakRowLeft(W, s);

    // The come-back text keeps to the bottom of its column, level with the piles; over it stands the
    // mission's sign: the diamond, or at the game over that pays the bonus, the bonus and its badge.
    const double comeBackHeight = 50 * s;
    comeBackText_ = addChild(text(textWidth, comeBackHeight, "Come back tomorrow to gain more credits",
                                  14 * s, CREAM, false, engine::HAlign::CENTER));
    comeBackText_->setName("comeBackText");
    comeBackText_->setPosition(left, top + slotHeight - comeBackHeight + 6 * s);
    // The badge floats over the top of this box, so the text keeps to its bottom. The box reaches past the
    // column on both sides by the badge's float, so the badge swings about the column's middle.
    const double bonusHeight = 48 * s;
    const double swing = 5 * s;
    dailyBonusText_ =
        addChild(text(textWidth + 2 * swing, bonusHeight, "", 13 * s, GOLD, true, engine::HAlign::CENTER));
    dailyBonusText_->setVAlign(engine::VAlign::BOTTOM);
    dailyBonusText_->setPosition(left - swing, comeBackText_->y() - bonusHeight + 4 * s);
    dailyBonusText_->setVisible(false);
    dailyBonusText_->setName("dailyBonusText");
    // The badge keeps to its column, swing and all, clear of today's tile beside it.
    engine::Texture* badge = assets_.getTexture("dailyMissionCompleted");
    missionBadge_ = addChild(scaledImage(badge, std::min(s, (textWidth - 2 * swing) / badge->width())));
    missionBadge_->setVisible(false);
    missionBadge_->setName("missionBadge");
    missionEmblem_ =
        addChild(scaledImage(assets_.getTexture(ItemKinds::of(ItemKind::DIAMOND).texture), EMBLEM_SCALE * s));
    missionEmblem_->setName("missionEmblem");
    missionEmblem_->setTouchable(false);
    const double emblemRoom = comeBackText_->y() + comeBackText_->textBounds().y - top;
    missionEmblem_->setPosition(std::round(left + (textWidth - missionEmblem_->width()) / 2),
                                std::round(top + (emblemRoom - missionEmblem_->height()) / 2));

    // Today's tile stands under the slots' pictures and texts; it moves to today's slot at every game over.
    todayTileTexture_ = GameOverCard::todayTile(
        assets_.renderer(), badgeSize + 2 * (LABEL_OVERHANG + TILE_MARGIN) * s,
        slotHeight + (TILE_ABOVE + TILE_BELOW) * s, context_.media.dataFiles.outputScale(), s);
    todayTile_ = addChild(std::make_unique<engine::Image>(todayTileTexture_.get()));
    todayTile_->setScale(1 / context_.media.dataFiles.outputScale());
    todayTile_->setName("todayTile");
    todayTile_->setTouchable(false);
    todayTile_->setY(top - TILE_ABOVE * s);

    for (int i = 0; i < 5; ++i) {
        const double slotX = left + textWidth + textGap + i * (badgeSize + SLOT_GAP * s);
        slots_[i].x = slotX;
        const std::string number = std::to_string(i + 1);
        double y = top;

        engine::Image* badge = addChild(scaledImage(assets_.getTexture("bonusDay" + number), s));
        badge->setPosition(slotX, y);
        y += badgeSize + 2 * s;

        // Wider than the slot, centred on it, so "5 X 1000" never wraps.
        const double labelWidth = badgeSize + 2 * LABEL_OVERHANG * s;
        engine::TextField* amount = addChild(
            text(labelWidth, labelHeight, number + " X 1000", 14 * s, WHITE, true, engine::HAlign::CENTER));
        amount->setPosition(slotX - LABEL_OVERHANG * s, y);
        y += labelHeight + 2 * s;

        DaySlot& slot = slots_[i];
        slot.pile = addChild(scaledImage(assets_.getTexture(PILE), s));
        slot.pile->setName("dayPile" + std::to_string(i));
        slot.pile->setPosition(slotX + (badgeSize - slot.pile->width()) / 2, y);
        y += pileHeight + 2 * s;

        slot.progress =
            addChild(text(labelWidth, labelHeight, " ", 15 * s, CREAM, true, engine::HAlign::CENTER));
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
    // Centred from the come-back text to the last slot's labels, which reach past its badge, then moved a
    // little left: the come-back text is lighter than the slots and needs less room from the card's edge.
    // The card keeps its padding around them and still ends left of the rate-me button.
    return (W - streakRowWidth(s) - LABEL_OVERHANG * s) / 2 - ROW_SHIFT * s;
}

double GameOverContainer::streakRowWidth(double s) const {
    const double badgeSize = assets_.getTexture("bonusDay1")->width() * s;
    return (COME_BACK_WIDTH + COME_BACK_GAP) * s + 5 * badgeSize + 4 * SLOT_GAP * s;
}

void GameOverContainer::drawCard(double W, double s, double headerBottom, double ribbonTop, double footerTop,
                                 double bottom) {
    // One card holds the run's result and the streak, under the title and above the buttons; it keeps clear
    // of the rate-me button in the corner.
    const double width = streakRowWidth(s) + 2 * CARD_PADDING * s;
    const double left = streakRowLeft(W, s) + ROW_SHIFT * s - CARD_PADDING * s;
    const double top = scoreTop() - CARD_TOP * s;
    GameOverCardLayout layout;
    layout.width = width;
    layout.height = bottom - top;
    layout.headerBottom = headerBottom - top;
    layout.footerTop = footerTop - top;
    // Midway between the right edge of the left column and the left edge of the right one.
    layout.columnsDividerX = W / 2 - 20 * s - left;
    layout.columnsDividerTop = distanceText_->y() + 4 * s - top;
    layout.columnsDividerBottom = scoreText_->y() + scoreText_->height() - 4 * s - top;
    layout.ribbon = {(W - RIBBON_WIDTH * s) / 2 - left, ribbonTop - top, RIBBON_WIDTH * s, RIBBON_HEIGHT * s};
    // The gold cup closes the figures' band at its right end, beside the best score, in a soft glow: the
    // right column is a line shorter than the left, and the cup fills what it leaves.
    engine::Texture* cup = assets_.getTexture("leadboardTrophy");
    const double bandHeight = headerBottom - top;
    auto trophy =
        scaledImage(cup, std::min(TROPHY_SCALE * s, (bandHeight - 2 * TROPHY_MARGIN * s) / cup->height()));
    trophy->setName("gameOverTrophy");
    trophy->setTouchable(false);
    trophy->setPosition(std::round(left + width - CARD_PADDING * s - trophy->width()),
                        std::round(top + (bandHeight - trophy->height()) / 2));
    layout.glowX = trophy->x() + trophy->width() / 2 - left;
    layout.glowY = trophy->y() + trophy->height() / 2 - top;
    layout.glowRadius = bandHeight * 0.5;
    auto card =
        std::make_unique<GameOverCard>(assets_.renderer(), layout, context_.media.dataFiles.outputScale(), s);
    card->setName("gameOverCard");
    card->setPosition(left, top);
    card->setTouchable(false);
    // Above the overlay, below every text.
    addChildAt(std::move(card), getChildIndex(overlay_) + 1);
    addChild(std::move(trophy));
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
    missionBadge_->setVisible(result_.dailyBonusPaid);
    missionEmblem_->setVisible(!result_.dailyBonusPaid);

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
    const double s = context_.screen.scale.interfaceScale;
    todayTile_->setX(slots_[c].x - (LABEL_OVERHANG + TILE_MARGIN) * s);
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
