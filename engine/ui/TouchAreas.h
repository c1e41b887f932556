#pragma once

#include <vector>

#include "engine/Rectangle.h"

namespace engine {

class Button;

// Sets the touch margins of buttons shown together so that each takes a press over at least `minimum`
// units of their root's space each way, without drawing any of them larger. A small picture's area grows
// evenly about it, and is moved along (still holding the picture) where it would run past the edge of
// `screen`; where two areas would then reach into each other, both are cut back at one line in the gap
// between their pictures, in the middle of what they both claimed, so that no press can fall to both.
// Works on the buttons' layout at the time of the call (upright, unrotated buttons); call it again when
// the layout changes.
void fitTouchAreas(const std::vector<Button*>& buttons, double minimum, const Rectangle& screen);

} // namespace engine
