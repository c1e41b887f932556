/*
 * Sets up the state of one launch and the factors its pictures and interfaces are drawn at. The
 * context builds its parts from the services, renderer and data files it is given, then answers
 * questions that need both its own state and a service, such as the clock or the random source.
 */
#include "game/GameContext.h"

#include "engine/DisplayObject.h"
#include "game/ui/InterfaceScale.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Services.h"

namespace game {

Scale Scale::forScreen(int fullScreenWidth, int fullScreenHeight) {
    Scale scale{fullScreenWidth / GameConstants::SCREEN_REF_WIDTH,
                fullScreenHeight / GameConstants::SCREEN_REF_HEIGHT};
    // Both axes take the larger factor, so pictures keep their proportions and the design covers
    // the screen. At 1440x1080 the factors are 1.5 and 2; both become 2, and the 960-wide design
    // spans 1920 pixels, past the screen's width.
    if (scale.SCALE_X > scale.SCALE_Y) {
        scale.SCALE_Y = scale.SCALE_X;
    } else {
        scale.SCALE_X = scale.SCALE_Y;
    }
    scale.interfaceScale = InterfaceScale::of(fullScreenWidth, fullScreenHeight);
    return scale;
}

void Scale::applyTo(engine::DisplayObject& object) const {
    object.setScaleX(SCALE_X);
    object.setScaleY(SCALE_Y);
}

void Scale::applyInterfaceTo(engine::DisplayObject& object) const {
    object.setScale(interfaceScale);
}

// Members are built in the order the struct declares them, so dataFiles must stay declared first:
// the others are built from it, the parameter having been moved from.
Media::Media(platform::Services& services, engine::Renderer* renderer, DataFiles files)
    : dataFiles(std::move(files)), assets(renderer, dataFiles), preloaderAssets(renderer, dataFiles),
      sounds(services, dataFiles) {}

StoredRuns::StoredRuns(platform::Services& services) : scores(services) {}

GameContext::GameContext(platform::Services& services, engine::Renderer* renderer, DataFiles dataFiles)
    : services(services), renderer(renderer), media(services, renderer, std::move(dataFiles)),
      records(services) {}

int GameContext::checkForEvent() const {
    // Checks this launch's own rows, which may differ from the built-in ones.
    return GameConstants::checkForEventAt(catalogues.EVENTS, services.clock->nowMs());
}

double GameContext::random() const {
    return services.random->next();
}

} // namespace game
