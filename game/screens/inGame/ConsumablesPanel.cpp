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

// The layout is drawn for the 960 by 540 reference screen; the whole panel is then scaled. The title and the
// rows stand on one board, clear of the sound button in the top-left corner, with the same margin at the
// right; Start and Back below it line up with its right edge.
constexpr double BOARD_LEFT = 76;
constexpr double BOARD_WIDTH = 808;
constexpr double BOARD_TOP = 12;
constexpr double BOARD_RADIUS = 20;
// The room between the board's edge and the rows it holds.
constexpr double BOARD_PAD = 10;
constexpr double ROW_LEFT = BOARD_LEFT + BOARD_PAD;
constexpr double ROW_WIDTH = BOARD_WIDTH - 2 * BOARD_PAD;
// The title's band at the top of the board ends in a gold rule, a little above the first row.
constexpr double HEADER_BOTTOM = 66;
constexpr double RULE_WIDTH = 2;
constexpr double ROW_TOP = 78;
constexpr double ROW_HEIGHT = 64;
constexpr double ROW_STEP = 72;
// Room kept between the board under the last row and the Start and Back buttons, and below them.
constexpr double ROW_GAP = BOARD_PAD + 8;
constexpr double BUTTONS_MARGIN = 12;
constexpr std::uint32_t TEXT = 0xFFFFFF;
constexpr std::uint32_t GOLD = 0xFFCC33;
// The first line's fixed words: the sky's blue paled towards white, quieter than the white description.
constexpr std::uint32_t QUIET = 0xC4D8F5;
// Under the rows the board is the plate's navy darkened, so that each row's frame stands out on it.
constexpr std::uint32_t BOARD_DEEP = 0x111833;
constexpr double BOARD_DEEP_AMOUNT = 0.75;
constexpr double RULE_AMOUNT = 0.8;
// The columns of every row, from its left edge: the icon's middle, then the texts. The first line's words
// are quiet, its price bold gold; the second line, what the row gives, leads in bold white. Every size reads
// at 12 device pixels or more on the smallest screen (800x480, five sixths of the design).
constexpr double ICON_X = 46;
constexpr double LABEL_X = 94;
constexpr double PRICE_X = 258;
constexpr double BONUS_X = 340;
constexpr double BUTTON_INSET = 12;
constexpr double SMALL_SIZE = 16;
constexpr double PRICE_SIZE = 22;
constexpr double DESCRIPTION_SIZE = 19;
// The two hearts of the two-lives row, side by side in the icon's cell.
constexpr double HEARTS_SCALE = 0.75;
constexpr double HEART_GAP = 3;
// The grey copy of a row's picture is named after it.
constexpr const char* LOCKED_SUFFIX = "Locked";
// The grey of the padlocked button's face.
constexpr std::uint32_t OUT_OF_REACH = 0x999DA9;
constexpr double OUT_OF_REACH_ALPHA = 0.5;

int devicePixels(double units, double scale) {
    return std::max(1, static_cast<int>(std::lround(units * scale)));
}

std::unique_ptr<engine::Texture> plateTexture(engine::AssetManager& assets, double width, double height,
                                              double scale) {
    return RoundedPlate::texture(assets.renderer(), devicePixels(width, scale), devicePixels(height, scale),
                                 RoundedPlate::RADIUS * scale, RoundedPlate::BORDER * scale);
}

// The board: the plate's own shade in the title's band, a gold rule under it, and a deeper navy below,
// painted into one solid picture.
std::unique_ptr<engine::Texture> boardTexture(engine::AssetManager& assets, double height, double scale) {
    const int width = devicePixels(BOARD_WIDTH, scale);
    const int high = devicePixels(height, scale);
    const int ruleTop = devicePixels(HEADER_BOTTOM - BOARD_TOP, scale);
    const int ruleBottom = ruleTop + devicePixels(RULE_WIDTH, scale);
    const RoundedPlate::RowFill bands = [=](int y, std::uint32_t shade) {
        if (y < ruleTop) {
            return shade;
        }
        if (y < ruleBottom) {
            return RoundedPlate::mix(shade, GOLD, RULE_AMOUNT);
        }
        return RoundedPlate::mix(shade, BOARD_DEEP, BOARD_DEEP_AMOUNT);
    };
    const double radius = BOARD_RADIUS * scale;
    const double border = RoundedPlate::BORDER * scale;
    return engine::Texture::fromPixels(
        assets.renderer(), width, high,
        [=] { return RoundedPlate::pixels(width, high, radius, border, RoundedPlate::FILL_ALPHA, bands); },
        "plate");
}

} // namespace

ConsumablesPanel::ConsumablesPanel(engine::AssetManager& assets, const ConsumableCatalogue& consumables,
                                   int credit, double shownScale, double height, double finger)
    : shownScale_(shownScale) {
    const double startHeight = assets.getTexture("startButton")->height();
    const RowLayout layout =
        rowLayout(static_cast<int>(ItemKinds::PANEL_ORDER.size()), height, startHeight, finger);
    const int count = static_cast<int>(ItemKinds::PANEL_ORDER.size());
    const double rowsBottom = layout.top + ((count - 1) * layout.step + layout.rowHeight) * layout.scale;
    const double boardTop = BOARD_TOP + layout.drop;
    rowFrame_ = plateTexture(assets, ROW_WIDTH, layout.rowHeight, shownScale);
    boardFrame_ = boardTexture(assets, rowsBottom + BOARD_PAD - boardTop, shownScale);
    addPlate(*this, boardFrame_.get(), BOARD_LEFT, boardTop);

    // The title starts over the rows' icons; the balance starts over their buttons, its label just before it.
    const double titleY = boardTop + (HEADER_BOTTOM - BOARD_TOP - 36) / 2;
    const double buttonLeft =
        ROW_LEFT + ROW_WIDTH - BUTTON_INSET - assets.getTexture("activateEnabledButton")->width();
    addText(*this, ROW_LEFT + ICON_X - 24, titleY, 400, 36, 28, "CONSUMABLES", true)->setColor(GOLD);
    addText(*this, buttonLeft - 212, titleY + 3, 200, 30, 20, "YOUR CREDIT:", true)
        ->setHAlign(engine::HAlign::RIGHT);
    creditValue_ = addText(*this, buttonLeft, titleY, 150, 36, 28, std::to_string(credit), true);
    creditValue_->setColor(GOLD);

    // The rows stand in a layer of their own, drawn smaller when the list would reach the buttons below it.
    auto rows = std::make_unique<engine::Sprite>();
    if (layout.scale < 1) {
        rows->setPivotX(ROW_LEFT + ROW_WIDTH / 2);
        rows->setPivotY(layout.top);
        rows->setPosition(ROW_LEFT + ROW_WIDTH / 2, layout.top);
        rows->setScale(layout.scale);
    }
    rowsLayer_ = addChild(std::move(rows));
    for (std::size_t i = 0; i < ItemKinds::PANEL_ORDER.size(); ++i) {
        buildRow(assets, consumables, ItemKinds::PANEL_ORDER[i],
                 layout.top + static_cast<double>(i) * layout.step, layout.rowHeight);
    }

    auto start = std::make_unique<engine::Button>(assets.getTexture("startButton"));
    start->setPosition(BOARD_LEFT + BOARD_WIDTH - start->width(), height - startHeight - BUTTONS_MARGIN);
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
    addPlate(*rowsLayer_, rowFrame_.get(), ROW_LEFT, rowTop);

    // The lives rows show one heart per life they add, side by side and a little smaller, centred in the
    // icon's cell like the single pictures, so +1 and +2 read apart at a glance.
    Row& row = rows_[ItemKinds::row(kind)];
    const int hearts = text.extraLives ? std::max(1, consumable.amount) : 1;
    const double iconScale = hearts > 1 ? HEARTS_SCALE : 1.0;
    row.lit = assets.getTexture(text.icon);
    row.locked = assets.getTexture(std::string(text.icon) + LOCKED_SUFFIX);
    for (int h = 0; h < hearts; ++h) {
        auto* icon = rowsLayer_->addChild(std::make_unique<engine::Image>(row.lit));
        icon->setScale(iconScale);
        const double offset = (h - (hearts - 1) / 2.0) * (icon->width() + HEART_GAP);
        icon->setPosition(ROW_LEFT + ICON_X - icon->width() / 2 + offset,
                          y + (ROW_HEIGHT - icon->height()) / 2);
        row.icons.push_back(icon);
    }

    addText(*rowsLayer_, ROW_LEFT + LABEL_X, y + 5, PRICE_X - LABEL_X, 24, SMALL_SIZE, text.label, true)
        ->setColor(QUIET);
    row.price = addText(*rowsLayer_, ROW_LEFT + PRICE_X, y + 2, BONUS_X - PRICE_X, 30, PRICE_SIZE,
                        std::to_string(consumable.price), true);
    row.price->setColor(GOLD);
    const double buttonRight = ROW_LEFT + ROW_WIDTH - BUTTON_INSET;
    const double buttonWidth = assets.getTexture("activateEnabledButton")->width();
    addText(*rowsLayer_, ROW_LEFT + BONUS_X, y + 5, buttonRight - buttonWidth - ROW_LEFT - BONUS_X, 24,
            SMALL_SIZE, "BONUS DURATION: 1 TIME ", true)
        ->setColor(QUIET);
    addText(*rowsLayer_, ROW_LEFT + LABEL_X, y + 32, buttonRight - buttonWidth - ROW_LEFT - LABEL_X, 28,
            DESCRIPTION_SIZE, text.description, true);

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
    // A row out of reach is greyed with its padlocked button: its price, and its picture in the button's
    // greys (faded where the art has no grey copy).
    const bool out = look == Look::DISABLED;
    row.price->setColor(out ? OUT_OF_REACH : GOLD);
    for (engine::Image* icon : row.icons) {
        icon->setTexture(out && row.locked != nullptr ? row.locked : row.lit);
        icon->setAlpha(out && row.locked == nullptr ? OUT_OF_REACH_ALPHA : 1.0);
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
