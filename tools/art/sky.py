"""The sky layers, the sun, the menu, preloader and splash backgrounds. Every scrolling layer wraps at 960."""

import math
import random

from style import (
    CREAM, GOLD, LEAF, NAVY, RED, SEA, SKY, SKY_DEEP, SUNSET, WHITE, WOOD,
    Svg, caption, circle, dark, ellipse, f, light, mix, path, rect, star_points, stroke, text,
)
import lettering
import pirates

W = 960

# one sky gradient, in pixels of an 800-high screen, shared by BgLayer0 and the opaque BgLayer1
SKY_STOPS = [(0, SKY_DEEP, 1), (0.45, SKY, 1), (0.8, light(SKY, 0.45), 1), (1, mix(SUNSET, CREAM, 0.45), 1)]


def wrapped(inner):
    """Draw a group three times, shifted by -960, 0 and +960, so the picture tiles seamlessly."""
    return "".join('<g transform="translate(%d,0)">%s</g>' % (dx, inner) for dx in (-W, 0, W))


def cloud_path(x, y, w, h, rng):
    """A puffy cloud with a flat base: bumps along the top."""
    n = max(3, int(w / (h * 0.9)))
    pts = ["M%s,%s" % (f(x), f(y))]
    bx = x
    step = w / n
    for i in range(n):
        top = y - h * (0.55 + 0.45 * math.sin(math.pi * (i + 0.5) / n)) * rng.uniform(0.85, 1.1)
        nx = bx + step
        pts.append("C%s,%s %s,%s %s,%s" % (f(bx - step * 0.1), f(top), f(nx + step * 0.1), f(top), f(nx), f(y - h * 0.12 if i < n - 1 else y)))
        bx = nx
    pts.append("Z")
    return " ".join(pts)


def layer0():
    s = Svg(W, 800)
    s.add(rect(0, 0, W, 800, 0, s.ugrad(SKY_STOPS, "sky", 0, 0, 0, 800), 0))
    return s.render()


def layer5():
    s = Svg(W, 800)
    rng = random.Random(5)
    g = []
    for i in range(7):
        x = i * 140 + rng.uniform(0, 60)
        y = rng.uniform(90, 360)
        w = rng.uniform(130, 230)
        h = w * rng.uniform(0.22, 0.3)
        op = 0.35 + 0.3 * (y / 360)
        g.append('<path d="%s" fill="%s" opacity="%s"/>' % (cloud_path(x, y, w, h, rng), WHITE, f(op)))
    s.add(wrapped("".join(g)))
    return s.render()


def sun():
    """The pale sun of the run's sky, on its own: it stays put while the clouds of BgLayer5 scroll past."""
    s = Svg(240, 240)
    glow = s.rgrad([(0, CREAM, 0.9), (0.35, light(GOLD, 0.5), 0.45), (1, GOLD, 0)], "sunglow")
    s.add(circle(120, 120, 120, glow, 0))
    s.add(circle(120, 120, 46, light(GOLD, 0.55), 0, 'opacity="0.85"'))
    return s.render()


def layer1():
    s = Svg(W, 420)
    s.add(rect(0, 0, W, 420, 0, s.ugrad(SKY_STOPS, "sky", 0, -380, 0, 420), 0))
    # Towering clouds and a hazy range on the horizon: the layer grows with the screen's height, so they
    # fill the lower half of the sky on every screen, pale enough that the items stay the brightest things.
    rng = random.Random(7)
    towers = []
    for i in range(5):
        cx = i * 192 + rng.uniform(20, 140)
        w = rng.uniform(150, 230)
        top = rng.uniform(40, 95)
        towers.append(cloud_tower(cx, 262, w, 262 - top, rng, mix(WHITE, SKY, 0.5), mix(WHITE, SKY, 0.3)))
    s.add(wrapped("".join(towers)))
    haze = mix(mix(SEA, SKY, 0.7), WHITE, 0.18)
    ridge = []
    for i in range(4):
        x = i * 240 + rng.uniform(-20, 40)
        w = rng.uniform(260, 360)
        h = rng.uniform(75, 130)
        ridge.append('<path d="M%s,262 C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,262 Z" fill="%s"/>' % (
            f(x), f(x + w * 0.2), f(262 - h * 0.55), f(x + w * 0.32), f(262 - h), f(x + w * 0.46), f(262 - h),
            f(x + w * 0.62), f(262 - h * 0.98), f(x + w * 0.78), f(262 - h * 0.35), f(x + w), haze))
        # the lit side of each peak
        ridge.append('<path d="M%s,%s C%s,%s %s,%s %s,262 L%s,262 C%s,%s %s,%s %s,%s Z" fill="%s"/>' % (
            f(x + w * 0.46), f(262 - h), f(x + w * 0.62), f(262 - h * 0.98), f(x + w * 0.78), f(262 - h * 0.35),
            f(x + w), f(x + w * 0.7), f(x + w * 0.62), f(262 - h * 0.3), f(x + w * 0.55), f(262 - h * 0.7),
            f(x + w * 0.46), f(262 - h), light(haze, 0.18)))
    s.add(wrapped("".join(ridge)))
    far = mix(SEA, SKY, 0.55)
    rng = random.Random(1)
    g = []
    for i in range(6):
        x = i * 160 + rng.uniform(0, 50)
        w = rng.uniform(90, 200)
        h = rng.uniform(22, 55)
        g.append('<path d="M%s,262 C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,262 Z" fill="%s"/>' % (
            f(x), f(x + w * 0.15), f(262 - h * 0.7), f(x + w * 0.3), f(262 - h), f(x + w * 0.5), f(262 - h),
            f(x + w * 0.75), f(262 - h * 0.9), f(x + w * 0.9), f(262 - h * 0.3), f(x + w), far))
    s.add(wrapped("".join(g)))
    sea = s.ugrad([(0, light(SEA, 0.35), 1), (1, SEA, 1)], "sea", 0, 260, 0, 420)
    s.add(rect(0, 260, W, 160, 0, sea, 0))
    s.add('<path d="M0,261 H%d" stroke="%s" stroke-width="2" opacity="0.7"/>' % (W, CREAM))
    waves = []
    rng = random.Random(11)
    for row in range(6):
        y = 285 + row * 22
        for i in range(7):
            x = i * 137 + rng.uniform(0, 90) + row * 31
            w = 30 + row * 6
            waves.append('<path d="M%s,%s q%s,-5 %s,0" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" opacity="0.45"/>'
                         % (f(x % W), f(y), f(w / 2), f(w), WHITE, f(1.5 + row * 0.4)))
    s.add(wrapped("".join(waves)))
    return s.render()


def cloud_tower(cx, base, w, h, rng, fill, lit):
    """A towering cloud far off on the horizon: a heap of puffs on a flat base, one soft shape lit from
    the upper left (every puff's light drawn over every puff's shade, so they read as one cloud)."""
    puffs = []
    rows = 5
    for row in range(rows):
        t = row / (rows - 1)
        y = base - h * 0.18 - (h * 0.62) * t
        width = w * (1 - 0.6 * t)
        n = 3 if row < 2 else 2
        for i in range(n):
            x = cx - width / 2 + width * (i + 0.5) / n + rng.uniform(-6, 6)
            puffs.append((x, y, (width / n) * rng.uniform(0.72, 0.86) * (0.8 if row == rows - 1 else 1)))
    g = [circle(x, y, r, fill, 0) for x, y, r in puffs]
    g.append(rect(cx - w / 2, base - h * 0.25, w, h * 0.25 + 2, h * 0.1, fill, 0))
    g += [circle(x - r * 0.16, y - r * 0.2, r * 0.8, lit, 0) for x, y, r in puffs]
    return "".join(g)


def palm(x, y, sc):
    trunk = '<path d="M%s,%s C%s,%s %s,%s %s,%s" fill="none" %s/>' % (
        f(x), f(y), f(x + 4 * sc), f(y - 20 * sc), f(x + 10 * sc), f(y - 34 * sc), f(x + 16 * sc), f(y - 44 * sc), stroke(7 * sc))
    trunk += '<path d="M%s,%s C%s,%s %s,%s %s,%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        f(x), f(y), f(x + 4 * sc), f(y - 20 * sc), f(x + 10 * sc), f(y - 34 * sc), f(x + 16 * sc), f(y - 44 * sc), WOOD, f(3.5 * sc))
    leaves = ""
    tx, ty = x + 16 * sc, y - 44 * sc
    for a in (-160, -120, -60, -20, 20):
        r = math.radians(a)
        ex, ey = tx + 22 * sc * math.cos(r), ty + 22 * sc * math.sin(r) + 8 * sc
        mx, my = tx + 12 * sc * math.cos(r - 0.3), ty + 12 * sc * math.sin(r - 0.3) - 4 * sc
        leaves += path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (f(tx), f(ty), f(mx), f(my), f(ex), f(ey),
                                                              f(mx + 4 * sc), f(my + 6 * sc), f(tx), f(ty)), LEAF, 2)
    return trunk + leaves


def ship(x, y, sc):
    g = []
    g.append(path("M-40,0 H44 L34,16 H-30 Z", WOOD, 2.5))
    g.append('<path d="M-30,8 H36" stroke="%s" stroke-width="2"/>' % GOLD)
    g.append('<path d="M0,0 V-58 M-22,0 V-40" fill="none" %s/>' % stroke(3))
    g.append(path("M3,-54 C20,-46 20,-22 3,-12 Z", CREAM, 2.5))
    g.append(path("M-19,-38 C-6,-32 -6,-16 -19,-8 Z", CREAM, 2.5))
    g.append(path("M0,-58 L16,-64 L0,-68 Z", RED, 2))
    return '<g transform="translate(%s,%s) scale(%s)">%s</g>' % (f(x), f(y), f(sc), "".join(g))


def layer2():
    s = Svg(W, 300)
    isl = mix(LEAF, SEA, 0.25)
    shore = 250
    g = []
    for (x, w, h) in ((40, 230, 120), (430, 160, 80), (690, 260, 150)):
        b = shore
        g.append(path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
            f(x), f(b), f(x + w * 0.1), f(b - h * 0.8), f(x + w * 0.3), f(b - h), f(x + w * 0.5), f(b - h),
            f(x + w * 0.75), f(b - h * 0.95), f(x + w * 0.92), f(b - h * 0.4), f(x + w), f(b)), s.shade(isl)))
        g.append(path("M%s,%s C%s,%s %s,%s %s,%s Z" % (f(x + w * 0.12), f(b), f(x + w * 0.3), f(b - h * 0.3), f(x + w * 0.7), f(b - h * 0.3), f(x + w * 0.88), f(b)),
                      mix(GOLD, CREAM, 0.4), 2.5))
        g.append(palm(x + w * 0.42, b - h * 0.96, 1.1))
    g.append(ship(480, shore - 2, 1.25))
    s.add(wrapped("".join(g)))
    # The near water is one band across the whole picture, drawn once: copies of a band wider than the
    # picture would show their ends as dark vertical lines. Only its shore line is outlined.
    s.add(rect(0, shore, W, 80, 0, s.vgrad(light(SEA, 0.3), SEA, "near"), 0))
    s.add('<path d="M0,%s H%d" fill="none" %s/>' % (f(shore), W, stroke(2.5)))
    rng = random.Random(21)
    waves = []
    for i in range(10):
        x = i * 96 + rng.uniform(0, 40)
        y = shore + 12 + rng.uniform(0, 30)
        waves.append('<path d="M%s,%s q12,-6 24,0" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round" opacity="0.6"/>' % (f(x), f(y), WHITE))
    s.add(wrapped("".join(waves)))
    return s.render()


def puff(cx, cy, w, h, rng, fill, key):
    """A floating cloud: a union of circles with one outline around the whole."""
    circles = [(cx, cy - h * 0.15, h * 0.5)]
    n = 4
    for i in range(n):
        t = (i + 0.5) / n
        x = cx - w / 2 + w * t
        r = h * (0.28 + 0.22 * math.sin(math.pi * t)) * rng.uniform(0.9, 1.1)
        circles.append((x, cy + h * 0.12 - r * 0.4, r))
    base = rect(cx - w / 2 + h * 0.2, cy - h * 0.05, w - h * 0.4, h * 0.3, h * 0.15, fill, 0)
    under = "".join(circle(x, y, r, NAVY, 6) for x, y, r in circles)
    under += rect(cx - w / 2 + h * 0.2, cy - h * 0.05, w - h * 0.4, h * 0.3, h * 0.15, NAVY, 6)
    over = "".join(circle(x, y, r, fill, 0) for x, y, r in circles) + base
    shine = ellipse(cx - w * 0.15, cy - h * 0.3, w * 0.12, h * 0.07, WHITE, 0, 'opacity="0.9"')
    return under + over + shine


def layer3():
    s = Svg(W, 200)
    rng = random.Random(3)
    fill = s.vgrad(WHITE, light(SKY, 0.5), "nc")
    g = []
    for i in range(4):
        x = i * 240 + 120 + rng.uniform(-30, 30)
        g.append(puff(x, rng.uniform(110, 150), rng.uniform(130, 170), rng.uniform(50, 64), rng, fill, "nc"))
    s.add(wrapped("".join(g)))
    return s.render()


def layer4():
    s = Svg(W, 110)
    rng = random.Random(4)
    g = []
    for i in range(5):
        x = i * 200 + rng.uniform(-20, 20)
        w = rng.uniform(230, 290)
        h = rng.uniform(40, 58)
        g.append(path(cloud_path(x, 116, w, h, rng), s.vgrad(WHITE, light(SKY, 0.7), "fc")))
    for i in range(18):
        x, y = rng.uniform(0, W), rng.uniform(40, 70)
        g.append(circle(x, y, rng.uniform(2, 5), WHITE, 2, 'opacity="0.9"'))
    s.add(wrapped("".join(g)))
    return s.render()


def ad_window():
    """The house ad's window on the sky, 620x130: the run's sky from deep blue to a pale sunset, the sun and a
    row of clouds, in a rounded navy frame. The crew flies across it."""
    w, h, r = 620, 130, 14
    s = Svg(w, h)
    sky_fill = s.ugrad([(0, SKY_DEEP, 1), (0.55, SKY, 1), (1, mix(SUNSET, CREAM, 0.45), 1)], "adsky", 0, 0, 0, h)
    clip = s.define("adclip", '<clipPath id="adclip"><rect x="1.5" y="1.5" width="%s" height="%s" rx="%s"/></clipPath>'
                    % (f(w - 3), f(h - 3), f(r)))
    rng = random.Random(29)
    inner = [rect(0, 0, w, h, 0, sky_fill, 0)]
    glow = s.rgrad([(0, CREAM, 0.9), (0.4, light(GOLD, 0.5), 0.4), (1, GOLD, 0)], "adglow")
    inner.append(circle(520, 36, 52, glow, 0))
    inner.append(circle(520, 36, 20, light(GOLD, 0.55), 0, 'opacity="0.9"'))
    fill = s.vgrad(WHITE, light(SKY, 0.5), "adcloud")
    for i in range(6):
        x = i * 118 + rng.uniform(-14, 14)
        inner.append(puff(x, h - 10 + rng.uniform(-6, 6), rng.uniform(120, 150), rng.uniform(36, 44), rng, fill, "adcloud"))
    s.add('<g clip-path="%s">%s</g>' % (clip, "".join(inner)))
    s.add(rect(1.5, 1.5, w - 3, h - 3, r, "none", 3))
    return s.render()


def sunset_sky(s, key):
    return s.ugrad([(0, mix(SKY_DEEP, NAVY, 0.3), 1), (0.38, mix(SKY, SUNSET, 0.18), 1), (0.68, mix(SUNSET, CREAM, 0.35), 1),
                    (0.86, SUNSET, 1), (1, mix(SUNSET, RED, 0.3), 1)], key, 0, 0, 0, 540)


def soft_cloud(s, cx, base, w, h, top, bottom, key, opacity=1.0, outline=0):
    """A puffy cloud with a flat base and one fill shaded from its top to its base (one gradient over the
    cloud's own span, so the bumps join without seams); outline > 0 draws one navy line around the whole."""
    rng = random.Random(int(cx * 7 + base * 13 + w))
    fill = s.ugrad([(0, top, 1), (1, bottom, 1)], key, 0, base - h, 0, base)
    n = max(3, int(w / (h * 0.8)))
    circles = []
    for i in range(n):
        t = (i + 0.5) / n
        r = h * (0.36 + 0.34 * math.sin(math.pi * t)) * rng.uniform(0.9, 1.08)
        circles.append((cx - w / 2 + w * t, base - r * 0.9, r))
    body = rect(cx - w / 2, base - h * 0.36, w, h * 0.36, h * 0.18, fill, 0)
    shapes = "".join(circle(x, y, r, fill, 0) for x, y, r in circles) + body
    under = ""
    if outline:
        under = "".join(circle(x, y, r, NAVY, outline * 2) for x, y, r in circles)
        under += rect(cx - w / 2, base - h * 0.36, w, h * 0.36, h * 0.18, NAVY, outline * 2)
    return '<g opacity="%s">%s%s</g>' % (f(opacity), under, shapes)


def cloud_sea(s, base, bump, top, bottom, key, seed, outline=0):
    """A bank of cloud across the whole picture, its bumps along y = base, filled down to the bottom edge."""
    rng = random.Random(seed)
    fill = s.ugrad([(0, top, 1), (1, bottom, 1)], key, 0, base - bump, 0, 540)
    circles = []
    x = -30.0
    while x < W + 40:
        r = bump * rng.uniform(0.7, 1.05)
        circles.append((x, base + r * 0.25 + rng.uniform(-4, 4), r))
        x += r * rng.uniform(1.25, 1.6)
    band = rect(-10, base + bump * 0.3, W + 20, 560 - base, 0, fill, 0)
    under = ""
    if outline:
        under = "".join(circle(cx, cy, r, NAVY, outline * 2) for cx, cy, r in circles)
    return under + "".join(circle(cx, cy, r, fill, 0) for cx, cy, r in circles) + band


def rays(s, cx, cy, reach, n, width_deg, key, opacity):
    g = s.rgrad([(0, WHITE, 0.9), (0.55, CREAM, 0.35), (1, CREAM, 0)], key)
    d = []
    for i in range(n):
        a = math.radians(180 + i * 180.0 / (n - 1))
        b = a + math.radians(width_deg)
        d.append("M%s,%s L%s,%s L%s,%s Z" % (f(cx), f(cy), f(cx + reach * math.cos(a)), f(cy + reach * math.sin(a)),
                                              f(cx + reach * math.cos(b)), f(cy + reach * math.sin(b))))
    return '<g opacity="%s"><circle cx="%s" cy="%s" r="%s" fill="none"/><path d="%s" fill="%s"/></g>' % (
        f(opacity), f(cx), f(cy), f(reach), " ".join(d), g)


def floating_rock(s, x, y, w, depth):
    """A floating island's body: a grassy top at y, a rock that narrows to a point depth below it."""
    rock = path("M%s,%s H%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(x), f(y), f(x + w), f(x + w * 0.97), f(y + depth * 0.4), f(x + w * 0.72), f(y + depth * 0.62), f(x + w * 0.56), f(y + depth),
        f(x + w * 0.36), f(y + depth * 0.6), f(x + w * 0.05), f(y + depth * 0.42), f(x), f(y)), s.vgrad(mix(WOOD, SUNSET, 0.15), dark(WOOD, 0.3)))
    strata = '<path d="M%s,%s Q%s,%s %s,%s M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round" opacity="0.6"/>' % (
        f(x + w * 0.18), f(y + depth * 0.3), f(x + w * 0.4), f(y + depth * 0.36), f(x + w * 0.6), f(y + depth * 0.3),
        f(x + w * 0.4), f(y + depth * 0.56), f(x + w * 0.55), f(y + depth * 0.6), f(x + w * 0.7), f(y + depth * 0.5), dark(WOOD, 0.45))
    grass = rect(x - 6, y - 10, w + 12, 17, 8.5, s.vgrad(light(LEAF, 0.2), dark(LEAF, 0.15)))
    return rock + strata + grass


def lighthouse(s, x, base, h):
    """A lighthouse of width 36 standing on base, its lamp lit."""
    g = []
    top = base - h
    g.append(circle(x + 18, top + 14, 46, s.rgrad([(0, CREAM, 0.95), (0.35, GOLD, 0.5), (1, GOLD, 0)], "lamp"), 0))
    g.append(path("M%s,%s L%s,%s H%s L%s,%s Z" % (f(x + 3), f(base), f(x + 6), f(top + 28), f(x + 30), f(x + 33), f(base)), s.shade(CREAM)))
    for i in range(3):
        y0 = top + 42 + i * (h - 50) / 3
        g.append(path("M%s,%s H%s L%s,%s H%s Z" % (f(x + 5.2 - i * 0.1), f(y0), f(x + 30.8 + i * 0.1), f(x + 31.3 + i * 0.1), f(y0 + 11),
                                                f(x + 4.7 - i * 0.1)), RED, 2))
    g.append(rect(x - 2, top + 24, 40, 7, 3, WOOD, 2.5))
    g.append(rect(x + 6, top + 8, 24, 17, 4, s.vgrad(WHITE, GOLD), 2.5))
    g.append(path("M%s,%s L%s,%s L%s,%s Z" % (f(x + 2), f(top + 9), f(x + 18), f(top - 8), f(x + 34), f(top + 9)), s.shade(RED), 2.5))
    g.append(rect(x + 14, base - 20, 9, 20, 4, mix(WOOD, NAVY, 0.2), 2))
    return "".join(g)


def house(s, x, base, w, h, wall, roof):
    g = [rect(x, base - h, w, h, 4, s.shade(wall))]
    g.append(path("M%s,%s L%s,%s L%s,%s Z" % (f(x - 6), f(base - h + 4), f(x + w / 2), f(base - h - w * 0.5), f(x + w + 6), f(base - h + 4)), s.shade(roof)))
    g.append(rect(x + w * 0.3, base - h * 0.62, w * 0.4, h * 0.34, 3, mix(GOLD, CREAM, 0.3), 2))
    return "".join(g)


def bg_welcome():
    s = Svg(W, 540)
    s.add(rect(0, 0, W, 540, 0, sunset_sky(s, "dusk"), 0))
    # The sun sets behind the middle of the screen, into the cloud sea: the menu's and the store's buttons
    # and the store's pirate stand in its glow, lit from behind, on open sky.
    s.add(circle(480, 450, 360, s.rgrad([(0, CREAM, 0.95), (0.22, light(GOLD, 0.3), 0.7), (0.6, SUNSET, 0.25), (1, SUNSET, 0)], "sun"), 0))
    s.add(rays(s, 480, 450, 470, 13, 5, "sunrays", 0.28))
    s.add(circle(480, 450, 74, s.vgrad(light(GOLD, 0.7), light(GOLD, 0.25), "sundisc"), 0))
    # Thin evening streaks low in the sky, and puffy clouds where the menu keeps no text of its own.
    for (x, y, w, o) in ((210, 330, 300, 0.45), (720, 350, 340, 0.4), (470, 385, 420, 0.35), (90, 280, 200, 0.3), (860, 300, 220, 0.35)):
        s.add(ellipse(x, y, w / 2, 5, light(SUNSET, 0.35), 0, 'opacity="%s"' % f(o)))
    pink = mix(SUNSET, RED, 0.25)
    # One small cloud by the island, under the balloon: the leaderboard's table, the title sign and the store's
    # arrows, which stand at other places on other screen shapes, would cut or cover any other cloud.
    s.add(soft_cloud(s, 930, 336, 100, 26, WHITE, light(pink, 0.45), "cl0", 0.8))
    s.add(balloon_small(900, 290, 0.7, RED))
    # The far cloud sea the harbour floats on, pink with the sunset.
    s.add(cloud_sea(s, 452, 30, light(pink, 0.55), mix(SUNSET, RED, 0.1), "seaback", 17))
    # The harbour gathers on one floating island at the right, low under the title sign (the lighthouse's roof
    # and the balloon keep well below the sign even at 19.5:9, where the sign reaches furthest down the
    # picture) and high enough that its rock ends above the more-games button; the airship rides the cloud sea
    # at the far left, below where the leaderboard's table reaches and left of the play row. (In the 960x540
    # design's pixels; a wide screen shows the picture's bottom rows, a 4:3 one its middle 720 columns.)
    s.add(ship(164, 456, 0.66))
    for (x, y, w) in ((138, 465, 30), (200, 468, 22)):
        s.add(ellipse(x, y, w / 2, 4, WHITE, 0, 'opacity="0.7"'))
    s.add(floating_rock(s, 742, 406, 236, 60))
    s.add(lighthouse(s, 768, 406, 142))
    s.add(house(s, 826, 406, 44, 40, CREAM, RED))
    s.add(house(s, 884, 406, 36, 30, mix(CREAM, SUNSET, 0.3), SEA))
    # The near cloud sea along the bottom, in front of everything.
    s.add(cloud_sea(s, 508, 26, WHITE, mix(CREAM, SUNSET, 0.35), "seafront", 29, outline=1.5))
    return s.render()


def balloon_small(x, y, sc, c):
    g = path("M0,-40 C26,-40 34,-14 20,6 L8,20 H-8 L-20,6 C-34,-14 -26,-40 0,-40 Z", c)
    g += path("M-4,-40 C-12,-20 -10,0 -4,20 M4,-40 C12,-20 10,0 4,20", "none", 2)
    g += '<path d="M-8,20 L-6,32 M8,20 L6,32" %s/>' % stroke(2)
    g += rect(-9, 30, 18, 12, 3, WOOD)
    return '<g transform="translate(%s,%s) scale(%s)">%s</g>' % (f(x), f(y), f(sc), g)


def night_stars(s, seed, n, w, h):
    rng = random.Random(seed)
    out = []
    for i in range(n):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h * 0.85), rng.uniform(0.8, 2.4)
        out.append(circle(x, y, r, CREAM, 0, 'opacity="%s"' % f(rng.uniform(0.4, 1))))
    for i in range(8):
        x, y = rng.uniform(20, w - 20), rng.uniform(20, h * 0.6)
        out.append(path(star_points(x, y, 7, 2.4, 4, -90), CREAM, 0, 'opacity="0.9"'))
    return "".join(out)


def bg_preloader():
    s = Svg(W, 540)
    s.add(rect(0, 0, W, 540, 0, s.ugrad([(0, mix(NAVY, SEA, 0.12), 1), (0.7, mix(NAVY, SEA, 0.5), 1), (1, mix(NAVY, SEA, 0.7), 1)], "night", 0, 0, 0, 540), 0))
    s.add(night_stars(s, 9, 120, W, 540))
    # The moon rises low on the right, under where the title's ribbon bobs and above the far islands, inside
    # the middle 720 columns and the bottom 444 rows that a background covering the screen shows from 4:3 to
    # 19.5:9.
    s.add(circle(758, 340, 64, s.rgrad([(0, CREAM, 0.3), (0.6, CREAM, 0.08), (1, CREAM, 0)], "moonglow"), 0))
    # The crescent is cut out of the disc, so the sky shows through where the shadow is.
    s.define("moonCut", '<mask id="moonCut"><circle cx="762" cy="338" r="34" fill="#FFFFFF"/>'
                        '<circle cx="777" cy="329" r="31" fill="#000000"/></mask>')
    s.add(circle(762, 338, 34, s.vgrad(CREAM, mix(CREAM, GOLD, 0.35), "moon"), 0, 'mask="url(#moonCut)"'))
    # Far floating islands in silhouette, a lit window or two, low over the night cloud sea.
    far = mix(NAVY, SEA, 0.3)
    for (x, y, w) in ((60, 420, 150), (560, 412, 170)):
        s.add(path("M%s,%s H%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
            f(x), f(y), f(x + w), f(x + w * 0.95), f(y + 20), f(x + w * 0.7), f(y + 30), f(x + w * 0.55), f(y + 56),
            f(x + w * 0.38), f(y + 30), f(x + w * 0.05), f(y + 22), f(x), f(y)), far, 0))
    s.add(rect(88, 396, 26, 24, 3, far, 0) + path("M84,398 L101,383 L118,398 Z", far, 0) + rect(97, 404, 7, 7, 1.5, GOLD, 0, 'opacity="0.85"'))
    # The far lighthouse stands on the left island, away from where the preloader's star spins and comes to
    # rest near the bottom-right corner at every screen shape.
    s.add(circle(176, 362, 30, s.rgrad([(0, GOLD, 0.5), (1, GOLD, 0)], "farlamp"), 0))
    s.add(rect(166, 366, 20, 54, 3, far, 0) + rect(162, 356, 28, 12, 3, far, 0) + rect(169, 358, 14, 8, 2, GOLD, 0))
    s.add(rect(592, 392, 24, 20, 3, far, 0) + path("M588,394 L604,380 L620,394 Z", far, 0) + rect(600, 398, 7, 7, 1.5, GOLD, 0, 'opacity="0.85"'))
    # The cloud sea: a back bank in the night's blue and a front one with a moonlit rim.
    s.add(cloud_sea(s, 470, 34, mix(NAVY, SEA, 0.55), mix(NAVY, SEA, 0.4), "nightback", 19))
    s.add(cloud_sea(s, 508, 30, mix(SEA, CREAM, 0.25), mix(NAVY, SEA, 0.45), "nightfront", 31))
    return s.render()


def luce():
    s = Svg(520, 520)
    g = s.rgrad([(0, CREAM, 0.95), (0.3, light(GOLD, 0.4), 0.55), (0.7, GOLD, 0.15), (1, GOLD, 0)], "luce")
    s.add(circle(260, 260, 260, g, 0))
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 9)
        rays.append("M260,260 L%s,%s L%s,%s Z" % (f(260 + 250 * math.cos(a)), f(260 + 250 * math.sin(a)),
                                                   f(260 + 250 * math.cos(b)), f(260 + 250 * math.sin(b))))
    rg = s.rgrad([(0, WHITE, 0.5), (1, WHITE, 0)], "rays")
    s.add('<path d="%s" fill="%s"/>' % (" ".join(rays), rg))
    return s.render()


# The preloader's title: CAPTAIN, the captain and BRACKWELL on one ribbon, cut into the three pictures the
# preloader lays side by side (the words slide in to meet the captain's frame edge to edge). All three are
# TITLE_H high and the preloader sets each one's middle on the same line, so the ribbon runs on unbroken.
TITLE_SIDE = 358  # each word's picture
TITLE_HERO = 112  # the captain's, between them
TITLE_H = 240
# The ribbon keeps to the pictures' upper part: the preloader bobs them 25 px about the screen's middle,
# and the maker's sign stands fixed from 6 px above the middle down, so the ribbon and the lettering pass
# over it at the lowest of the bob, the captain's boots at most dipping behind it.
TITLE_RIBBON_Y = 56
TITLE_RIBBON_H = 54
TITLE_ARCH = 8
TITLE_CAP = 36


def preloader_title():
    """name -> SVG of titleWordLeft, titleHero and titleWordRight."""
    width = 2 * TITLE_SIDE + TITLE_HERO
    mid = width / 2
    tail = TITLE_RIBBON_H * 0.95
    x0, x1 = tail + 2, width - tail - 2
    bend = (TITLE_ARCH, mid, (x1 - x0) / 2)
    s = Svg(width, TITLE_H)
    # A faint line along the top row of all three: a picture's clear top rows are left out of its pixels
    # when it is loaded, and the three must keep the same rows to line up to the pixel at every scale.
    body = [rect(0, 0, width, 1.5, 0, NAVY, 0, 'opacity="0.012"')]
    body.append(lettering.ribbon(s, x0, x1, TITLE_RIBBON_Y, TITLE_RIBBON_H, TITLE_ARCH, "title", mix(SEA, NAVY, 0.15)))
    baseline = TITLE_RIBBON_Y + TITLE_CAP / 2
    # Each word in the middle of its half of the ribbon; CAPTAIN, the shorter, a little more open.
    left_mid = (x0 + TITLE_SIDE) / 2
    right_mid = (TITLE_SIDE + TITLE_HERO + x1) / 2
    body.append(lettering.logotype(s, "CAPTAIN", left_mid, baseline, TITLE_CAP, "titleL", bend=bend, gap=16, depth=3))
    body.append(lettering.logotype(s, "BRACKWELL", right_mid, baseline, TITLE_CAP, "titleR", bend=bend, depth=3))
    scale = 0.82
    body.append(pirates.scaled_pirate(s, "Animation tre.", 14, mid - 60 * scale, TITLE_RIBBON_Y - TITLE_ARCH - 48 * scale, scale))
    defs = "".join(s.defs[k] for k in sorted(s.defs))
    out = {}
    for name, left, w in (("titleWordLeft", 0, TITLE_SIDE), ("titleHero", TITLE_SIDE, TITLE_HERO),
                          ("titleWordRight", TITLE_SIDE + TITLE_HERO, TITLE_SIDE)):
        out[name] = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                     'width="%d" height="%d" viewBox="%d 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n'
                     % (w, TITLE_H, left, w, TITLE_H, defs, "\n".join(body)))
    return out


def stella():
    """A bright four-point sparkle, kin to the night's own stars, with a soft glow. The preloader turns the
    picture about its top-left corner, so the sparkle sits close to that corner and spins in place there
    instead of swinging round it."""
    s = Svg(96, 96)
    cx, cy = 26, 26
    s.add(circle(cx, cy, 25, s.rgrad([(0, CREAM, 0.85), (0.45, GOLD, 0.35), (1, GOLD, 0)], "stellaglow"), 0))
    s.add(path(star_points(cx, cy, 21, 5.5, 4, -90), s.shade(mix(GOLD, CREAM, 0.35)), 2))
    s.add(path(star_points(cx, cy, 10, 3, 4, -45), CREAM, 0, 'opacity="0.9"'))
    s.add(circle(cx, cy, 3, WHITE, 0))
    return s.render()


def tollerby():
    """The maker's sign, which stands across the preloader's middle, 15 px left of its centre, under the
    title's ribbon."""
    s = Svg(160, 58)
    s.add(rect(1.5, 1.5, 157, 55, 27.5, s.shade(CREAM)))
    s.add(circle(28, 29, 16, s.shade(SEA), 2.5))
    s.add(path("M20,21.5 H36 M28,21.5 V38.5", "none", 4, color=WHITE))
    s.add(caption(98, 29, "TOLLERBY", 100, 22, fill=SEA, outline_w=0))
    return s.render()


def splash():
    s = Svg(W, 540)
    s.add(rect(0, 0, W, 540, 0, s.ugrad([(0, SKY_DEEP, 1), (0.45, SKY, 1), (0.75, mix(SKY, SUNSET, 0.55), 1), (1, SUNSET, 1)], "dawn", 0, 0, 0, 540), 0))
    # Sunrise over the cloud sea, its rays behind the title.
    s.add(circle(480, 470, 380, s.rgrad([(0, CREAM, 1), (0.25, light(GOLD, 0.3), 0.75), (0.65, SUNSET, 0.2), (1, SUNSET, 0)], "rise"), 0))
    s.add(rays(s, 480, 470, 560, 15, 5.5, "riserays", 0.3))
    s.add(circle(480, 470, 96, s.vgrad(light(GOLD, 0.7), light(GOLD, 0.2), "risedisc"), 0))
    pink = mix(SUNSET, RED, 0.2)
    # Clouds keep to the corners, clear of the title, and below the top 96 rows that a 19.5:9 screen does
    # not show, so that no frame cuts one.
    for i, (x, base, w, h) in enumerate(((128, 200, 196, 46), (832, 196, 206, 46), (70, 360, 150, 36), (905, 300, 140, 34))):
        s.add(soft_cloud(s, x, base, w, h, WHITE, light(pink, 0.5), "sc%d" % i, 0.95))
    s.add(balloon_small(250, 392, 0.6, LEAF))
    s.add(balloon_small(748, 126, 0.45, RED))
    s.add(cloud_sea(s, 462, 30, light(pink, 0.55), mix(SUNSET, RED, 0.1), "dawnback", 23))
    s.add(floating_rock(s, 48, 446, 150, 70))
    s.add(lighthouse(s, 130, 446, 118))
    s.add(house(s, 66, 446, 40, 34, CREAM, RED))
    s.add(cloud_sea(s, 512, 24, WHITE, mix(CREAM, SUNSET, 0.35), "dawnfront", 37, outline=1.5))
    # The title, in the game's own lettering: CAPTAIN on a red ribbon over BRACKWELL, which arches a little;
    # both keep inside the middle 720 columns that a 4:3 screen shows.
    s.add(lettering.ribbon(s, 296, 664, 186, 62, 5, "splashRibbon", RED))
    s.add(lettering.logotype(s, "CAPTAIN", 480, 208, 44, "splashCaptain", bend=(5, 480, 184), gap=12, depth=4))
    s.add(lettering.logotype(s, "BRACKWELL", 480, 336, 92, "splashName", arch=14, tilt=1.2))
    # The captain flies in from the right under the name, speed lines behind him.
    for (x, y, w) in ((562, 404, 70), (542, 428, 90), (568, 452, 60)):
        s.add('<path d="M%s,%s H%s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.85"/>' % (f(x), f(y), f(x + w), WHITE))
    s.add(pirates.scaled_pirate(s, "Animation tre.", 3, 622, 356, 1.6))
    return s.render()


def icon_svg():
    s = Svg(256, 256)
    s.add(circle(128, 128, 122, s.shade(GOLD), 6))
    s.add(circle(128, 128, 104, s.vgrad(SKY, SKY_DEEP), 4))
    look = pirates.PIRATES["Animation tre."]
    head = "".join(pirates._head(s, look, 0))
    s.define("iconClip", '<clipPath id="iconClip"><circle cx="128" cy="128" r="102"/></clipPath>')
    s.add('<g clip-path="url(#iconClip)"><g transform="translate(124,150) scale(4.3) translate(-86,-26)">%s</g></g>' % head)
    return s.render()


def all_images():
    return {
        "BgLayer0": layer0(), "BgLayer1": layer1(), "BgLayer2": layer2(), "BgLayer3": layer3(),
        "BgLayer4": layer4(), "BgLayer5": layer5(), "BgSun": sun(), "BgWelcome": bg_welcome(), "BgPreloader": bg_preloader(),
        "luce": luce(), **preloader_title(), "bgPreloaderStella": stella(), "tollerbyButton": tollerby(), "Splash": splash(),
    }
