#include "game/ui/HUD.h"

#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "game/GameContext.h"
#include "game/ui/ShadowedPlate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr double LABEL_WIDTH = 150;
constexpr double LABEL_HEIGHT = 20;
constexpr double VALUE_HEIGHT = 75;
constexpr double HUD_LABEL_SIZE = 16;
constexpr double HUD_VALUE_SIZE = 30;
constexpr double LABEL_TOP = 5;
constexpr double RIGHT_MARGIN = 24;
// Right-aligned spaced labels in touching boxes read as one word ("C O I N S D I S T A N C E"): the coins
// group keeps this much more room from the distance.
constexpr double COINS_GAP = 14;
// The hearts reach past the right edge of their label, under the diamonds' label: this keeps them a little
// clear of the diamonds, and leaves the power-up header as much room as it can.
constexpr double LIVES_GAP = 26;
constexpr std::uint32_t LABEL_COLOR = 0xFFCC33;
constexpr std::uint32_t VALUE_COLOR = 0xFFFFFF;
// The groups stand on two plates, the lives and diamonds on one and the coins and distance on the other, so
// that the figures read against any sky: this far around what they hold, and as wide as a four-digit figure
// under the coins. The italic labels lean right, so the coins' plate keeps more room on that side: "DISTANCE"
// ends as far inside its rim as "COINS" begins.
constexpr double PLATE_PAD_X = 10;
constexpr double PLATE_PAD_RIGHT = 14;
constexpr double PLATE_PAD_Y = 8;
constexpr double COINS_ROOM = 90;

} // namespace

HUD::HUD(engine::AssetManager& assets, const GameContext& context) : assets_(assets), context_(context) {
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &HUD::onAddedToStage);
}

HUD::~HUD() = default;

engine::TextField* HUD::addText(double x, double y, double width, double height, double size,
                                const std::string& text) {
    const std::uint32_t color = size < HUD_VALUE_SIZE ? LABEL_COLOR : VALUE_COLOR;
    auto field = std::make_unique<engine::TextField>(width, height, text, "Verdana", size, color, true);
    field->setItalic(true);
    field->setHAlign(engine::HAlign::RIGHT);
    field->setVAlign(engine::VAlign::TOP);
    context_.screen.scale.applyInterfaceTo(*field);
    field->setPosition(x, y);
    field->setTouchable(false);
    return addChild(std::move(field));
}

void HUD::onAddedToStage(engine::Event&) {
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &HUD::onAddedToStage);
    const double sx = context_.screen.scale.interfaceScale;
    const double sy = context_.screen.scale.interfaceScale;
    const double right = stage()->stageWidth() - RIGHT_MARGIN * sx;
    const double groupWidth = LABEL_WIDTH * sx;
    const double labelY = LABEL_TOP * sy;
    const double valueY = labelY + LABEL_HEIGHT * sy;

    const double distanceX = right - groupWidth;
    addText(distanceX, labelY, LABEL_WIDTH, LABEL_HEIGHT, HUD_LABEL_SIZE, "D I S T A N C E");
    distanceValue_ = addText(distanceX, valueY, LABEL_WIDTH, VALUE_HEIGHT, HUD_VALUE_SIZE, "0");

    const double coinsX = distanceX - groupWidth - COINS_GAP * sx;
    addText(coinsX, labelY, LABEL_WIDTH, LABEL_HEIGHT, HUD_LABEL_SIZE, "C O I N S");
    coinsValue_ = addText(coinsX, valueY, LABEL_WIDTH, VALUE_HEIGHT, HUD_VALUE_SIZE, "0");

    const double diamondsX = coinsX - groupWidth;
    if (context_.mission.TODAY_DIAMOND_NUMBER < 10) {
        diamondsLabel_ =
            addText(diamondsX, labelY, LABEL_WIDTH, LABEL_HEIGHT, HUD_LABEL_SIZE, "D I A M O N D S");
    }
    engine::Texture* lit = assets_.getTexture("diamondAct");
    engine::Texture* dim = assets_.getTexture("diamondDeAct");
    const double diamondStep = (lit->width() + 1) * sx;
    const double rowRight = diamondsX + groupWidth;
    for (int i = 0; i < DIAMONDS; ++i) {
        const int column = i % 5;
        const int row = i / 5;
        const double x = rowRight - (5 - column) * diamondStep;
        const double y = valueY + 4 * sy + row * (lit->height() + 2) * sy;
        for (auto [texture, slot] : {std::pair{lit, &diamondsLit_}, std::pair{dim, &diamondsDim_}}) {
            auto image = std::make_unique<engine::Image>(texture);
            image->setScaleX(sx);
            image->setScaleY(sy);
            image->setPosition(x, y);
            (*slot)[static_cast<std::size_t>(i)] = addChild(std::move(image));
        }
    }

    const double livesX = diamondsX - groupWidth - LIVES_GAP * sx;
    addText(livesX, labelY, LABEL_WIDTH, LABEL_HEIGHT, HUD_LABEL_SIZE, "L I V E S");
    engine::Texture* full = assets_.getTexture("heartAct");
    engine::Texture* empty = assets_.getTexture("heartDeAct");
    const double heartWidth = full->width() * sx;
    const double b = livesX + groupWidth + 2 * heartWidth - 10;
    for (int i = 1; i <= HEARTS; ++i) {
        const double x = b - i * (heartWidth + 1);
        for (auto [texture, slot] : {std::pair{full, &heartsFull_}, std::pair{empty, &heartsEmpty_}}) {
            auto image = std::make_unique<engine::Image>(texture);
            image->setScaleX(sx);
            image->setScaleY(sy);
            image->setPosition(x, valueY + 4 * sy);
            (*slot)[static_cast<std::size_t>(i - 1)] = addChild(std::move(image));
        }
    }
    redrawHearts();
    redrawDiamonds(diamondScore_);

    // Both plates run from the top edge to below the second row of diamonds, the tallest of what they hold.
    const double bottom = valueY + 4 * sy + 2 * (lit->height() + 2) * sy + PLATE_PAD_Y * sy;
    const double pad = PLATE_PAD_X * sx;
    plateBottom_ = std::round(bottom);
    addPlate(b - HEARTS * (heartWidth + 1) - pad, rowRight + pad, bottom);
    addPlate(coinsX + groupWidth - COINS_ROOM * sx - pad, right + PLATE_PAD_RIGHT * sx, bottom);
}

void HUD::addPlate(double left, double right, double bottom) {
    // Solid: the items of the run pass under it, and its shadow shows them doing so.
    auto plate = std::make_unique<ShadowedPlate>(assets_.renderer(), std::round(right - left),
                                                 std::round(bottom), context_.media.dataFiles.outputScale(),
                                                 context_.screen.scale.interfaceScale);
    plate->setPosition(std::round(left), 0);
    plate->setTouchable(false);
    plates_[plateCount_++] = addChildAt(std::move(plate), 0);
}

double HUD::leftEdge(const engine::DisplayObject* space) const {
    double left = std::numeric_limits<double>::infinity();
    for (const engine::Image* plate : plates_) {
        if (plate != nullptr) {
            left = std::min(left, plate->getBounds(space).x);
        }
    }
    for (const auto* row : {&heartsFull_, &heartsEmpty_}) {
        for (const engine::Image* image : *row) {
            if (image != nullptr) {
                left = std::min(left, image->getBounds(space).x);
            }
        }
    }
    return left;
}

void HUD::showNumber(engine::TextField* field, int value) {
    if (field == nullptr) {
        return;
    }
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    number_.assign(digits, end);
    field->setText(number_);
}

void HUD::setLives(int lives) {
    lives_ = lives;
    redrawHearts();
}

void HUD::setDistance(int distance) {
    distance_ = distance;
    showNumber(distanceValue_, distance);
}

void HUD::setFoodScore(int score) {
    foodScore_ = score;
    showNumber(coinsValue_, score);
}

void HUD::setDiamondScore(int score) {
    if (context_.mission.TODAY_DIAMOND_NUMBER < 10) {
        diamondScore_ = score;
    }
    redrawDiamonds(score);
}

void HUD::redrawHearts() {
    for (int i = 0; i < HEARTS; ++i) {
        if (heartsFull_[static_cast<std::size_t>(i)] == nullptr) {
            return;
        }
        const bool on = i + 1 <= lives_;
        heartsFull_[static_cast<std::size_t>(i)]->setVisible(on);
        heartsEmpty_[static_cast<std::size_t>(i)]->setVisible(!on);
    }
}

void HUD::redrawDiamonds(int lit) {
    for (int i = 0; i < DIAMONDS; ++i) {
        if (diamondsLit_[static_cast<std::size_t>(i)] == nullptr) {
            return;
        }
        const bool on = i < lit;
        diamondsLit_[static_cast<std::size_t>(i)]->setVisible(on);
        diamondsDim_[static_cast<std::size_t>(i)]->setVisible(!on);
    }
}

bool HUD::heartFull(int place) const {
    const engine::Image* image = heartsFull_.at(static_cast<std::size_t>(place));
    return image != nullptr && image->visible();
}

bool HUD::diamondLit(int place) const {
    const engine::Image* image = diamondsLit_.at(static_cast<std::size_t>(place));
    return image != nullptr && image->visible();
}

} // namespace game
