#pragma once

#include "engine/Sprite.h"
#include "game/gameElements/ItemKinds.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AssetManager;
class Button;
class DisplayObjectContainer;
class Image;
class TextField;
class Texture;
} // namespace engine

namespace game {

// The pre-run panel: the balance, one row per consumable with its price and its button, Start and Back. It is
// built anew for every run; the run screen decides each row's look and reacts to the buttons.
class ConsumablesPanel : public engine::Sprite {
public:
    static constexpr int ROWS = static_cast<int>(ItemKinds::CONSUMABLES.size());
    enum class Look { ENABLED, DISABLED, ACTIVE };
    // The width of the slot each row's picture sits in, in the panel's units: one column down the board.
    static constexpr double ICON_SLOT_WIDTH = 74;

    // `shownScale`: the output pixels one unit of the panel covers once it is placed; its plates are drawn at
    // that size. `width` and `height`: the screen's size in the panel's units (960 by 540 on the reference
    // screen; the panel is centred across a wider one, and on a screen taller than 16:9 its rows spread
    // out). `finger`: how many of its units a finger press spans, which each row's button must take a press
    // over without reaching its neighbours'.
    ConsumablesPanel(engine::AssetManager& assets, const ConsumableCatalogue& consumables, int credit,
                     double shownScale = 1, double width = 960, double height = 540, double finger = 0);
    ~ConsumablesPanel() override;

    // By the consumable's catalogue position.
    [[nodiscard]] engine::Button* activateButton(int index) const { return rows_.at(index).enabled; }
    [[nodiscard]] engine::Image* disabledImage(int index) const { return rows_.at(index).disabled; }
    [[nodiscard]] engine::Image* activeImage(int index) const { return rows_.at(index).active; }
    // The row's picture (two for the two-lives row).
    [[nodiscard]] const std::vector<engine::Image*>& icons(int index) const { return rows_.at(index).icons; }
    void setLook(int index, Look look);
    [[nodiscard]] Look look(int index) const;

    void setCredit(int credit);

    // Where the rows stand on a panel `height` units tall whose Start button is `startHeight` high: the
    // content's drop (the title and the rows move down together to the middle of the room left), the first
    // row's top, the step from one row to the next and a row's height, and the scale of the rows' layer. The
    // rows stand at least a finger apart, so that each button takes a whole press, and the last one's press
    // keeps clear of Start's; while they fit above Start the scale is 1, and a list too long for the room is
    // drawn smaller.
    struct RowLayout {
        double drop;
        double top;
        double step;
        double rowHeight;
        double scale;
    };
    [[nodiscard]] static RowLayout rowLayout(int count, double height, double startHeight, double finger);
    // Where the board stands across a screen `width` units wide, the panel's 960 centred on it, whose sound
    // button ends `soundRight` units from the screen's left edge: its left edge and its width.
    struct BoardSpan {
        double left;
        double width;
    };
    [[nodiscard]] static BoardSpan boardSpan(double width, double soundRight);
    [[nodiscard]] engine::TextField* creditValue() const { return creditValue_; }
    [[nodiscard]] engine::Button* startButton() const { return startButton_; }
    [[nodiscard]] engine::Button* backButton() const { return backButton_; }

private:
    struct Row {
        engine::Button* enabled = nullptr;
        engine::Image* disabled = nullptr;
        engine::Image* active = nullptr;
        engine::TextField* price = nullptr;
        std::vector<engine::Image*> icons;
        // The icon's picture, and the same in greys for a row out of reach (null where the art has none).
        engine::Texture* lit = nullptr;
        engine::Texture* locked = nullptr;
    };

    void buildRow(engine::AssetManager& assets, const ConsumableCatalogue& consumables, Consumable kind,
                  double y, double rowHeight);
    void addIcons(Row& row, int count, double y);
    void addPlate(engine::DisplayObjectContainer& parent, engine::Texture* texture, double x, double y);
    // A line (bold unless asked) whose letters stand on `baseline`, so that texts of different sizes in a row
    // line up.
    engine::TextField* addText(engine::DisplayObjectContainer& parent, double x, double baseline,
                               double width, double size, const std::string& text, bool bold = true);

    // One rounded frame picture serves every row; it and the board under the title and the rows are drawn
    // at the size they are shown.
    std::unique_ptr<engine::Texture> rowFrame_;
    std::unique_ptr<engine::Texture> boardFrame_;
    double shownScale_ = 1;
    // The board's left edge and the rows' left edge, in the panel's units.
    double boardLeft_ = 0;
    double rowLeft_ = 0;
    std::array<Row, ROWS> rows_{};
    engine::Sprite* rowsLayer_ = nullptr;
    engine::TextField* creditValue_ = nullptr;
    engine::Button* startButton_ = nullptr;
    engine::Button* backButton_ = nullptr;
};

} // namespace game
