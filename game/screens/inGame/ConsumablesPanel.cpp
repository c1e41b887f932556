#include "game/screens/inGame/ConsumablesPanel.h"

#include "engine/AssetManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "game/GameConstants.h"
#include "game/ui/RoundedPlate.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace game {

namespace {

// The layout is drawn for the 960 by 540 reference screen; the whole panel is then scaled.
constexpr double LEFT = 40;
constexpr double PANEL_WIDTH = 880;
constexpr double TITLE_INSET = 48;
constexpr double ROW_TOP = 78;
constexpr double ROW_HEIGHT = 64;
constexpr double ROW_STEP = 72;
constexpr std::uint32_t TEXT = 0xFFFFFF;
constexpr std::uint32_t GOLD = 0xFFCC33;
// The columns of every row: the labels of the first line are bold, the values gold, the second line plain.
constexpr double LABEL_X = 80;
constexpr double PRICE_X = 270;
constexpr double BONUS_X = 370;
constexpr double TEXT_SIZE = 15;
constexpr double SMALL_SIZE = 13;
constexpr double PRICE_SIZE = 20;
constexpr std::uint32_t CREAM = 0xFFF3D6;
constexpr double TITLE_HEIGHT = 52;

std::unique_ptr<engine::Texture> plateTexture(engine::AssetManager& assets, double width, double height,
                                              double scale) {
    return RoundedPlate::texture(assets.renderer(), static_cast<int>(std::lround(width * scale)),
                                 static_cast<int>(std::lround(height * scale)), RoundedPlate::RADIUS * scale,
                                 RoundedPlate::BORDER * scale);
}

} // namespace

ConsumablesPanel::ConsumablesPanel(engine::AssetManager& assets, const ConsumableCatalogue& consumables,
                                   int credit, double shownScale)
    : rowFrame_(plateTexture(assets, PANEL_WIDTH, ROW_HEIGHT, shownScale)),
      titleFrame_(plateTexture(assets, PANEL_WIDTH - TITLE_INSET, TITLE_HEIGHT, shownScale)),
      shownScale_(shownScale) {
    // The title's frame starts clear of the sound button in the corner.
    addPlate(titleFrame_.get(), LEFT + TITLE_INSET, 16);
    addText(LEFT + 70, 24, 400, 36, 28, "CONSUMABLES", true)->setColor(GOLD);
    addText(LEFT + 470, 28, 200, 30, 20, "YOUR CREDIT:", true);
    creditValue_ = addText(LEFT + 680, 24, 180, 36, 28, std::to_string(credit), true);
    creditValue_->setColor(GOLD);

    for (std::size_t i = 0; i < ItemKinds::PANEL_ORDER.size(); ++i) {
        buildRow(assets, consumables, ItemKinds::PANEL_ORDER[i], ROW_TOP + static_cast<double>(i) * ROW_STEP);
    }

    auto start = std::make_unique<engine::Button>(assets.getTexture("startButton"));
    start->setPosition(LEFT + PANEL_WIDTH - start->width(), 540 - start->height() - 12);
    startButton_ = addChild(std::move(start));
    auto back = std::make_unique<engine::Button>(assets.getTexture("leadboard_backButton"));
    back->setPosition(startButton_->x() - 20 - back->width(),
                      startButton_->y() + (startButton_->height() - back->height()) / 2);
    backButton_ = addChild(std::move(back));
}

ConsumablesPanel::~ConsumablesPanel() = default;

void ConsumablesPanel::addPlate(engine::Texture* texture, double x, double y) {
    auto* plate = addChild(std::make_unique<engine::Image>(texture));
    plate->setScale(1 / shownScale_);
    plate->setPosition(x, y);
}

engine::TextField* ConsumablesPanel::addText(double x, double y, double width, double height, double size,
                                             const std::string& text, bool bold) {
    auto field = std::make_unique<engine::TextField>(width, height, text, "Verdana", size, TEXT, bold);
    field->setHAlign(engine::HAlign::LEFT);
    field->setVAlign(engine::VAlign::CENTER);
    field->setTouchable(false);
    field->setPosition(x, y);
    return addChild(std::move(field));
}

void ConsumablesPanel::buildRow(engine::AssetManager& assets, const ConsumableCatalogue& consumables,
                                Consumable kind, double y) {
    const ConsumableKindRow& text = ItemKinds::of(kind);
    const int index = static_cast<int>(ItemKinds::row(kind));
    const ConsumableRow& consumable = consumables[ItemKinds::row(kind)];
    addPlate(rowFrame_.get(), LEFT, y);

    // The lives rows show one heart per life they add, side by side and a little smaller, so +1 and +2 read
    // apart at a glance.
    const int hearts = text.extraLives ? std::max(1, consumable.amount) : 1;
    const double iconScale = hearts > 1 ? 0.7 : 1.0;
    constexpr double HEART_GAP = 2;
    for (int h = 0; h < hearts; ++h) {
        auto* icon = addChild(std::make_unique<engine::Image>(assets.getTexture(text.icon)));
        icon->setScale(iconScale);
        const double offset = (h - (hearts - 1) / 2.0) * (icon->width() + HEART_GAP);
        const double lift = hearts > 1 ? (h % 2 == 0 ? -3 : 3) : 0;
        icon->setPosition(LEFT + 40 - icon->width() / 2 + offset,
                          y + (ROW_HEIGHT - icon->height()) / 2 + lift);
    }

    // What the row gives leads in bold white; the price stands out in gold; the fixed words stay quiet.
    addText(LEFT + LABEL_X, y + 8, 190, 22, SMALL_SIZE, text.label)->setColor(CREAM);
    addText(LEFT + PRICE_X, y + 4, 90, 28, PRICE_SIZE, std::to_string(consumable.price), true)
        ->setColor(GOLD);
    addText(LEFT + BONUS_X, y + 8, 300, 22, SMALL_SIZE, "BONUS DURATION: 1 TIME ")->setColor(CREAM);
    addText(LEFT + LABEL_X, y + 32, BONUS_X + 200 - LABEL_X, 26, TEXT_SIZE + 1, text.description, true);

    Row& row = rows_[ItemKinds::row(kind)];
    const double buttonRight = LEFT + PANEL_WIDTH - 14;
    auto enabled = std::make_unique<engine::Button>(assets.getTexture("activateEnabledButton"));
    enabled->setPosition(buttonRight - enabled->width(), y + (ROW_HEIGHT - enabled->height()) / 2);
    row.enabled = addChild(std::move(enabled));
    for (auto [name, slotImage] :
         {std::pair{"activateDisabledButton", &row.disabled}, std::pair{"activeButton", &row.active}}) {
        auto image = std::make_unique<engine::Image>(assets.getTexture(name));
        image->setPosition(buttonRight - image->width(), y + (ROW_HEIGHT - image->height()) / 2);
        *slotImage = addChild(std::move(image));
    }
    setLook(index, Look::DISABLED);
}

void ConsumablesPanel::setLook(int index, Look look) {
    Row& row = rows_.at(static_cast<std::size_t>(index));
    row.enabled->setVisible(look == Look::ENABLED);
    row.disabled->setVisible(look == Look::DISABLED);
    row.active->setVisible(look == Look::ACTIVE);
}

ConsumablesPanel::Look ConsumablesPanel::look(int index) const {
    const Row& row = rows_.at(static_cast<std::size_t>(index));
    if (row.active->visible()) {
        return Look::ACTIVE;
    }
    return row.enabled->visible() ? Look::ENABLED : Look::DISABLED;
}

void ConsumablesPanel::setCredit(int credit) {
    creditValue_->setText(std::to_string(credit));
}

} // namespace game
