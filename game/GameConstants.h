#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One pirate of the store: columns 4 (sbloccato) and 6 (nuovo) change at run time, the rest never do.
struct CharacterRow {
    int price;
    std::string stillTexture;
    std::string framePrefix;
    int fps;
    int sbloccato;
    int idPirata;
    int nuovo;
};

// One consumable power-up. attivato and dataAttivazione are the stored columns; what a run has bought is in
// the run's own state.
struct ConsumableRow {
    int idItem;
    int attivato;
    std::int64_t dataAttivazione;
    std::int64_t validityMs;
    int amount;
    int price;
};

// A dated promotion with its own item.
struct EventRow {
    int number;
    std::string firstDay; // "MM/DD/YYYY"
    std::string endDay;   // "MM/DD/YYYY", the first day no longer in the promotion
    int itemType;
    int bonusMode; // 1: a random bonus between minBonus and maxBonus; otherwise minBonus
    int minBonus;
    int maxBonus;
    std::string texture;
};

// The game's fixed numbers and the catalogues' built-in rows; what changes at run time is in GameContext.
struct GameConstants {
    static constexpr int ITEM_TYPE_1 = 1;
    static constexpr int ITEM_TYPE_2 = 2;
    static constexpr int ITEM_TYPE_3 = 3;
    static constexpr int ITEM_TYPE_4 = 4;
    static constexpr int ITEM_TYPE_5 = 5;
    static constexpr int ITEM_TYPE_COFFEE = 6;
    static constexpr int ITEM_TYPE_MUSHROOM = 7;
    static constexpr int ITEM_TYPE_DIAMOND = 12;
    static constexpr int ITEM_TYPE_EVENT = 13;

    static constexpr int OBSTACLE_TYPE_1 = 1;
    static constexpr int OBSTACLE_TYPE_2 = 2;
    static constexpr int OBSTACLE_TYPE_3 = 3;
    static constexpr int OBSTACLE_TYPE_4 = 4;

    static constexpr int PARTICLE_TYPE_1 = 1;
    static constexpr int PARTICLE_TYPE_2 = 2;

    static constexpr int HERO_LIVES = 3;
    static constexpr double HERO_MIN_SPEED = 650;
    static constexpr double HERO_MAX_SPEED = 1400;
    static constexpr double OBSTACLE_GAP = 1200;
    static constexpr double OBSTACLE_SPEED = 300;
    static constexpr int coffeePowerDuration = 5;
    static constexpr int mushroomPowerDuration = 4;
    static constexpr int coinPowerFactor = 1;
    static constexpr int DAYLY_BONUS_UNIT = 1000;
    static constexpr int rateMeLimit = 1000;
    // A control takes a press over at least a finger's width: 48 dp, taking a phone's short side as 360 dp.
    static constexpr double FINGER_DP = 48;
    static constexpr double SCREEN_SHORT_SIDE_DP = 360;
    static constexpr double SCREEN_REF_WIDTH = 960;
    static constexpr double SCREEN_REF_HEIGHT = 540;
    // The flight frames, the store's still pictures among them, draw their pirate this share of the frame's
    // width right of the frame's middle, so that at the run's left bound all of it stays on a wide screen
    // (tools/art/pirates.py). A picture that shows a frame on its own moves it left by as much, so that the
    // figure stands where the frame is placed.
    static constexpr double FIGURE_SHIFT = 9.0 / 120.0;

    static constexpr bool ANALYTICS_ACTIVE = true;
    static constexpr bool ADS_ACTIVE = true;
    static constexpr bool SAVE_SCORE_TO_SERVER = true;
    static constexpr bool SAVE_SCORE_TO_SERVER_TEST = false;
    static constexpr bool SAVE_REPORT_TO_SERVER = true;
    static constexpr bool SAVE_REPORT_TO_SERVER_TEST = false;
    static constexpr bool SAVE_SCORE_TO_LOCAL_DB = true;

    static const std::array<CharacterRow, 4> CHARACTERS_BUILT_IN;
    [[nodiscard]] static std::vector<EventRow> eventsBuiltIn();

    // 0 when no promotion of `events` is current at nowMs, else the 1-based row of the last current one. A
    // row is current strictly between local midnight of its first day and local midnight of its end day.
    [[nodiscard]] static int checkForEventAt(const std::vector<EventRow>& events, std::int64_t nowMs);
    // The bonus of an event item: minBonus + ceil((maxBonus - minBonus) * r) in random mode.
    [[nodiscard]] static int eventBonus(const EventRow& row, double r);
};

} // namespace game
