#include "engine/ui/TouchAreas.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"

namespace engine {

// In a named namespace rather than an anonymous one: the fitter's own type below holds spans.
namespace touch_areas {

struct Span {
    double low;
    double high;
};

// Grows [low, high] to at least `minimum` about its middle, kept within [edgeLow, edgeHigh] where it fits.
Span widened(Span picture, double minimum, double edgeLow, double edgeHigh) {
    Span area = picture;
    const double missing = minimum - (picture.high - picture.low);
    if (missing <= 0.0) {
        return area;
    }
    area.low -= missing / 2.0;
    area.high += missing / 2.0;
    if (area.low < edgeLow) {
        area.high = std::min(area.high + (edgeLow - area.low), std::max(edgeHigh, picture.high));
        area.low = std::min(edgeLow, picture.low);
    } else if (area.high > edgeHigh) {
        area.low = std::max(area.low - (area.high - edgeHigh), std::min(edgeLow, picture.low));
        area.high = std::max(edgeHigh, picture.high);
    }
    return area;
}

} // namespace touch_areas

using touch_areas::Span;
using touch_areas::widened;

// A button's picture and touch area in the root's space, along x and along y.
struct TouchAreaFitter::Fitted {
    Button* button;
    Span picture[2];
    Span area[2];
};

namespace {

using Fitted = TouchAreaFitter::Fitted;

bool overlap(const Span& a, const Span& b) {
    return a.low < b.high && b.low < a.high;
}

// The gap between two pictures along one axis, negative where they overlap along it.
double gap(const Span& a, const Span& b) {
    return std::max(b.low - a.high, a.low - b.high);
}

constexpr double EPSILON = 1e-9;

// Cuts two overlapping areas apart along one axis at a line in the gap between their pictures, in the middle
// of what both areas claim. An area held against the screen's edge cannot make up on its far side what it
// loses here, so the line leaves it its size where the gap allows; the other one then grows away (regrow).
void cutApart(Fitted& a, Fitted& b, int axis, double minimum, const Span& edges) {
    const bool aFirst = a.picture[axis].low < b.picture[axis].low;
    Fitted& first = aFirst ? a : b;
    Fitted& second = aFirst ? b : a;
    Span& firstArea = first.area[axis];
    Span& secondArea = second.area[axis];
    const double gapLow = first.picture[axis].high;
    const double gapHigh = second.picture[axis].low;
    double line = std::clamp((secondArea.low + firstArea.high) / 2.0, gapLow, gapHigh);
    if (firstArea.low <= edges.low + EPSILON) {
        line = std::max(line, std::min(firstArea.low + minimum, gapHigh));
    } else if (secondArea.high >= edges.high - EPSILON) {
        line = std::min(line, std::max(secondArea.high - minimum, gapLow));
    }
    firstArea.high = std::min(firstArea.high, line);
    secondArea.low = std::max(secondArea.low, line);
}

void separate(Fitted& a, Fitted& b, double minimum, const Span (&edges)[2]) {
    if (!overlap(a.area[0], b.area[0]) || !overlap(a.area[1], b.area[1])) {
        return;
    }
    const double gapX = gap(a.picture[0], b.picture[0]);
    const double gapY = gap(a.picture[1], b.picture[1]);
    if (gapX < 0.0 && gapY < 0.0) {
        return; // the pictures themselves overlap: there is no line between them
    }
    // Cutting along the axis of the wider gap leaves both areas the most room.
    const int axis = gapX >= gapY ? 0 : 1;
    cutApart(a, b, axis, minimum, edges[axis]);
}

// An area cut short on one side grows on the other, up to the screen's edge and the nearest area it would
// reach into.
void regrow(std::vector<Fitted>& fitted, std::size_t index, int axis, double minimum, const Span& edges) {
    Fitted& f = fitted[index];
    Span& area = f.area[axis];
    const int across = 1 - axis;
    double highLimit = edges.high;
    double lowLimit = edges.low;
    for (std::size_t j = 0; j < fitted.size(); ++j) {
        const Fitted& g = fitted[j];
        if (j == index || !overlap(f.area[across], g.area[across])) {
            continue;
        }
        if (g.area[axis].low >= area.high - EPSILON) {
            highLimit = std::min(highLimit, g.area[axis].low);
        } else if (g.area[axis].high <= area.low + EPSILON) {
            lowLimit = std::max(lowLimit, g.area[axis].high);
        }
    }
    if (area.high - area.low < minimum) {
        area.high = std::max(area.high, std::min(highLimit, area.low + minimum));
    }
    if (area.high - area.low < minimum) {
        area.low = std::min(area.low, std::max(lowLimit, area.high - minimum));
    }
}

} // namespace

TouchAreaFitter::TouchAreaFitter() {
    // Room for any screen's controls, so that fitting them every frame allocates nothing.
    buttons_.reserve(64);
    fitted_.reserve(64);
    lastFitted_.reserve(64);
    lastAreas_.reserve(64);
}
TouchAreaFitter::~TouchAreaFitter() = default;

void TouchAreaFitter::collect(DisplayObject& object) {
    if (object.kind() == DisplayKind::BUTTON) {
        held_.push_back(static_cast<Button*>(&object));
    } else if (object.isContainer()) {
        auto& container = static_cast<DisplayObjectContainer&>(object);
        for (int i = 0; i < container.numChildren(); ++i) {
            collect(*container.getChildAt(i));
        }
    }
}

void TouchAreaFitter::fitReachable(DisplayObjectContainer& root, double minimum, const Rectangle& screen) {
    if (&root != heldRoot_ || root.shapeRevision() != heldRevision_) {
        heldRoot_ = &root;
        heldRevision_ = root.shapeRevision();
        held_.clear();
        collect(root);
    }
    buttons_.clear();
    for (Button* button : held_) {
        // A press reaches it when it and every container up to the root are shown and touchable.
        bool reached = false;
        for (const DisplayObject* node = button; node != nullptr; node = node->parent()) {
            if (!node->visible() || !node->touchable() || node->alpha() <= 0.0) {
                break;
            }
            if (node == &root) {
                reached = true;
                break;
            }
        }
        if (reached) {
            buttons_.push_back(button);
        }
    }
    fit(buttons_, minimum, screen);
}

void TouchAreaFitter::fit(const std::vector<Button*>& buttons, double minimum, const Rectangle& screen) {
    std::vector<Fitted>& fitted = fitted_;
    fitted.clear();
    for (Button* button : buttons) {
        if (button == nullptr) {
            continue;
        }
        const Rectangle face{0.0, 0.0, button->face()->localWidth(), button->face()->localHeight()};
        const Rectangle p = button->getTransformationMatrix(nullptr).transformRect(face);
        fitted.push_back(Fitted{button, {{p.x, p.right()}, {p.y, p.bottom()}}, {}});
    }
    if (sameAsLast(minimum, screen)) {
        return;
    }
    for (Fitted& f : fitted) {
        f.area[0] = widened(f.picture[0], minimum, screen.x, screen.right());
        f.area[1] = widened(f.picture[1], minimum, screen.y, screen.bottom());
    }
    const Span edges[2] = {{screen.x, screen.right()}, {screen.y, screen.bottom()}};
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        for (std::size_t j = i + 1; j < fitted.size(); ++j) {
            separate(fitted[i], fitted[j], minimum, edges);
        }
    }
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        for (int axis = 0; axis < 2; ++axis) {
            regrow(fitted, i, axis, minimum, edges[axis]);
        }
    }
    for (const Fitted& f : fitted) {
        // Back to the button's own units: its root-space length per unit along each axis.
        const double perX =
            (f.picture[0].high - f.picture[0].low) / std::max(f.button->face()->localWidth(), 1e-9);
        const double perY =
            (f.picture[1].high - f.picture[1].low) / std::max(f.button->face()->localHeight(), 1e-9);
        f.button->setTouchMargins(
            (f.picture[0].low - f.area[0].low) / perX, (f.picture[1].low - f.area[1].low) / perY,
            (f.area[0].high - f.picture[0].high) / perX, (f.area[1].high - f.picture[1].high) / perY);
    }
    lastFitted_ = fitted;
    lastAreas_.clear();
    for (const Fitted& f : fitted) {
        lastAreas_.push_back(f.button->touchArea());
    }
    lastMinimum_ = minimum;
    lastScreen_ = screen;
}

bool TouchAreaFitter::sameAsLast(double minimum, const Rectangle& screen) const {
    if (fitted_.size() != lastFitted_.size() || minimum != lastMinimum_ || !(screen == lastScreen_)) {
        return false;
    }
    for (std::size_t i = 0; i < fitted_.size(); ++i) {
        const Fitted& now = fitted_[i];
        const Fitted& last = lastFitted_[i];
        for (int axis = 0; axis < 2; ++axis) {
            if (now.picture[axis].low != last.picture[axis].low ||
                now.picture[axis].high != last.picture[axis].high) {
                return false;
            }
        }
        // Another fitter, or a new face, may have changed the area since.
        if (now.button != last.button || !(now.button->touchArea() == lastAreas_[i])) {
            return false;
        }
    }
    return true;
}

} // namespace engine
