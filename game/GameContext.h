#pragma once

#include "game/Assets.h"
#include "game/DataFiles.h"
#include "game/GameConstants.h"
#include "game/Sounds.h"
#include "game/gameElements/ItemKinds.h"
#include "game/score/PendingSettlements.h"
#include "game/score/ScorePosts.h"
#include "game/score/ScoreStore.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class DisplayObject;
class Renderer;
} // namespace engine

namespace platform {
struct Services;
}

namespace game {

// The pair of factors the play's pictures are drawn at: both the larger of width / 960 and height / 540.
// Interfaces (menu and its modes, panels, HUD, pause and sound buttons) take `interfaceScale`, the smaller
// of the two, which fits the 960x540 design inside the screen (see InterfaceScale); on 16:9 screens the
// three agree.
struct Scale {
    double SCALE_X = 1;
    double SCALE_Y = 1;
    double interfaceScale = 1;

    [[nodiscard]] static Scale forScreen(int fullScreenWidth, int fullScreenHeight);
    void applyTo(engine::DisplayObject& object) const;
    void applyInterfaceTo(engine::DisplayObject& object) const;
};

// The pictures, sounds and data files of the launch. Its art set may change once in a launch, when a sharper
// one arrives (ArtSet::swapIn).
struct Media {
    Media(platform::Services& services, engine::Renderer* renderer, DataFiles files);
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    DataFiles dataFiles;
    // The separate images, kept for the launch.
    Assets assets;
    PreloaderAssets preloaderAssets;
    Sounds sounds;
};

// Who and where this launch is: the endpoints (from the settings at start-up), the session and version, the
// ad unit, and the installation id.
struct LaunchIdentity {
    std::string URL_WORK;
    std::string URL_TEST;
    std::string URL_REPORT_WORK;
    std::string URL_REPORT_TEST;

    std::string sessionID;
    std::string versionNumber;
    std::string adUnitId;
    // Read once from the storage directory, then kept for the launch.
    std::optional<std::string> installationId;
    // New installation ids made in this launch.
    std::uint64_t guidCounter = 0;
};

// The device screen the game was started with, and the factors it is drawn at.
struct DeviceScreen {
    int fullScreenWidth = 0;
    int fullScreenHeight = 0;
    Scale scale;
    // Tests pin the run screen's choice of particle trails; unset, the renderer decides.
    std::optional<bool> hardwareRenderingOverride;
};

// The catalogues, with the states the database stores loaded over their built-in rows, and the player's pick.
struct Catalogues {
    std::array<CharacterRow, 4> CHARACTERS = GameConstants::CHARACTERS_BUILT_IN;
    ConsumableCatalogue CONSUMABLES = ItemKinds::consumablesBuiltIn();
    std::vector<EventRow> EVENTS = GameConstants::eventsBuiltIn();
    // The items and power-ups the run screen plays by, read when it is built: the shipped tables, or a
    // test's.
    ItemTable itemTable;

    int characterNumberSelected = 0;
};

// The daily mission: today's diamonds, and whether the tenth of them came during this launch.
struct DailyMission {
    int TODAY_DIAMOND_NUMBER = 0;
    bool FIRST_TODAY_MISSION = false;
    bool FIRST_TODAY_MISSION_1 = false;
};

// Ad pacing, and the player's choice to leave (after which no ad shows and the last report quits the game).
struct Pacing {
    bool firstTimeAd = true;
    bool adPause = false;
    bool exitGame = false;
};

// Where finished runs go.
struct StoredRuns {
    explicit StoredRuns(platform::Services& services);

    // Finished runs the database could not take yet, loaded at start-up.
    PendingSettlements pendingSettlements;
    // The launch's one database connection; every read and write of the game goes through it.
    ScoreStore scores;
    // The score posts, sent one after another.
    ScorePosts scorePosts;
};

// Everything about one launch of the game that changes while it runs, in the few things it is: the runtime's
// services and renderer, the media, the launch's identity, the device screen, the catalogues, the daily
// mission, ad pacing, and the run records. The session makes one per launch and hands it to the game, whose
// objects keep a reference to it; nothing of this lives in a global, so a new launch (or a test) starts from
// a fresh context.
class GameContext {
public:
    explicit GameContext(platform::Services& services, engine::Renderer* renderer = nullptr,
                         DataFiles dataFiles = {});
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    platform::Services& services;
    engine::Renderer* renderer;

    Media media;
    LaunchIdentity launch;
    DeviceScreen screen;
    Catalogues catalogues;
    DailyMission mission;
    Pacing pacing;
    StoredRuns records;

    // 0 when no promotion is current now (the platform clock), else the 1-based row of the last current one.
    [[nodiscard]] int checkForEvent() const;
    // A fresh uniform draw in [0, 1) from the platform's seeded source.
    [[nodiscard]] double random() const;
};

} // namespace game
