#pragma once

#include "engine/Sprite.h"

#include <array>
#include <string>

namespace engine {
class AssetManager;
class Event;
class Image;
class TextField;
} // namespace engine

namespace game {

class GameContext;

// The heads-up display along the top right of a run: distance, coins, the day's diamonds and the lives, from
// the right edge leftwards.
class HUD : public engine::Sprite {
public:
    static constexpr int HEARTS = 5;
    static constexpr int DIAMONDS = 10;

    HUD(engine::AssetManager& assets, const GameContext& context);
    ~HUD() override;

    [[nodiscard]] int lives() const { return lives_; }
    void setLives(int lives);
    [[nodiscard]] int distance() const { return distance_; }
    void setDistance(int distance);
    [[nodiscard]] int foodScore() const { return foodScore_; }
    void setFoodScore(int score);
    [[nodiscard]] int diamondScore() const { return diamondScore_; }
    // Stores the value only while the day has fewer than ten diamonds; lights as many icons as the value.
    void setDiamondScore(int score);

    [[nodiscard]] engine::TextField* distanceValue() const { return distanceValue_; }
    [[nodiscard]] engine::TextField* coinsValue() const { return coinsValue_; }
    [[nodiscard]] engine::TextField* diamondsLabel() const { return diamondsLabel_; }
    // The bottom of its plates, in its own space (which is the run screen's); 0 before it is on the stage.
    [[nodiscard]] double plateBottom() const { return plateBottom_; }
    // The left edge of what it draws, in `space`: the plate under its hearts. Measured once the HUD is on
    // the stage.
    [[nodiscard]] double leftEdge(const engine::DisplayObject* space) const;
    // Place i counts from 0: heart i + 1 from the right, diamond i + 1 of the row.
    [[nodiscard]] bool heartFull(int place) const;
    [[nodiscard]] bool diamondLit(int place) const;

private:
    void onAddedToStage(engine::Event& event);
    // A label (gold) or, at the values' size, a value (white).
    engine::TextField* addText(double x, double y, double width, double height, double size,
                               const std::string& text);
    void showNumber(engine::TextField* field, int value);
    void redrawHearts();
    void redrawDiamonds(int lit);
    // A plate under the groups between `left` and `right`, from the top edge down to `bottom`.
    void addPlate(double left, double right, double bottom);

    engine::AssetManager& assets_;
    const GameContext& context_;
    int lives_ = 0;
    int distance_ = 0;
    int foodScore_ = 0;
    int diamondScore_ = 0;
    engine::TextField* distanceValue_ = nullptr;
    engine::TextField* coinsValue_ = nullptr;
    engine::TextField* diamondsLabel_ = nullptr;
    std::array<engine::Image*, HEARTS> heartsFull_{};
    std::array<engine::Image*, HEARTS> heartsEmpty_{};
    std::array<engine::Image*, DIAMONDS> diamondsLit_{};
    std::array<engine::Image*, DIAMONDS> diamondsDim_{};
    std::array<engine::Image*, 2> plates_{};
    std::size_t plateCount_ = 0;
    double plateBottom_ = 0;
    // Reused for the numbers, which stay short enough never to leave the string's own buffer.
    std::string number_;
};

} // namespace game
