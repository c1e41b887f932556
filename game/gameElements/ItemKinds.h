#pragma once

#include "game/GameConstants.h"
#include "game/Sounds.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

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

// A power-up that lasts: while its seconds run, the run applies what its row says. Its seconds are the
// run's slot `slot` (RunState::timed), counted down in every flying tick.
struct TimedEffectRow {
    std::size_t slot;
    // The seconds an item of it gives, and the consumable whose amount adds to them.
    int durationSeconds;
    std::optional<Consumable> extendedBy;
    // The emitter description of the trail behind the hero while it lasts, under the data directory; null
    // for none. Trails exist only on hardware rendering.
    const char* trail;
    // The header's icons of its consumable, active and not; null when the header shows no spot for it.
    const char* headerActive;
    const char* headerInactive;
    // The run eases towards HERO_MAX_SPEED.
    bool boostsSpeed;
    // Items whose kind says so are pulled towards the hero.
    bool attractsItems;
    // A hit costs no life, slows the run less and does not throw the hero about.
    bool absorbsHits;
    // How much the autopilot wants an item of it.
    double worth;
};

struct ItemKindRow {
    ItemKind kind;
    const char* texture;
    // Played when collected (an event item only while its promotion is current).
    const Sound Sounds::*sound;
    // Pays the coin value, which the coin power-up raises.
    bool coins;
    // Pulled towards the hero while an attracting power-up lasts.
    bool attracted;
    // The power-up it gives; null for none.
    const TimedEffectRow* timed;
    // Counts towards the day's diamonds.
    bool diamond;
    // A promotion's item: pays the current promotion's bonus.
    bool promotion;
    // How much the autopilot wants it; a power-up's item is worth its effect's worth instead.
    double worth;

    [[nodiscard]] constexpr double chaseWorth() const { return timed != nullptr ? timed->worth : worth; }
};

// The power-ups that last, by slot.
inline constexpr std::array<TimedEffectRow, 2> TIMED_EFFECTS = {{
    {0, GameConstants::coffeePowerDuration, Consumable::VELOCITY, "particles/ParticleCoffee.pex",
     "item6PowAct", "item6PowDeAct", true, false, true, 6},
    {1, GameConstants::mushroomPowerDuration, Consumable::ATTRACTOR, "particles/ParticleMushroom.pex",
     "item7PowAct", "item7PowDeAct", false, true, false, 5},
}};

// The shipped ones by name, for the tour and the tests.
inline constexpr const TimedEffectRow& SPEED = TIMED_EFFECTS[0];
inline constexpr const TimedEffectRow& ATTRACTION = TIMED_EFFECTS[1];

// Room in a run for this many timed effects.
inline constexpr std::size_t TIMED_SLOTS = 4;
static_assert(TIMED_EFFECTS.size() <= TIMED_SLOTS);

struct ConsumableKindRow {
    Consumable kind;
    // The catalogue's built-in row: id, validity, amount and price.
    ConsumableRow builtIn;
    // The panel's row.
    const char* icon;
    const char* label;
    const char* description;
    // The run's header icons while it is active and not, for a consumable that extends no timed effect (those
    // show their effect's); null for none.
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
        {ItemKind::FOOD_1, "item1", &Sounds::sndEat, true, true, nullptr, false, false, 1},
        {ItemKind::FOOD_2, "item2", &Sounds::sndEat, true, true, nullptr, false, false, 1},
        {ItemKind::FOOD_3, "item3", &Sounds::sndEat, true, true, nullptr, false, false, 1},
        {ItemKind::FOOD_4, "item4", &Sounds::sndEat, true, true, nullptr, false, false, 1},
        {ItemKind::FOOD_5, "item5", &Sounds::sndEat, true, true, nullptr, false, false, 1},
        {ItemKind::COFFEE, "item6", &Sounds::sndCoffee, true, false, &TIMED_EFFECTS[0], false, false, 0},
        {ItemKind::MUSHROOM, "item7", &Sounds::sndMushroom, true, false, &TIMED_EFFECTS[1], false, false, 0},
        {ItemKind::DIAMOND, "item12", &Sounds::sndDiamond, false, false, nullptr, true, false, 8},
        {ItemKind::EVENT, "item13", &Sounds::sndDiamond, false, false, nullptr, false, true, 4},
    }};

    // By catalogue row.
    static constexpr std::array<ConsumableKindRow, 5> CONSUMABLES = {{
        {Consumable::VELOCITY,
         {6, 0, 0, 604800000, 5, 750},
         "item6",
         "CREDIT TO BUY: ",
         "SPEED BONUS DURATION: 2X",
         nullptr,
         nullptr,
         nullptr,
         "User ActivateVelocityBtnClick",
         false},
        {Consumable::ATTRACTOR,
         {7, 0, 0, 604800000, 4, 500},
         "item7",
         "CREDIT TO BUY",
         "ACTRACTOR BONUS DURATION: 2X",
         nullptr,
         nullptr,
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

    // The panel's rows, top to bottom.
    static constexpr std::array<Consumable, 5> PANEL_ORDER = {Consumable::COIN, Consumable::LIFE_1,
                                                              Consumable::LIFE_2, Consumable::VELOCITY,
                                                              Consumable::ATTRACTOR};

    // The row of an item type in `items`; every type beyond a promotion's row is a later promotion's item.
    // Null for a type of no kind.
    [[nodiscard]] static constexpr const ItemKindRow* find(std::span<const ItemKindRow> items, int type) {
        const ItemKindRow* promotion = nullptr;
        for (const ItemKindRow& row : items) {
            if (static_cast<int>(row.kind) == type) {
                return &row;
            }
            if (row.promotion) {
                promotion = &row;
            }
        }
        return promotion != nullptr && type > static_cast<int>(promotion->kind) ? promotion : nullptr;
    }
    [[nodiscard]] static constexpr const ItemKindRow* find(int type) { return find(ITEMS, type); }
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

// The tables a run plays by. The game ships ItemKinds' rows; a test may give the run screen tables of its
// own (a power-up the game does not ship) before the screen is built.
struct ItemTable {
    std::span<const ItemKindRow> items = ItemKinds::ITEMS;
    std::span<const TimedEffectRow> effects = TIMED_EFFECTS;

    [[nodiscard]] constexpr const ItemKindRow* find(int type) const { return ItemKinds::find(items, type); }
};

// One spot of the run's header: the consumable that lights it and its two icons.
struct HeaderSpot {
    Consumable consumable;
    const char* active;
    const char* inactive;
};

inline constexpr std::size_t HEADER_SPOTS_MAX = TIMED_SLOTS + ItemKinds::CONSUMABLES.size();

// The header's spots, left to right: the timed effects that have icons, then the other consumables that do.
// Fills `out` and returns how many; `out` has room for every effect and consumable.
[[nodiscard]] constexpr std::size_t headerSpots(const ItemTable& table,
                                                std::span<HeaderSpot, HEADER_SPOTS_MAX> out) {
    std::size_t count = 0;
    for (const TimedEffectRow& effect : table.effects) {
        if (effect.headerActive != nullptr && effect.extendedBy) {
            out[count++] = {*effect.extendedBy, effect.headerActive, effect.headerInactive};
        }
    }
    for (const ConsumableKindRow& consumable : ItemKinds::CONSUMABLES) {
        if (consumable.headerActive != nullptr) {
            out[count++] = {consumable.kind, consumable.headerActive, consumable.headerInactive};
        }
    }
    return count;
}

} // namespace game
