"""The game's own title lettering: heavy, rounded capitals drawn as stroked skeletons, so that the title is a
drawn logotype rather than a typeface. A word is drawn in layers over all its letters at once (a deep
extrusion, the navy outline, the gold fill, a gloss on the upper half), so that the outlines of neighbouring
letters merge and the word reads as one shape.

Skeletons are in glyph units: the stroke's centre line runs from y = 0 (cap line) to y = 100 (baseline), the
stroke is STROKE wide, so a letter's ink reaches STROKE / 2 past its skeleton on every side."""

import math

from style import CREAM, GOLD, NAVY, SUNSET, WHITE, dark, f, light, mix, path

STROKE = 30
# skeleton paths and the skeleton's width, per letter
GLYPHS = {
    "A": ("M0,100 L24,0 H50 L74,100 M13,70 H61", 74),
    "B": ("M0,100 V0 H30 C60,0 60,46 30,46 H0 M30,46 H34 C66,46 66,100 34,100 H0", 62),
    "C": ("M70,20 C58,2 46,0 38,0 C12,0 0,26 0,50 C0,74 12,100 38,100 C46,100 58,98 70,80", 70),
    "E": ("M54,0 H0 V100 H54 M0,50 H44", 54),
    "I": ("M0,0 V100", 0),
    "K": ("M0,0 V100 M62,0 L8,56 M24,40 L64,100", 64),
    "L": ("M0,0 V100 H52", 52),
    "N": ("M0,100 V0 L66,100 V0", 66),
    "P": ("M0,100 V0 H30 C62,0 62,56 30,56 H0", 58),
    "R": ("M0,100 V0 H30 C62,0 62,54 30,54 H0 M28,54 L62,100", 62),
    "T": ("M0,0 H66 M33,0 V100", 66),
    "W": ("M0,0 L17,100 L44,28 L71,100 L88,0", 88),
}
# Room between two letters' skeletons beyond their strokes: small, so that their outlines run together.
GAP = 7


def word_width(word, cap, gap=GAP):
    """The width of a word's ink (fill and outline) at cap height cap."""
    k = cap / (100 + STROKE)
    units = sum(GLYPHS[c][1] + STROKE for c in word) + gap * (len(word) - 1)
    return units * k + 2 * outline_units(cap) * k


def outline_units(cap):
    # The navy outline: a little thicker, as a share, on small letters so that it holds at 1x.
    return 9 if cap < 60 else 8


def logotype(s, word, cx, baseline, cap, key, arch=0.0, tilt=0.0, depth=None, fill=None, gap=GAP, bend=None):
    """SVG markup of word centred on cx with its ink's baseline at y = baseline, cap the height of its
    letters (fill included, outline excluded). arch lifts the middle letters by that many pixels along a
    gentle curve; tilt turns alternate letters by +/- that many degrees, for a lively, hand-drawn line.
    bend, where given, is the curve instead: (arch, centre, half-width) of a parabola shared with other
    words and a ribbon. key names the word's gradients in the document."""
    k = cap / (100 + STROKE)
    ol = outline_units(cap)
    depth = cap * 0.11 if depth is None else depth
    total = word_width(word, cap, gap)
    arch_c, arch_half = (cx, total / 2) if bend is None else (bend[1], bend[2])
    arch = arch if bend is None else bend[0]
    x = cx - total / 2 + (ol + STROKE / 2) * k
    places = []
    n = len(word)
    for i, c in enumerate(word):
        d, w = GLYPHS[c]
        mid = x + w * k / 2
        u = (mid - arch_c) / arch_half if arch_half else 0
        lift = arch * (1 - u * u)
        # the letter's slope on the arch, so that it stands square to the curve
        turn = math.degrees(math.atan(-2 * arch * u / arch_half)) if arch else 0
        turn += tilt * (1 if i % 2 else -1) if n > 1 else 0
        places.append((d, x, baseline - lift, turn, w))
        x += (w + STROKE + gap) * k

    fill = fill or s.ugrad([(0, WHITE, 1), (0.38, mix(WHITE, GOLD, 0.55), 1), (0.62, GOLD, 1),
                            (1, mix(GOLD, SUNSET, 0.7), 1)], key + "Fill", 0, -STROKE / 2, 0, 100 + STROKE / 2)
    gloss = s.define(key + "Gloss", '<clipPath id="%sGloss" clipPathUnits="userSpaceOnUse">'
                                    '<rect x="-60" y="-60" width="240" height="98"/></clipPath>' % key)
    shade = mix(NAVY, SUNSET, 0.12)

    def letter(d, x0, base, turn, w, body):
        # glyph units to the picture: the skeleton's top-left at (x0, base - ink above the baseline)
        top = base - (100 + STROKE / 2) * k
        return '<g transform="translate(%s,%s) rotate(%s,%s,%s) scale(%s)">%s</g>' % (
            f(x0), f(top), f(turn), f(w * k / 2), f((100 + STROKE / 2) * k), f(k), body(d))

    def stroked(width, paint, extra=""):
        return lambda d: '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" ' \
                         'stroke-linecap="round" %s/>' % (d, paint, f(width), extra)

    layers = []
    # The extrusion: the outline's shape repeated downwards, the lowest copies darkest.
    steps = max(2, int(math.ceil(depth / (1.2 * k * 10))))
    for j in range(steps, 0, -1):
        dy = depth * j / steps / k
        tone = mix(shade, NAVY, j / steps)
        layers.append("".join(letter(d, x0, b, t, w, lambda dd, dy=dy, tone=tone: '<g transform="translate(0,%s)">%s</g>' % (
            f(dy), stroked(STROKE + 2 * ol, tone)(dd))) for (d, x0, b, t, w) in places))
    layers.append("".join(letter(d, x0, b, t, w, stroked(STROKE + 2 * ol, NAVY)) for (d, x0, b, t, w) in places))
    layers.append("".join(letter(d, x0, b, t, w, stroked(STROKE, fill)) for (d, x0, b, t, w) in places))
    # A gloss over the upper part of each letter.
    layers.append("".join(letter(d, x0, b, t, w, stroked(STROKE, CREAM, 'opacity="0.45" clip-path="%s"' % gloss))
                          for (d, x0, b, t, w) in places))
    return "".join(layers)


def ribbon(s, x0, x1, cy, h, arch, key, colour, tails=True):
    """A banner from x0 to x1 centred on cy, h high, its middle lifted by arch (a parabola, as the letters'
    bend (arch, (x0 + x1) / 2, (x1 - x0) / 2) follows), with a notched tail folded behind each end."""
    out = []
    drop, tail, notch, fold = h * 0.3, h * 0.95, h * 0.32, h * 0.34
    if tails:
        for side in (-1, 1):
            end = x0 if side < 0 else x1
            inner = end - side * fold
            outer = end + side * tail
            out.append(path("M%s,%s H%s L%s,%s L%s,%s H%s Z" % (
                f(inner), f(cy - h / 2 + drop), f(outer), f(outer - side * notch), f(cy + drop), f(outer),
                f(cy + h / 2 + drop), f(inner)), s.vgrad(dark(colour, 0.2), dark(colour, 0.4)), 3))
            out.append(path("M%s,%s L%s,%s L%s,%s Z" % (
                f(end), f(cy + h / 2), f(inner), f(cy + h / 2 + drop), f(inner), f(cy + h / 2)), dark(colour, 0.6), 3))
    mid = (x0 + x1) / 2
    top, bottom = cy - h / 2, cy + h / 2
    band = "M%s,%s Q%s,%s %s,%s V%s Q%s,%s %s,%s Z" % (
        f(x0), f(top), f(mid), f(top - 2 * arch), f(x1), f(top), f(bottom), f(mid), f(bottom - 2 * arch), f(x0), f(bottom))
    grad = s.ugrad([(0, light(colour, 0.18), 1), (0.55, colour, 1), (1, dark(colour, 0.22), 1)], key + "Band",
                   0, top - arch, 0, bottom)
    out.append(path(band, grad, 3))
    # a thin gold line along the band's edges, inside the outline
    inset = 5
    out.append('<path d="M%s,%s Q%s,%s %s,%s M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="2" '
               'stroke-linecap="round" opacity="0.8"/>' % (
                   f(x0 + 4), f(top + inset), f(mid), f(top + inset - 2 * arch), f(x1 - 4), f(top + inset),
                   f(x0 + 4), f(bottom - inset), f(mid), f(bottom - inset - 2 * arch), f(x1 - 4), f(bottom - inset),
                   light(GOLD, 0.2)))
    return "".join(out)
