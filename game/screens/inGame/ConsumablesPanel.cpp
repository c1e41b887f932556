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
constexpr double TITLE_TOP = 16;
constexpr double ROW_TOP = 78;
constexpr double ROW_HEIGHT = 64;
constexpr double ROW_STEP = 72;
// Room kept between the last row and the Start and Back buttons, and below them.
constexpr double ROW_GAP = 8;
constexpr double BUTTONS_MARGIN = 12;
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
// The grey of the padlocked button's face.
constexpr std::uint32_t OUT_OF_REACH = 0x999DA9;
constexpr double OUT_OF_REACH_ALPHA = 0.5;
constexpr double TITLE_HEIGHT = 52;

std::unique_ptr<engine::Texture> plateTexture(engine::AssetManager& assets, double width, double height,
                                              double scale) {
    return RoundedPlate::texture(assets.renderer(), static_cast<int>(std::lround(width * scale)),
                                 static_cast<int>(std::lround(height * scale)), RoundedPlate::RADIUS * scale,
                                 RoundedPlate::BORDER * scale);
}

} // namespace

ConsumablesPanel::ConsumablesPanel(engine::AssetManager& assets, const ConsumableCatalogue& consumables,
                                   int credit, double shownScale, double height, double finger)
    : shownScale_(shownScale) {
    const double startHeight = assets.getTexture("startButton")->height();
    const RowLayout layout =
        rowLayout(static_cast<int>(ItemKinds::PANEL_ORDER.size()), height, startHeight, finger);
    rowFrame_ = plateTexture(assets, PANEL_WIDTH, layout.rowHeight, shownScale);
    titleFrame_ = plateTexture(assets, PANEL_WIDTH - 2 * TITLE_INSET, TITLE_HEIGHT, shownScale);

    // The title's frame, centred over the rows, starts clear of the sound button in the corner.
    const double titleTop = TITLE_TOP + layout.drop;
    addPlate(*this, titleFrame_.get(), LEFT + TITLE_INSET, titleTop);
    addText(*this, LEFT + 70, titleTop + 8, 400, 36, 28, "CONSUMABLES", true)->setColor(GOLD);
    addText(*this, LEFT + 480, titleTop + 12, 200, 30, 20, "YOUR CREDIT:", true);
    creditValue_ = addText(*this, LEFT + 690, titleTop + 8, 140, 36, 28, std::to_string(credit), true);
    creditValue_->setColor(GOLD);

    // The rows stand in a layer of their own, drawn smaller when the list would reach the buttons below it.
    auto rows = std::make_unique<engine::Sprite>();
    if (layout.scale < 1) {
        rows->setPivotX(LEFT + PANEL_WIDTH / 2);
        rows->setPivotY(layout.top);
        rows->setPosition(LEFT + PANEL_WIDTH / 2, layout.top);
        rows->setScale(layout.scale);
    }
    rowsLayer_ = addChild(std::move(rows));
    for (std::size_t i = 0; i < ItemKinds::PANEL_ORDER.size(); ++i) {
        buildRow(assets, consumables, ItemKinds::PANEL_ORDER[i],
                 layout.top + static_cast<double>(i) * layout.step, layout.rowHeight);
    }

    auto start = std::make_unique<engine::Button>(assets.getTexture("startButton"));
    start->setPosition(LEFT + PANEL_WIDTH - start->width(), height - startHeight - BUTTONS_MARGIN);
    startButton_ = addChild(std::move(start));
    auto back = std::make_unique<engine::Button>(assets.getTexture("leadboard_backButton"));
    back->setPosition(startButton_->x() - 20 - back->width(),
                      startButton_->y() + (startButton_->height() - back->height()) / 2);
    backButton_ = addChild(std::move(back));
}

ConsumablesPanel::~ConsumablesPanel() = default;

ConsumablesPanel::RowLayout ConsumablesPanel::rowLayout(int count, double height, double startHeight,
                                                        double finger) {
    RowLayout layout{0, ROW_TOP, std::max(ROW_STEP, std::ceil(finger)), 0, 1};
    layout.rowHeight = layout.step - (ROW_STEP - ROW_HEIGHT);
    if (count <= 0) {
        return layout;
    }
    const double buttonsTop = height - startHeight - BUTTONS_MARGIN;
    // Start takes a press over a finger's height about its picture, held above the screen's bottom edge; the
    // last row's button takes one about its middle, which must end above Start's.
    const double startReach =
        std::min(buttonsTop - std::max(0.0, (finger - startHeight) / 2), height - finger);
    const double lowest =
        std::min(buttonsTop - ROW_GAP, startReach - std::max(0.0, (finger - layout.rowHeight) / 2));
    const double natural = (count - 1) * layout.step + layout.rowHeight;
    const double room = lowest - ROW_TOP;
    if (natural <= room) {
        layout.drop = (room - natural) / 2;
        layout.top += layout.drop;
    } else {
        layout.scale = room / natural;
    }
    return layout;
}

void ConsumablesPanel::addPlate(engine::DisplayObjectContainer& parent, engine::Texture* texture, double x,
                                double y) {
    auto* plate = parent.addChild(std::make_unique<engine::Image>(texture));
    plate->setScale(1 / shownScale_);
    plate->setPosition(x, y);
}

engine::TextField* ConsumablesPanel::addText(engine::DisplayObjectContainer& parent, double x, double y,
                                             double width, double height, double size,
                                             const std::string& text, bool bold) {
    auto field = std::make_unique<engine::TextField>(width, height, text, "Verdana", size, TEXT, bold);
    field->setHAlign(engine::HAlign::LEFT);
    field->setVAlign(engine::VAlign::CENTER);
    field->setTouchable(false);
    field->setPosition(x, y);
    return parent.addChild(std::move(field));
}

void ConsumablesPanel::buildRow(engine::AssetManager& assets, const ConsumableCatalogue& consumables,
                                Consumable kind, double rowTop, double rowHeight) {
    // The row's content keeps its place in the middle of a taller row.
    const double y = rowTop + (rowHeight - ROW_HEIGHT) / 2;
    const ConsumableKindRow& text = ItemKinds::of(kind);
    const int index = static_cast<int>(ItemKinds::row(kind));
    const ConsumableRow& consumable = consumables[ItemKinds::row(kind)];
    addPlate(*rowsLayer_, rowFrame_.get(), LEFT, rowTop);

    // The lives rows show one heart per life they add, side by side and a little smaller, so +1 and +2 read
    // apart at a glance.
    Row& row = rows_[ItemKinds::row(kind)];
    const int hearts = text.extraLives ? std::max(1, consumable.amount) : 1;
    const double iconScale = hearts > 1 ? 0.62 : 1.0;
    constexpr double HEART_GAP = 2;
    for (int h = 0; h < hearts; ++h) {
        auto* icon = rowsLayer_->addChild(std::make_unique<engine::Image>(assets.getTexture(text.icon)));
        icon->setScale(iconScale);
        const double offset = (h - (hearts - 1) / 2.0) * (icon->width() + HEART_GAP);
        const double lift = hearts > 1 ? (h % 2 == 0 ? -3 : 3) : 0;
        icon->setPosition(LEFT + 40 - icon->width() / 2 + offset,
                          y + (ROW_HEIGHT - icon->height()) / 2 + lift);
        row.icons.push_back(icon);
    }

    // What the row gives leads in bold white; the price stands out in gold; the fixed words stay quiet.
    addText(*rowsLayer_, LEFT + LABEL_X, y + 8, 190, 22, SMALL_SIZE, text.label)->setColor(CREAM);
    row.price = addText(*rowsLayer_, LEFT + PRICE_X, y + 4, 90, 28, PRICE_SIZE,
                        std::to_string(consumable.price), true);
    row.price->setColor(GOLD);
    addText(*rowsLayer_, LEFT + BONUS_X, y + 8, 300, 22, SMALL_SIZE, "BONUS DURATION: 1 TIME ")
        ->setColor(CREAM);
    addText(*rowsLayer_, LEFT + LABEL_X, y + 32, BONUS_X + 200 - LABEL_X, 26, TEXT_SIZE + 1, text.description,
            true);

    const double buttonRight = LEFT + PANEL_WIDTH - 14;
    auto enabled = std::make_unique<engine::Button>(assets.getTexture("activateEnabledButton"));
    enabled->setPosition(buttonRight - enabled->width(), y + (ROW_HEIGHT - enabled->height()) / 2);
    row.enabled = rowsLayer_->addChild(std::move(enabled));
    for (auto [name, slotImage] :
         {std::pair{"activateDisabledButton", &row.disabled}, std::pair{"activeButton", &row.active}}) {
        auto image = std::make_unique<engine::Image>(assets.getTexture(name));
        image->setPosition(buttonRight - image->width(), y + (ROW_HEIGHT - image->height()) / 2);
        *slotImage = rowsLayer_->addChild(std::move(image));
    }
    setLook(index, Look::DISABLED);
}

void ConsumablesPanel::setLook(int index, Look look) {
    Row& row = rows_.at(static_cast<std::size_t>(index));
    row.enabled->setVisible(look == Look::ENABLED);
    row.disabled->setVisible(look == Look::DISABLED);
    row.active->setVisible(look == Look::ACTIVE);
    // A row out of reach is greyed with its padlocked button: its price, and its picture faded.
    row.price->setColor(look == Look::DISABLED ? OUT_OF_REACH : GOLD);
    for (engine::Image* icon : row.icons) {
        icon->setAlpha(look == Look::DISABLED ? OUT_OF_REACH_ALPHA : 1.0);
    }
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
