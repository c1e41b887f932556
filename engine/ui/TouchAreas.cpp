#include "engine/ui/TouchAreas.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Image.h"

namespace engine {

namespace {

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

// A button's picture and touch area in the root's space, along x and along y.
struct Fitted {
    Button* button;
    Span picture[2];
    Span area[2];
};

bool overlap(const Span& a, const Span& b) {
    return a.low < b.high && b.low < a.high;
}

// The gap between two pictures along one axis, negative where they overlap along it.
double gap(const Span& a, const Span& b) {
    return std::max(b.low - a.high, a.low - b.high);
}

// Cuts two overlapping areas apart along one axis at a line in the gap between their pictures, in the middle
// of what both areas claim.
void cutApart(Fitted& a, Fitted& b, int axis) {
    const bool aFirst = a.picture[axis].low < b.picture[axis].low;
    Fitted& first = aFirst ? a : b;
    Fitted& second = aFirst ? b : a;
    Span& firstArea = first.area[axis];
    Span& secondArea = second.area[axis];
    const double line = std::clamp((secondArea.low + firstArea.high) / 2.0, first.picture[axis].high,
                                   second.picture[axis].low);
    firstArea.high = std::min(firstArea.high, line);
    secondArea.low = std::max(secondArea.low, line);
}

void separate(Fitted& a, Fitted& b) {
    if (!overlap(a.area[0], b.area[0]) || !overlap(a.area[1], b.area[1])) {
        return;
    }
    const double gapX = gap(a.picture[0], b.picture[0]);
    const double gapY = gap(a.picture[1], b.picture[1]);
    if (gapX < 0.0 && gapY < 0.0) {
        return; // the pictures themselves overlap: there is no line between them
    }
    // Cutting along the axis of the wider gap leaves both areas the most room.
    cutApart(a, b, gapX >= gapY ? 0 : 1);
}

} // namespace

void fitTouchAreas(const std::vector<Button*>& buttons, double minimum, const Rectangle& screen) {
    std::vector<Fitted> fitted;
    fitted.reserve(buttons.size());
    for (Button* button : buttons) {
        if (button == nullptr) {
            continue;
        }
        const Rectangle face{0.0, 0.0, button->face()->localWidth(), button->face()->localHeight()};
        const Rectangle p = button->getTransformationMatrix(nullptr).transformRect(face);
        Fitted f{button, {{p.x, p.right()}, {p.y, p.bottom()}}, {}};
        f.area[0] = widened(f.picture[0], minimum, screen.x, screen.right());
        f.area[1] = widened(f.picture[1], minimum, screen.y, screen.bottom());
        fitted.push_back(f);
    }
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        for (std::size_t j = i + 1; j < fitted.size(); ++j) {
            separate(fitted[i], fitted[j]);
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
}

} // namespace engine
