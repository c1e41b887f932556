#include "game/screens/inGame/FallEffects.h"

#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/TweenProperty.h"
#include "game/Assets.h"
#include "game/GameContext.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {

namespace {

constexpr std::uint32_t VEIL_COLOUR = 0x1D2640; // the outline navy
// The sky darkens to this over the fall's first moments; the fall lasts about a second.
constexpr double VEIL_MAX = 0.45;
constexpr double VEIL_SECONDS = 0.5;
constexpr double FLASH_ALPHA = 0.55;
constexpr double FLASH_SECONDS = 0.22;
// A puff is left behind this often, and lives this long, growing from a small one and fading out.
constexpr double PUFF_EVERY = 0.035;
constexpr double PUFF_LIFE = 0.55;
constexpr double PUFF_START = 0.75;
constexpr double PUFF_GROWTH = 1.0;
constexpr double PUFF_ALPHA = 0.92;
// Each puff rises a little as it spreads, in reference pixels per second.
constexpr double PUFF_RISE = 40;
// Where each puff is left about the hero's centre, in reference pixels: a fixed round, so that the trail
// wavers without drawing from the game's random numbers.
constexpr std::array<std::array<double, 2>, 6> PUFF_OFFSETS{
    {{-10, -6}, {8, 4}, {-4, 10}, {12, -8}, {-14, 2}, {4, -12}}};

} // namespace

FallEffects::FallEffects(engine::DisplayObjectContainer& screen, GameContext& context, double W, double H) {
    // A pixel past every edge, as the other veils, so that a window scaling by a fraction shows no seam.
    auto veil = std::make_unique<engine::Quad>(W + 2, H + 2, VEIL_COLOUR);
    veil->setPosition(-1, -1);
    veil->setTouchable(false);
    veil_ = screen.addChild(std::move(veil));
    auto flash = std::make_unique<engine::Quad>(W + 2, H + 2, 0xFFFFFF);
    flash->setPosition(-1, -1);
    flash->setTouchable(false);
    flash_ = screen.addChild(std::move(flash));

    if (context.renderer != nullptr && context.media.assets.has("fallSmoke")) {
        const double scale = context.screen.scale.interfaceScale;
        engine::Texture* smoke = context.media.assets.getScaled("fallSmoke", scale, scale);
        for (Puff& puff : puffs_) {
            auto image = std::make_unique<engine::Image>(smoke);
            image->setTouchable(false);
            puff.image = screen.addChild(std::move(image));
        }
        puffWidth_ = puffs_[0].image->localWidth();
        puffHeight_ = puffs_[0].image->localHeight();
    }
    reset();
}

void FallEffects::reset() {
    veil_->setAlpha(0);
    veil_->setVisible(false);
    flash_->setAlpha(0);
    flash_->setVisible(false);
    for (Puff& puff : puffs_) {
        if (puff.image != nullptr) {
            puff.image->setVisible(false);
            puff.image->setAlpha(1);
        }
    }
    time_ = 0;
    sinceLastPuff_ = PUFF_EVERY;
    nextPuff_ = 0;
    made_ = 0;
}

void FallEffects::start() {
    reset();
    veil_->setVisible(true);
    flash_->setVisible(true);
    flash_->setAlpha(FLASH_ALPHA);
}

void FallEffects::step(double elapsed, double heroX, double heroY) {
    time_ += elapsed;
    veil_->setAlpha(VEIL_MAX * std::min(1.0, time_ / VEIL_SECONDS));
    const double flash = FLASH_ALPHA * std::max(0.0, 1 - time_ / FLASH_SECONDS);
    flash_->setAlpha(flash);
    flash_->setVisible(flash > 0);

    if (puffWidth_ <= 0) {
        return;
    }
    sinceLastPuff_ += elapsed;
    if (sinceLastPuff_ >= PUFF_EVERY) {
        sinceLastPuff_ = 0;
        Puff& puff = puffs_[static_cast<std::size_t>(nextPuff_)];
        nextPuff_ = (nextPuff_ + 1) % PUFFS;
        const auto& offset = PUFF_OFFSETS[static_cast<std::size_t>(made_++) % PUFF_OFFSETS.size()];
        const double unit = puffWidth_ / 64;
        puff.age = 0;
        puff.x = heroX + offset[0] * unit;
        puff.y = heroY + offset[1] * unit;
        puff.image->setVisible(true);
    }
    for (Puff& puff : puffs_) {
        if (puff.image == nullptr || !puff.image->visible()) {
            continue;
        }
        puff.age += elapsed;
        if (puff.age >= PUFF_LIFE) {
            puff.image->setVisible(false);
            continue;
        }
        const double life = puff.age / PUFF_LIFE;
        const double scale = PUFF_START + PUFF_GROWTH * life;
        puff.y -= PUFF_RISE * (puffWidth_ / 64) * elapsed;
        puff.image->setScaleX(scale);
        puff.image->setScaleY(scale);
        puff.image->setAlpha(PUFF_ALPHA * (1 - life * life));
        puff.image->setPosition(std::round(puff.x - puffWidth_ * scale / 2),
                                std::round(puff.y - puffHeight_ * scale / 2));
    }
}

void FallEffects::fadeOut(engine::Juggler& juggler, double seconds) {
    flash_->setVisible(false);
    juggler.tween(veil_, seconds, {{engine::TweenProperty::ALPHA, 0.0}});
    for (Puff& puff : puffs_) {
        if (puff.image != nullptr && puff.image->visible()) {
            juggler.tween(puff.image, seconds / 2, {{engine::TweenProperty::ALPHA, 0.0}});
        }
    }
}

int FallEffects::puffsShown() const {
    int shown = 0;
    for (const Puff& puff : puffs_) {
        shown += puff.image != nullptr && puff.image->visible() ? 1 : 0;
    }
    return shown;
}

} // namespace game
