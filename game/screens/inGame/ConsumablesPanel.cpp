#include "game/screens/inGame/ConsumablesPanel.h"

#include "engine/AssetManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/TextField.h"
#include "game/GameConstants.h"
#include "game/ui/RoundedPlate.h"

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

} // namespace

ConsumablesPanel::ConsumablesPanel(engine::AssetManager& assets, const ConsumableCatalogue& consumables,
                                   int credit)
    // The plates are made at the density the panel's pictures are drawn at (the atlas's), so that no frame
    // stretches them.
    : rowFrame_(RoundedPlate::textureAt(assets.renderer(), PANEL_WIDTH, ROW_HEIGHT,
                                        assets.getTexture("startButton")->scale())),
      titleFrame_(RoundedPlate::textureAt(assets.renderer(), PANEL_WIDTH - TITLE_INSET, 52,
                                          assets.getTexture("startButton")->scale())) {
    // The title's frame starts clear of the sound button in the corner.
    addChild(std::make_unique<engine::Image>(titleFrame_.get()))->setPosition(LEFT + TITLE_INSET, 16);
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
    addChild(std::make_unique<engine::Image>(rowFrame_.get()))->setPosition(LEFT, y);

    auto* icon = addChild(std::make_unique<engine::Image>(assets.getTexture(text.icon)));
    icon->setPosition(LEFT + 40 - icon->width() / 2, y + (ROW_HEIGHT - icon->height()) / 2);

    addText(LEFT + LABEL_X, y + 6, 190, 24, TEXT_SIZE, text.label, true);
    addText(LEFT + PRICE_X, y + 6, 90, 24, TEXT_SIZE, std::to_string(consumable.price), true)->setColor(GOLD);
    addText(LEFT + BONUS_X, y + 6, 300, 24, TEXT_SIZE, "BONUS DURATION: 1 TIME ", true);
    addText(LEFT + LABEL_X, y + 32, BONUS_X - LABEL_X - 4, 26, TEXT_SIZE, text.description);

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
