/*
 * Walks the display tree from the overlay if there is one, else from the stage, and writes a line
 * for each button it reaches, leaving out every subtree whose root is hidden, untouchable or fully
 * transparent.
 */
#include "tools/tour/TouchReport.h"

#include "engine/Button.h"
#include "engine/Stage.h"
#include "engine/Texture.h"

#include <fstream>

namespace tour {

namespace {

void walk(const engine::DisplayObject& object, std::ofstream& out) {
    if (!object.visible() || !object.touchable() || object.alpha() <= 0.0) {
        return;
    }
    if (const auto* button = dynamic_cast<const engine::Button*>(&object)) {
        // The touch area is in the button's own coordinates, so the matrix has to carry its
        // containers' scaling too: under a scale of 2, a width of 100 is written as 200.
        const engine::Rectangle area =
            button->getTransformationMatrix(nullptr).transformRect(button->touchArea());
        const engine::Texture* face = button->upState();
        out << "touch " << (face != nullptr && !face->name().empty() ? face->name() : "-") << ' ' << area.x
            << ' ' << area.y << ' ' << area.width << ' ' << area.height << '\n';
        return;
    }
    if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&object)) {
        for (int i = 0; i < container->numChildren(); ++i) {
            walk(*container->getChildAt(i), out);
        }
    }
}

} // namespace

void writeTouchReport(const engine::Stage& stage, const std::filesystem::path& file,
                      const engine::DisplayObject* overlay) {
    std::ofstream out(file);
    if (overlay != nullptr) {
        walk(*overlay, out);
    } else {
        walk(stage, out);
    }
}

} // namespace tour
