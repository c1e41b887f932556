#pragma once

#include "game/objectPools/PoolItem.h"

#include <cstddef>
#include <vector>

namespace engine {
class Texture;
} // namespace engine

namespace game {

class Item;
class ItemOutlines;
class RunScreen;
struct ItemKindRow;
struct RunState;
class GameContext;

// The item steps of a run: choosing the pattern, laying its items out beyond the right edge, and moving and
// collecting the items in play.
class FoodItemSteps {
public:
    // Where the patterns stand; a prepared run starts from these values.
    struct Pattern {
        int pattern = 1;
        double patternChange = 100;
        double patternGap = 30;
        double patternGapCount = 0;
        int patternPosY = 100;
        int patternStep = 20;
        int patternDirection = 1;
        double patternLength = 50;
        bool patternOnce = true;
        double patternPosYstart = 0;
    };

    // Builds the item pool, whose first items join the screen's play at once.
    explicit FoodItemSteps(RunScreen& screen);

    void resetPattern();
    void setFoodItemsPattern();
    void createFoodItemsPattern();
    void reuseAndConfigureFoodItem();
    void animateFoodItems();
    void disposeItemTemporarily(std::size_t index, Item* item);
    // Every item in play back to the pool.
    void disposeAll();

    // Checks an item out and puts it in play just beyond the right edge at the given height; null when the
    // pool is dry.
    Item* placeItem(int type, double y);

    [[nodiscard]] Pattern& pattern() { return pattern_; }
    [[nodiscard]] const std::vector<Item*>& itemsToAnimate() const { return itemsToAnimate_; }
    // Every item the pool has made, in the order it made them: their order on the screen.
    [[nodiscard]] const std::vector<Item*>& made() const { return made_; }
    [[nodiscard]] PoolItem& itemsPool() { return itemsPool_; }
    [[nodiscard]] const ItemOutlines& outlines() const { return *outlines_; }

private:
    [[nodiscard]] int randomRow() const;
    void putInPlay(Item* item, int type, double y);
    void placeFood(double y);
    void collect(Item& item);
    void collectKind(const ItemKindRow& kind, int type);
    [[nodiscard]] int powerUpType(int n) const;

    RunScreen& screen_;
    RunState& run_;
    GameContext& context_;
    Pattern pattern_;
    // The table's item types that give a power-up, counted when a run is prepared.
    int powerUpTypeCount_ = 0;
    std::vector<Item*> itemsToAnimate_;
    std::vector<Item*> made_;
    // Under every item: it joins the play before the pool makes the first.
    ItemOutlines* outlines_;
    PoolItem itemsPool_;
};

} // namespace game
