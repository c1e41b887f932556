/*
 * Walks the display tree depth first and writes a line for each object it recognises, so the lines
 * keep the order of the tree. Each object is tested against one type after another, and the first
 * branch that returns settles its whole subtree; the walk goes down only through containers that
 * no such branch has claimed. The stage and then the overlay pass through one Reporter, so both
 * end up in one file and follow the same rules.
 */
#include "tools/tour/LayoutReport.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "game/gameElements/BgLayer.h"
#include "game/gameElements/GameBackground.h"
#include "game/gameElements/Hero.h"
#include "game/gameElements/Item.h"
#include "game/gameElements/Obstacle.h"
#include "game/gameElements/Particle.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace tour {

namespace {

class Reporter {
public:
    Reporter(const engine::Stage& stage, std::ofstream& out) : stage_(stage), out_(out) {}

    void walk(const engine::DisplayObject& object) {
        // Returning here drops the descendants too, whatever their own visibility and alpha.
        if (!object.visible() || object.alpha() <= 0.0) {
            return;
        }
        if (dynamic_cast<const game::Hero*>(&object) != nullptr ||
            dynamic_cast<const game::Item*>(&object) != nullptr ||
            dynamic_cast<const game::Obstacle*>(&object) != nullptr ||
            dynamic_cast<const game::Particle*>(&object) != nullptr ||
            dynamic_cast<const engine::ParticleSystem*>(&object) != nullptr) {
            return;
        }
        // Has to come before the general container branch, which would report these images as
        // "picture" or "cover". Only direct children are looked at, and a layer writes one line
        // per image, so several lines can share a name: two images in layer 2 give two "sky 2"
        // lines.
        if (const auto* sky = dynamic_cast<const game::GameBackground*>(&object)) {
            for (int i = 0; i < sky->numChildren(); ++i) {
                if (const auto* layer = dynamic_cast<const game::BgLayer*>(sky->getChildAt(i))) {
                    for (const engine::Image* image : layer->images()) {
                        line("sky", std::to_string(layer->layer()), image->getBounds(nullptr));
                    }
                } else if (const auto* image = dynamic_cast<const engine::Image*>(sky->getChildAt(i))) {
                    line("sky", "sun", image->getBounds(nullptr));
                }
            }
            return;
        }
        // Returns before the children are walked, so a button's face and label don't appear again
        // as "picture" and "text".
        if (const auto* button = dynamic_cast<const engine::Button*>(&object)) {
            line("control", faceName(*button), button->getBounds(nullptr));
            return;
        }
        if (const auto* text = dynamic_cast<const engine::TextField*>(&object)) {
            const engine::Rectangle drawn = text->inkBounds();
            if (!text->text().empty() && drawn.width > 0 && drawn.height > 0) {
                // The ink bounds are in the text's own coordinates, so two opposite corners are
                // converted. A flip can swap them, which the min and abs below undo: corners
                // (300,40) and (220,70) give x 220, y 40, width 80, height 30.
                const engine::Point a = text->localToGlobal({drawn.x, drawn.y});
                const engine::Point b = text->localToGlobal({drawn.x + drawn.width, drawn.y + drawn.height});
                // Only the first line of the text names it: "New best\n900" becomes "New_best". A
                // text that starts with a line break leaves an empty name, written as "-".
                std::string name = text->text().substr(0, text->text().find('\n'));
                std::replace(name.begin(), name.end(), ' ', '_');
                line("text", name.empty() ? "-" : name,
                     {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
            }
            return;
        }
        if (const auto* quad = dynamic_cast<const engine::Quad*>(&object)) {
            const engine::Rectangle bounds = quad->getBounds(nullptr);
            // Half a pixel of slack absorbs rounding: on a 1280 wide stage, a quad from 0.4 to
            // 1279.6 still spans the width. All four edges must pass. A smaller quad without a
            // texture writes nothing.
            const bool fullScreen = bounds.x <= 0.5 && bounds.y <= 0.5 &&
                                    bounds.x + bounds.width >= stage_.stageWidth() - 0.5 &&
                                    bounds.y + bounds.height >= stage_.stageHeight() - 0.5;
            const auto* image = dynamic_cast<const engine::Image*>(&object);
            if (fullScreen) {
                // A backdrop or a dimming veil: what was drawn before lies beneath it.
                line("cover",
                     image != nullptr && image->texture() != nullptr ? image->texture()->name() : "quad",
                     bounds);
            } else if (image != nullptr && image->texture() != nullptr) {
                const std::string& name = image->texture()->name();
                // A plate is the backdrop of the texts and controls it holds.
                const char* kind = name == "plate" ? "plate" : isScenery(name) ? "art" : "picture";
                line(kind, name.empty() ? "-" : name, bounds);
            }
        }
        if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&object)) {
            // Ascending order matters, because a "cover" line applies to the lines before it.
            for (int i = 0; i < container->numChildren(); ++i) {
                walk(*container->getChildAt(i));
            }
        }
    }

private:
    // Scenery that controls may stand on: the menu's captain, the preloader's light, title and star, the
    // sparkles that burst over a pirate the store has just unlocked, and what goes with the hero in a run:
    // the light of a power-up, the smoke of the fall.
    static bool isScenery(const std::string& name) {
        // Names must match exactly; a texture missing from this list is reported as "picture"
        // unless it is a plate or fills the screen.
        for (const char* scenery :
             {"welcome_hero", "luce", "titleHero", "titleWordLeft", "titleWordRight", "bgPreloaderStella",
              "particleEat", "auraSpeed", "auraPull", "fallSmoke"}) {
            if (name == scenery) {
                return true;
            }
        }
        return false;
    }

    // Prefers the up state's name, then the first direct child image whose texture has one, then
    // "-", so the field is never empty.
    static std::string faceName(const engine::Button& button) {
        if (button.upState() != nullptr && !button.upState()->name().empty()) {
            return button.upState()->name();
        }
        for (int i = 0; i < button.numChildren(); ++i) {
            if (const auto* face = dynamic_cast<const engine::Image*>(button.getChildAt(i));
                face != nullptr && face->texture() != nullptr && !face->texture()->name().empty()) {
                return face->texture()->name();
            }
        }
        return "-";
    }

    // One entry per line, its fields split by blanks: a blank inside a name ("Animation tre.0015") is written
    // as '_' so that the name stays one field.
    void line(const std::string& kind, std::string name, const engine::Rectangle& r) {
        std::replace(name.begin(), name.end(), ' ', '_');
        // The stream's default precision keeps six significant digits, so 1234.567 is written as
        // 1234.57.
        out_ << kind << ' ' << name << ' ' << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << '\n';
    }

    // Read only for the screen size in the "cover" test, which also applies to the overlay.
    const engine::Stage& stage_;
    std::ofstream& out_;
};

} // namespace

void writeLayoutReport(const engine::Stage& stage, const std::filesystem::path& file,
                       const engine::DisplayObject* overlay) {
    std::ofstream out(file);
    Reporter reporter(stage, out);
    reporter.walk(stage);
    if (overlay != nullptr) {
        reporter.walk(*overlay);
    }
}

} // namespace tour
