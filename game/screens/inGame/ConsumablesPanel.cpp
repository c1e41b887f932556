#include "game/screens/inGame/ConsumablesPanel.h"

#include "engine/AssetManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "game/GameConstants.h"
#include "game/ui/PixelPaint.h"
#include "game/ui/RoundedPlate.h"
#include "game/ui/SoundButton.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace game {

namespace {

// The layout is drawn for the 960 by 540 reference screen; the whole panel is then scaled. The title and the
// rows stand on one board as wide as the screen allows: centred on it, but never nearer the sound button in
// the top-left corner than a gap, which it then also keeps from the right edge. Start and Back below it
// line up with its right edge.
constexpr double BOARD_WIDTH = 848;
constexpr double BOARD_GAP = 22;
constexpr double BOARD_TOP = 12;
constexpr double BOARD_RADIUS = 20;
// The room between the board's edge and the rows it holds.
constexpr double BOARD_PAD = 10;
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
// Each row's picture sits in a slot at its left end, sunk into the frame: a deeper navy with a faint sky
// rim, one column of slots down the board that every picture, the two hearts too, stays inside.
constexpr double SLOT_X = 8;
constexpr double SLOT_WIDTH = ConsumablesPanel::ICON_SLOT_WIDTH;
constexpr double SLOT_INSET = 6;
constexpr double SLOT_RADIUS = 12;
constexpr std::uint32_t SLOT_FILL = 0x141B33;
constexpr double SLOT_FILL_AMOUNT = 0.55;
constexpr std::uint32_t SLOT_RIM = 0x6EC6FF;
constexpr double SLOT_RIM_AMOUNT = 0.3;
// The room a picture keeps from its slot's edges.
constexpr double SLOT_MARGIN = 2;
// The columns of every row, from its left edge. The first line's words are quiet, in the regular weight and
// a pale blue, its price bold gold; the second line, what the row gives, leads in bold white. Every text's
// capitals stand 12 device pixels tall or more on the smallest screen (800x480, five sixths of the design):
// 20 units and up.
constexpr double LABEL_X = SLOT_X + SLOT_WIDTH + 12;
constexpr double PRICE_X = 284;
constexpr double BONUS_X = 368;
constexpr double BUTTON_INSET = 12;
constexpr double SMALL_SIZE = 21;
constexpr double CREDIT_LABEL_SIZE = 20;
constexpr double PRICE_SIZE = 24;
constexpr double DESCRIPTION_SIZE = 22;
// The two lines' baselines in a row of the reference height.
constexpr double FIRST_BASELINE = 26;
constexpr double SECOND_BASELINE = 53;
// The font's ascent and its line's height, in shares of its size: a line stands on its baseline.
constexpr double ASCENT = 0.93;
constexpr double LINE_HEIGHT = 1.17;
// The two hearts of the two-lives row, side by side in the slot, one a little higher than the other.
constexpr double HEART_GAP = 1;
constexpr double HEART_STAGGER = 2.5;
// The grey copy of a row's picture is named after it.
constexpr const char* LOCKED_SUFFIX = "Locked";
// The grey of the padlocked button's face.
constexpr std::uint32_t OUT_OF_REACH = 0x999DA9;
constexpr double OUT_OF_REACH_ALPHA = 0.5;

int devicePixels(double units, double scale) {
    return std::max(1, static_cast<int>(std::lround(units * scale)));
}

// A row's frame, the picture's slot sunk into its left end, painted into one solid picture shared by all.
std::unique_ptr<engine::Texture> rowTexture(engine::AssetManager& assets, double height, double scale) {
    const int width = devicePixels(ROW_WIDTH, scale);
    const int high = devicePixels(height, scale);
    const double radius = RoundedPlate::RADIUS * scale;
    const double border = RoundedPlate::BORDER * scale;
    const double slotX = SLOT_X * scale;
    const double slotY = SLOT_INSET * scale;
    const double slotW = SLOT_WIDTH * scale;
    const double slotH = high - 2 * slotY;
    const double slotR = SLOT_RADIUS * scale;
    const double rim = std::max(1.0, scale);
    return engine::Texture::fromPixels(
        assets.renderer(), width, high,
        [=] {
            std::vector<std::uint32_t> argb = RoundedPlate::pixels(width, high, radius, border);
            PixelCanvas canvas(argb, width);
            const auto slot = [=](double x, double y) {
                return RoundedPlate::boxDistance(x - slotX, y - slotY, slotW, slotH, slotR);
            };
            canvas.fill(slotX - 1, slotY - 1, slotX + slotW + 1, slotY + slotH + 1, slot, SLOT_FILL,
                        SLOT_FILL_AMOUNT);
            const auto ring = [=](double x, double y) {
                return std::abs(slot(x, y) + rim / 2) - rim / 2;
            };
            canvas.fill(slotX - 1, slotY - 1, slotX + slotW + 1, slotY + slotH + 1, ring, SLOT_RIM,
                        SLOT_RIM_AMOUNT);
            return argb;
        },
        "plate");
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

ConsumablesPanel::BoardSpan ConsumablesPanel::boardSpan(double width, double soundRight) {
    const double screenLeft = (GameConstants::SCREEN_REF_WIDTH - width) / 2;
    const double centred = (GameConstants::SCREEN_REF_WIDTH - BOARD_WIDTH) / 2;
    return {std::max(centred, screenLeft + soundRight + BOARD_GAP), BOARD_WIDTH};
}

ConsumablesPanel::ConsumablesPanel(engine::AssetManager& assets, const ConsumableCatalogue& consumables,
                                   int credit, double shownScale, double width, double height, double finger)
    : shownScale_(shownScale) {
    const double startHeight = assets.getTexture("startButton")->height();
    const engine::Texture* sound = assets.getTexture("soundOff");
    const double soundRight = (sound != nullptr ? sound->width() : 0) * (1 + SoundButton::MARGIN_SHARE);
    boardLeft_ = boardSpan(width, soundRight).left;
    rowLeft_ = boardLeft_ + BOARD_PAD;
    const RowLayout layout =
        rowLayout(static_cast<int>(ItemKinds::PANEL_ORDER.size()), height, startHeight, finger);
    const int count = static_cast<int>(ItemKinds::PANEL_ORDER.size());
    const double rowsBottom = layout.top + ((count - 1) * layout.step + layout.rowHeight) * layout.scale;
    const double boardTop = BOARD_TOP + layout.drop;
    rowFrame_ = rowTexture(assets, layout.rowHeight, shownScale);
    boardFrame_ = boardTexture(assets, rowsBottom + BOARD_PAD - boardTop, shownScale);
    addPlate(*this, boardFrame_.get(), boardLeft_, boardTop);

    // The title starts over the rows' slots; the balance starts over their buttons, its label just before it.
    const double titleBaseline = boardTop + (HEADER_BOTTOM - BOARD_TOP) / 2 + 10;
    const double buttonLeft =
        rowLeft_ + ROW_WIDTH - BUTTON_INSET - assets.getTexture("activateEnabledButton")->width();
    addText(*this, rowLeft_ + SLOT_X, titleBaseline, 400, 28, "CONSUMABLES")->setColor(GOLD);
    addText(*this, buttonLeft - 232, titleBaseline, 220, CREDIT_LABEL_SIZE, "YOUR CREDIT:")
        ->setHAlign(engine::HAlign::RIGHT);
    creditValue_ = addText(*this, buttonLeft, titleBaseline, 150, 28, std::to_string(credit));
    creditValue_->setColor(GOLD);

    // The rows stand in a layer of their own, drawn smaller when the list would reach the buttons below it.
    auto rows = std::make_unique<engine::Sprite>();
    if (layout.scale < 1) {
        rows->setPivotX(rowLeft_ + ROW_WIDTH / 2);
        rows->setPivotY(layout.top);
        rows->setPosition(rowLeft_ + ROW_WIDTH / 2, layout.top);
        rows->setScale(layout.scale);
    }
    rowsLayer_ = addChild(std::move(rows));
    for (std::size_t i = 0; i < ItemKinds::PANEL_ORDER.size(); ++i) {
        buildRow(assets, consumables, ItemKinds::PANEL_ORDER[i],
                 layout.top + static_cast<double>(i) * layout.step, layout.rowHeight);
    }

    auto start = std::make_unique<engine::Button>(assets.getTexture("startButton"));
    start->setPosition(boardLeft_ + BOARD_WIDTH - start->width(), height - startHeight - BUTTONS_MARGIN);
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

engine::TextField* ConsumablesPanel::addText(engine::DisplayObjectContainer& parent, double x,
                                             double baseline, double width, double size,
                                             const std::string& text, bool bold) {
    auto field =
        std::make_unique<engine::TextField>(width, size * LINE_HEIGHT, text, "Verdana", size, TEXT, bold);
    field->setHAlign(engine::HAlign::LEFT);
    field->setVAlign(engine::VAlign::TOP);
    field->setTouchable(false);
    field->setPosition(x, baseline - size * ASCENT);
    return parent.addChild(std::move(field));
}

void ConsumablesPanel::addIcons(Row& row, int count, double y) {
    // Each picture is fitted into its share of the slot and centred there; several stand side by side, one
    // per life the row adds, stepping up and down a little so that the pair reads as one picture.
    const double slotLeft = rowLeft_ + SLOT_X + SLOT_MARGIN;
    const double roomWidth = (SLOT_WIDTH - 2 * SLOT_MARGIN - (count - 1) * HEART_GAP) / count;
    const double roomHeight = ROW_HEIGHT - 2 * (SLOT_INSET + SLOT_MARGIN);
    for (int i = 0; i < count; ++i) {
        auto* icon = rowsLayer_->addChild(std::make_unique<engine::Image>(row.lit));
        const double fit = std::min({1.0, roomWidth / row.lit->width(),
                                     (roomHeight - (count > 1 ? 2 * HEART_STAGGER : 0)) / row.lit->height()});
        icon->setScale(fit);
        const double stagger = count > 1 ? (i % 2 == 0 ? -HEART_STAGGER : HEART_STAGGER) : 0;
        icon->setPosition(slotLeft + i * (roomWidth + HEART_GAP) + (roomWidth - icon->width()) / 2,
                          y + (ROW_HEIGHT - icon->height()) / 2 + stagger);
        row.icons.push_back(icon);
    }
}

void ConsumablesPanel::buildRow(engine::AssetManager& assets, const ConsumableCatalogue& consumables,
                                Consumable kind, double rowTop, double rowHeight) {
    // The row's content keeps its place in the middle of a taller row.
    const double y = rowTop + (rowHeight - ROW_HEIGHT) / 2;
    const ConsumableKindRow& text = ItemKinds::of(kind);
    const int index = static_cast<int>(ItemKinds::row(kind));
    const ConsumableRow& consumable = consumables[ItemKinds::row(kind)];
    addPlate(*rowsLayer_, rowFrame_.get(), rowLeft_, rowTop);

    // The lives rows show one heart per life they add, so +1 and +2 read apart at a glance.
    Row& row = rows_[ItemKinds::row(kind)];
    row.lit = assets.getTexture(text.icon);
    row.locked = assets.getTexture(std::string(text.icon) + LOCKED_SUFFIX);
    addIcons(row, text.extraLives ? std::max(1, consumable.amount) : 1, y);

    const double buttonRight = rowLeft_ + ROW_WIDTH - BUTTON_INSET;
    const double buttonWidth = assets.getTexture("activateEnabledButton")->width();
    const double textRight = buttonRight - buttonWidth - 4;
    addText(*rowsLayer_, rowLeft_ + LABEL_X, y + FIRST_BASELINE, PRICE_X - LABEL_X, SMALL_SIZE, text.label,
            false)
        ->setColor(QUIET);
    row.price = addText(*rowsLayer_, rowLeft_ + PRICE_X, y + FIRST_BASELINE, BONUS_X - PRICE_X, PRICE_SIZE,
                        std::to_string(consumable.price));
    row.price->setColor(GOLD);
    addText(*rowsLayer_, rowLeft_ + BONUS_X, y + FIRST_BASELINE, textRight - rowLeft_ - BONUS_X, SMALL_SIZE,
            "BONUS DURATION: 1 TIME ", false)
        ->setColor(QUIET);
    addText(*rowsLayer_, rowLeft_ + LABEL_X, y + SECOND_BASELINE, textRight - rowLeft_ - LABEL_X,
            DESCRIPTION_SIZE, text.description);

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
