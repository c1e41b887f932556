#pragma once

#include <cstdint>
#include <vector>

#include "engine/Rectangle.h"

namespace engine {

class Button;
class DisplayObject;
class DisplayObjectContainer;

// Sets the touch margins of buttons shown together so that each takes a press over at least `minimum`
// units of their root's space each way, without drawing any of them larger. A small picture's area grows
// evenly about it, and is moved along (still holding the picture) where it would run past the edge of
// `screen`; where two areas would then reach into each other, both are cut back at one line in the gap
// between their pictures, in the middle of what they both claimed, so that no press can fall to both.
// Works on the buttons' layout at the time of the call (upright, unrotated buttons), so it is called again
// as the layout changes; once its lists have grown to the screen's buttons it allocates nothing. A call that
// finds the same buttons with the same pictures, and the same areas on them, as its last fit changes nothing.
class TouchAreaFitter {
public:
    TouchAreaFitter();
    ~TouchAreaFitter();
    TouchAreaFitter(const TouchAreaFitter&) = delete;
    TouchAreaFitter& operator=(const TouchAreaFitter&) = delete;

    void fit(const std::vector<Button*>& buttons, double minimum, const Rectangle& screen);
    // Fits together every button under `root` that is shown and that a press can reach (it and its
    // containers visible, touchable and not fully transparent); a button's own children are not searched.
    // Which buttons the tree holds is kept while the root's shapeRevision stays the same; whether a press
    // reaches them is read every time.
    void fitReachable(DisplayObjectContainer& root, double minimum, const Rectangle& screen);

    // One button's picture and area while they are fitted.
    struct Fitted;

private:
    // Every button under `object`, shown or not, in drawing order.
    void collect(DisplayObject& object);

    std::vector<Button*> held_;
    const DisplayObject* heldRoot_ = nullptr;
    std::uint64_t heldRevision_ = 0;
    // Whether the last fit had the buttons and pictures of fitted_ (their areas not yet worked out) for the
    // same size and screen, and the buttons still have the areas it gave them.
    [[nodiscard]] bool sameAsLast(double minimum, const Rectangle& screen) const;

    std::vector<Button*> buttons_;
    std::vector<Fitted> fitted_;
    // What the last fit worked on and gave each button: its fitted_ and touchArea().
    std::vector<Fitted> lastFitted_;
    std::vector<Rectangle> lastAreas_;
    double lastMinimum_ = 0.0;
    Rectangle lastScreen_;
};

} // namespace engine
