#pragma once

#include "game/gameElements/ItemKinds.h"

#include <array>

namespace runtest {

// A power-up the game does not ship, made of nothing but rows: a shield that absorbs hits for 8 seconds in
// the slot after the shipped ones, lengthened by the first extra-life consumable, with a trail, header icons
// and an item of its own (type 10, away from the shipped power-ups' types), all wearing borrowed art.
inline constexpr int SHIELD_TYPE = 10;

inline constexpr std::array<game::TimedEffectRow, game::TIMED_EFFECTS.size() + 1> SHIELD_EFFECTS = [] {
    std::array<game::TimedEffectRow, game::TIMED_EFFECTS.size() + 1> rows{};
    for (std::size_t i = 0; i < game::TIMED_EFFECTS.size(); ++i) {
        rows[i] = game::TIMED_EFFECTS[i];
    }
    rows.back() = {game::TIMED_EFFECTS.size(),
                   8,
                   game::Consumable::LIFE_1,
                   "particles/ParticleCoffee.pex",
                   "coinPowAct",
                   "coinPowDeAct",
                   false,
                   false,
                   true,
                   7};
    return rows;
}();
inline constexpr const game::TimedEffectRow& SHIELD = SHIELD_EFFECTS.back();

inline constexpr std::array<game::ItemKindRow, game::ItemKinds::ITEMS.size() + 1> SHIELD_ITEMS = [] {
    std::array<game::ItemKindRow, game::ItemKinds::ITEMS.size() + 1> rows{};
    for (std::size_t i = 0; i < game::ItemKinds::ITEMS.size(); ++i) {
        rows[i] = game::ItemKinds::ITEMS[i];
    }
    rows.back() = {static_cast<game::ItemKind>(SHIELD_TYPE),
                   game::ItemKinds::of(game::ItemKind::COFFEE).texture,
                   &game::Sounds::sndCoffee,
                   true,
                   false,
                   &SHIELD,
                   false,
                   false,
                   0};
    return rows;
}();

// The shipped tables with the shield.
inline game::ItemTable shieldTable() {
    return game::ItemTable{SHIELD_ITEMS, SHIELD_EFFECTS};
}

} // namespace runtest
