#pragma once

#include "game/GameConstants.h"
#include "game/Sounds.h"

#include <array>
#include <cstddef>
#include <optional>

namespace game {

// What an item is. The values are the item types the run draws and the numbers of their textures ("item6");
// the promotions' items follow EVENT (13, 14, ...), one per row of the events catalogue.
enum class ItemKind : int {
    FOOD_1 = 1,
    FOOD_2 = 2,
    FOOD_3 = 3,
    FOOD_4 = 4,
    FOOD_5 = 5,
    COFFEE = 6,
    MUSHROOM = 7,
    DIAMOND = 12,
    EVENT = 13,
};

// The power-ups bought on the consumables panel, by their row of the consumables catalogue.
enum class Consumable : int { VELOCITY = 0, ATTRACTOR = 1, COIN = 2, LIFE_1 = 3, LIFE_2 = 4 };

// What collecting an item does besides its coins.
enum class ItemEffect { NONE, COFFEE, MUSHROOM, DIAMOND, EVENT };

struct ItemKindRow {
    ItemKind kind;
    const char* texture;
    // Played when collected (an event item only while its promotion is current).
    const Sound Sounds::*sound;
    // Pays the coin value, which the coin power-up raises.
    bool coins;
    // Pulled towards the hero while a mushroom lasts.
    bool attracted;
    ItemEffect effect;
    // The power-up's seconds, and the consumable whose amount adds to them.
    int durationSeconds;
    std::optional<Consumable> extendedBy;
};

struct ConsumableKindRow {
    Consumable kind;
    // The catalogue's built-in row: id, validity, amount and price.
    ConsumableRow builtIn;
    // The panel's row.
    const char* icon;
    const char* label;
    const char* description;
    // The run's header icons while it is active and not; null for the power-ups the header does not show.
    const char* headerActive;
    const char* headerInactive;
    // What activating it reports (null: no report) and logs.
    const char* report;
    const char* analytics;
    // Its amount is added to the hero's lives.
    bool extraLives;
};

// The one table of item kinds and power-ups: the run, the consumables panel, the header and the autopilot
// read it.
struct ItemKinds {
    static constexpr std::array<ItemKindRow, 9> ITEMS = {{
        {ItemKind::FOOD_1, "item1", &Sounds::sndEat, true, true, ItemEffect::NONE, 0, std::nullopt},
        {ItemKind::FOOD_2, "item2", &Sounds::sndEat, true, true, ItemEffect::NONE, 0, std::nullopt},
        {ItemKind::FOOD_3, "item3", &Sounds::sndEat, true, true, ItemEffect::NONE, 0, std::nullopt},
        {ItemKind::FOOD_4, "item4", &Sounds::sndEat, true, true, ItemEffect::NONE, 0, std::nullopt},
        {ItemKind::FOOD_5, "item5", &Sounds::sndEat, true, true, ItemEffect::NONE, 0, std::nullopt},
        {ItemKind::COFFEE, "item6", &Sounds::sndCoffee, true, false, ItemEffect::COFFEE,
         GameConstants::coffeePowerDuration, Consumable::VELOCITY},
        {ItemKind::MUSHROOM, "item7", &Sounds::sndMushroom, true, false, ItemEffect::MUSHROOM,
         GameConstants::mushroomPowerDuration, Consumable::ATTRACTOR},
        {ItemKind::DIAMOND, "item12", &Sounds::sndDiamond, false, false, ItemEffect::DIAMOND, 0,
         std::nullopt},
        {ItemKind::EVENT, "item13", &Sounds::sndDiamond, false, false, ItemEffect::EVENT, 0, std::nullopt},
    }};

    // By catalogue row.
    static constexpr std::array<ConsumableKindRow, 5> CONSUMABLES = {{
        {Consumable::VELOCITY,
         {6, 0, 0, 604800000, 5, 750},
         "item6",
         "CREDIT TO BUY: ",
         "SPEED BONUS DURATION: 2X",
         "item6PowAct",
         "item6PowDeAct",
         nullptr,
         "User ActivateVelocityBtnClick",
         false},
        {Consumable::ATTRACTOR,
         {7, 0, 0, 604800000, 4, 500},
         "item7",
         "CREDIT TO BUY",
         "ACTRACTOR BONUS DURATION: 2X",
         "item7PowAct",
         "item7PowDeAct",
         "ActivateActractorBtnClick da InGame",
         "User ActivateActractorBtnClick da InGame",
         false},
        {Consumable::COIN,
         {8, 0, 0, 604800000, 2, 1000},
         "coinConsum",
         "CREDIT TO BUY",
         "COIN VALUE: 2X",
         "coinPowAct",
         "coinPowDeAct",
         "ActivateCoinBtnClick da InGame",
         "User ActivateCoinBtnClick da InGame",
         false},
        {Consumable::LIFE_1,
         {9, 0, 0, 604800000, 1, 1000},
         "heartConsum",
         "CREDIT TO BUY",
         "ADDITIONAL LIVES: 1",
         nullptr,
         nullptr,
         "ActivateLive1PlusBtnClick da InGame",
         "User ActivateLive1PlusBtnClick da InGame",
         true},
        {Consumable::LIFE_2,
         {10, 0, 0, 604800000, 2, 2500},
         "heartConsum",
         "CREDIT TO BUY",
         "ADDITIONAL LIVES: 2",
         nullptr,
         nullptr,
         "ActivateLive2PlusBtnClick da InGame",
         "User ActivateLive2PlusBtnClick da InGame",
         true},
    }};

    // The panel's rows, top to bottom, and the header's icons, left to right.
    static constexpr std::array<Consumable, 5> PANEL_ORDER = {Consumable::COIN, Consumable::LIFE_1,
                                                              Consumable::LIFE_2, Consumable::VELOCITY,
                                                              Consumable::ATTRACTOR};
    static constexpr std::array<Consumable, 3> HEADER_ORDER = {Consumable::VELOCITY, Consumable::ATTRACTOR,
                                                               Consumable::COIN};

    // The row of an item type; every type from EVENT on is a promotion's item. Null for a type of no kind.
    [[nodiscard]] static constexpr const ItemKindRow* find(int type) {
        for (const ItemKindRow& row : ITEMS) {
            if (static_cast<int>(row.kind) == type) {
                return &row;
            }
        }
        return type > static_cast<int>(ItemKind::EVENT) ? &ITEMS.back() : nullptr;
    }
    [[nodiscard]] static constexpr const ItemKindRow& of(ItemKind kind) {
        return *find(static_cast<int>(kind));
    }
    [[nodiscard]] static constexpr const ConsumableKindRow& of(Consumable kind) {
        return CONSUMABLES[static_cast<std::size_t>(kind)];
    }
    [[nodiscard]] static constexpr std::size_t row(Consumable kind) { return static_cast<std::size_t>(kind); }

    // The consumables catalogue as the game ships it.
    [[nodiscard]] static constexpr std::array<ConsumableRow, CONSUMABLES.size()> consumablesBuiltIn() {
        std::array<ConsumableRow, CONSUMABLES.size()> rows{};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i] = CONSUMABLES[i].builtIn;
        }
        return rows;
    }
};

// The consumables catalogue: one row per power-up of the table, in its order.
using ConsumableCatalogue = std::array<ConsumableRow, ItemKinds::CONSUMABLES.size()>;

} // namespace game
