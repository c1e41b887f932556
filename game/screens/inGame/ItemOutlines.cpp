#include "game/screens/inGame/ItemOutlines.h"

#include "engine/Matrix.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "game/Assets.h"
#include "game/GameContext.h"
#include "game/gameElements/Item.h"

#include <cmath>
#include <string>

namespace game {

namespace {

// Items keep their own size while the rest of the run grows with the screen; their outlines grow a little
// with it, so that on a large screen they still read at a glance without reaching into their neighbours.
constexpr double OUTLINE_FIXED = 0.86;
constexpr double OUTLINE_GROWTH = 0.16;

} // namespace

ItemOutlines::ItemOutlines(GameContext& context, const std::vector<Item*>& items, double width, double height)
    : items_(items), stageWidth_(width), stageHeight_(height) {
    setTouchable(false);
    if (context.renderer == nullptr) {
        return;
    }
    const double scale = OUTLINE_FIXED + OUTLINE_GROWTH * context.screen.scale.interfaceScale;
    for (int type = 1; type <= MAX_TYPE; ++type) {
        const std::string name = "itemOutline" + std::to_string(type);
        if (context.media.assets.has(name)) {
            engine::Texture* texture = context.media.assets.getScaled(name, scale, scale);
            // A headless launch decodes a picture when it is first drawn; an item kind seen first in the
            // middle of a run must not decode its outline (and allocate) then.
            (void)texture->sdlTexture();
            outlines_[static_cast<std::size_t>(type)] = texture;
        }
    }
}

const engine::Texture* ItemOutlines::outline(int type) const {
    return type >= 1 && type <= MAX_TYPE ? outlines_[static_cast<std::size_t>(type)] : nullptr;
}

void ItemOutlines::render(engine::Renderer& renderer, double parentAlpha) {
    const double alpha = parentAlpha * this->alpha();
    for (const Item* item : items_) {
        const engine::Texture* texture = outline(item->foodItemType());
        if (texture == nullptr || !item->visible()) {
            continue;
        }
        const double w = texture->width();
        const double h = texture->height();
        // Whole pixels, as an item's picture stands: the outline keeps to it as the item flies.
        engine::Matrix at;
        at.tx = std::round(item->x() - w / 2);
        at.ty = std::round(item->y() - h / 2);
        if (at.tx >= stageWidth_ || at.ty >= stageHeight_ || at.tx + w <= 0 || at.ty + h <= 0) {
            continue;
        }
        renderer.pushState(at, engine::BlendMode::AUTO);
        renderer.drawTexture(*texture, w, h, 0xFFFFFF, alpha);
        renderer.popState();
    }
}

} // namespace game
