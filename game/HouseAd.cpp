#include "game/HouseAd.h"

#include "engine/AssetManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/ui/TouchAreas.h"
#include "game/GameConstants.h"
#include "game/ui/RoundedPlate.h"

#include <algorithm>

namespace game {

namespace {

// The card in reference pixels (the 960x540 design), scaled to fit the screen.
constexpr double CARD_WIDTH = 640;
constexpr double CARD_HEIGHT = 322;
constexpr double WINDOW_TOP = 86;
constexpr double CREW_TOP = 92;
constexpr double CREW_GAP = 18;
// The close button's distance from the card's top and right edges.
constexpr double CLOSE_INSET = 10;

std::unique_ptr<engine::TextField> line(double width, double height, const std::string& text, double size,
                                        std::uint32_t colour, bool bold) {
    auto field = std::make_unique<engine::TextField>(width, height, text, "Verdana", size, colour, bold);
    field->setHAlign(engine::HAlign::CENTER);
    field->setTouchable(false);
    return field;
}

} // namespace

platform::HouseAdCard HouseAd::card() {
    platform::HouseAdCard card;
    card.title = "More sky, more pirates!";
    card.line = "Tollerby makes games for the whole crew.";
    card.hint = "Tap anywhere to close";
    card.background = 0x0B1022;
    card.backgroundAlpha = 0.93;
    card.titleColour = 0xFFCC33;
    card.lineColour = 0xFFFFFF;
    card.hintColour = 0xFFF3D6;
    return card;
}

std::unique_ptr<engine::DisplayObject> HouseAd::build(const platform::HouseAdCard& card, double width,
                                                      double height, engine::AssetManager* assets,
                                                      double density) {
    const double k =
        std::min(width / GameConstants::SCREEN_REF_WIDTH, height / GameConstants::SCREEN_REF_HEIGHT);
    auto sprite = std::make_unique<engine::Sprite>();
    // A pixel past every edge, so that a window scaling the screen by a fraction leaves no undimmed column.
    auto* dim = sprite->addChild(std::make_unique<engine::Quad>(width + 2, height + 2, card.background));
    dim->setPosition(-1, -1);
    dim->setAlpha(card.backgroundAlpha);

    const double cardWidth = CARD_WIDTH * k;
    const double cardHeight = CARD_HEIGHT * k;
    const double left = (width - cardWidth) / 2;
    const double top = (height - cardHeight) / 2;
    if (assets != nullptr) {
        // Solid: the panel under the ad must not show through the card.
        auto* plate = sprite->addChild(
            std::make_unique<Plate>(assets->renderer(), cardWidth, cardHeight, density, k, 1.0));
        plate->setName("houseAdCard");
        plate->setPosition(left, top);
    }

    auto title = line(cardWidth, 56 * k, card.title, 34 * k, card.titleColour, true);
    title->setPosition(left, top + 26 * k);
    sprite->addChild(std::move(title));

    if (assets != nullptr) {
        // A window on the sky under the crew.
        if (engine::Texture* window = assets->getTexture("adWindow")) {
            auto* image = sprite->addChild(std::make_unique<engine::Image>(window));
            image->setScale(k);
            image->setPosition(left + (cardWidth - image->width()) / 2, top + WINDOW_TOP * k);
        }
        // The whole crew of the store, side by side, each a little larger than in play, flying across it.
        double crewWidth = 0;
        std::vector<engine::Texture*> crew;
        for (const CharacterRow& pirate : GameConstants::CHARACTERS_BUILT_IN) {
            if (engine::Texture* texture = assets->getTexture(pirate.stillTexture)) {
                crew.push_back(texture);
            }
        }
        const double zoom = 1.05 * k;
        for (engine::Texture* texture : crew) {
            crewWidth += texture->width() * zoom;
        }
        crewWidth += CREW_GAP * k * static_cast<double>(crew.empty() ? 0 : crew.size() - 1);
        // Each pirate stands right of its frame's middle; the row is moved left by as much to centre the
        // crew.
        const double figureShift =
            crew.empty() ? 0 : crew.front()->width() * zoom * GameConstants::FIGURE_SHIFT;
        double x = left + (cardWidth - crewWidth) / 2 - figureShift;
        for (engine::Texture* texture : crew) {
            auto* pirate = sprite->addChild(std::make_unique<engine::Image>(texture));
            pirate->setScale(zoom);
            pirate->setPosition(x, top + CREW_TOP * k);
            x += pirate->width() + CREW_GAP * k;
        }
    }

    // The pitch and the hint are as large as the card's width allows on a phone's small screen.
    auto pitch = line(cardWidth, 34 * k, card.line, 23 * k, card.lineColour, false);
    pitch->setPosition(left, top + 226 * k);
    sprite->addChild(std::move(pitch));
    auto hint = line(cardWidth, 26 * k, card.hint, 20 * k, card.hintColour, false);
    hint->setPosition(left, top + cardHeight - 42 * k);
    sprite->addChild(std::move(hint));

    if (assets != nullptr) {
        if (engine::Texture* close = assets->getTexture("adCloseButton")) {
            auto* button = sprite->addChild(std::make_unique<engine::Button>(close));
            button->setName("adCloseButton");
            button->setScale(k);
            // In the card's top right corner, as a phone's ad shows its close control. The card takes any
            // tap, so the button only shows where; it takes a finger's press like every other control.
            button->setPosition(left + cardWidth - button->width() - CLOSE_INSET * k, top + CLOSE_INSET * k);
            engine::TouchAreaFitter fitter;
            fitter.fit({button},
                       std::min(width, height) * GameConstants::FINGER_DP /
                           GameConstants::SCREEN_SHORT_SIDE_DP,
                       {0.0, 0.0, width, height});
        }
    }
    return sprite;
}

} // namespace game
