"""Items, obstacles and particles of a run."""

import math
import re

from style import (
    CREAM, GOLD, GREY, GREY_LIGHT, LEAF, LINE, NAVY, RED, SEA, SKY, SUNSET, WHITE, WOOD,
    Svg, circle, dark, ellipse, f, light, mix, path, rect, star_points, stroke,
)
import ui


STORM = mix(NAVY, GREY, 0.4)  # the thundercloud, dark under its gold bolt
STRIPE = mix(NAVY, SEA, 0.2)  # the rival balloon's stripes on white


def _svg(w, h, *parts):
    s = Svg(w, h)
    for p in parts:
        s.add(p(s) if callable(p) else p)
    return s.render()


def apple():
    s = Svg(44, 44)
    s.add(path("M22,12 C24,6 26,4 29,2", "none", 3))
    s.add(path("M22,12 C14,6 4,10 4,22 C4,34 12,42 18,42 C20,42 21,41 22,41 C23,41 24,42 26,42 C32,42 40,34 40,22 C40,10 30,6 22,12 Z", s.shade(RED)))
    s.add(path("M25,9 C28,2 36,2 40,5 C36,10 30,11 25,9 Z", s.shade(LEAF), 2.5))
    s.add(ellipse(13, 19, 3.5, 5, WHITE, 0, 'opacity="0.75"'))
    return s.render()


def cheese():
    s = Svg(46, 40)
    body = mix(GOLD, SUNSET, 0.35)  # a ripe, mid-tone cheese, well apart from a white balloon
    s.add(path("M3,30 L40,5 C43,8 44,12 43,16 V36 H5 C3,36 3,33 3,30 Z", s.shade(body)))
    s.add(path("M3,30 L43,16", "none", 2))
    for (x, y, r) in ((14, 31, 3), (27, 27, 4), (37, 31, 2.5), (36, 22, 2)):
        s.add(circle(x, y, r, dark(body, 0.2), 2))
    return s.render()


def drumstick():
    s = Svg(48, 40)
    s.add(path("M8,32 L14,26", "none", 10))
    s.add(path("M8,32 L14,26", "none", 5, color=CREAM))
    s.add(circle(5.5, 29.5, 4, CREAM, 2.5))
    s.add(circle(10, 33.8, 4, CREAM, 2.5))
    s.add(path("M14,26 C10,14 20,3 32,3 C42,3 46,12 45,20 C44,30 32,34 22,30 C19,29 16,28 14,26 Z",
               s.shade(mix(SUNSET, WOOD, 0.45))))
    s.add(ellipse(31, 11, 6, 3, WHITE, 0, 'opacity="0.5"'))
    return s.render()


def fish():
    s = Svg(50, 34)
    s.add(path("M38,17 L47,6 C48,12 48,22 47,28 Z", s.shade(dark(SEA, 0.05)), 3))
    s.add(path("M4,17 C10,5 24,3 34,9 C38,12 40,14 41,17 C40,20 38,22 34,25 C24,31 10,29 4,17 Z", s.shade(light(SEA, 0.25))))
    s.add(path("M18,8 C22,4 28,4 30,8", SEA, 2))
    s.add(path("M26,11 C24,15 24,19 26,23", "none", 2))
    s.add(circle(12, 15, 3.2, WHITE, 2))
    s.add(circle(12.6, 15, 1.4, NAVY, 0))
    return s.render()


def cupcake():
    s = Svg(42, 46)
    pink = mix(RED, WHITE, 0.3)  # mid-tone frosting, darker than the white of a balloon
    s.add(path("M6,26 H36 L32,44 H10 Z", s.shade(SUNSET)))
    for x in (14, 21, 28):
        s.add('<path d="M%d,27 L%d,43" %s/>' % (x, x - (x - 21) // 3 + 0, stroke(2)))
    s.add(path("M4,27 C2,18 10,12 14,13 C16,8 26,8 28,13 C34,12 40,18 38,27 C28,30 14,30 4,27 Z", s.shade(pink)))
    s.add(circle(22, 7, 5, s.shade(RED), 2.5))
    s.add('<path d="M22,3 C23,1.5 25,1.5 27,1.5" fill="none" %s/>' % stroke(2))
    for (x, y, c) in ((12, 20, GOLD), (20, 16, LEAF), (29, 21, SKY), (24, 24, GOLD)):
        s.add(rect(x - 2, y - 1, 4, 2, 1, c, 0))
    return s.render()


def coffee():
    s = Svg(46, 52)
    s.add(ui.mug(s, 0, 0, 1.0, True))
    return s.render()


def mushroom_item():
    s = Svg(48, 46)
    s.add(ui.mushroom(s, 24, 23, 1.0, True))
    return s.render()


def diamond_item():
    return ui.diamond_icon(40, 40, True, LINE)


def banana():
    s = Svg(52, 44)
    s.add('<g transform="translate(1.8,7.6) scale(0.82)">%s</g>' % ui.banana_group(s))  # the whole bunch inside the frame
    return s.render()


# --- obstacles -----------------------------------------------------------------------------------

def _dazed(s, cx, cy, rx, ry, rot):
    return ui.stars_around(s, cx, cy, rx, ry, 3, 0.9, rot)


def _x_eye(x, y, r=4):
    return '<path d="M%s,%s L%s,%s M%s,%s L%s,%s" fill="none" %s/>' % (
        f(x - r), f(y - r), f(x + r), f(y + r), f(x + r), f(y - r), f(x - r), f(y + r), stroke(3))


def _spiral_eye(x, y):
    return '<path d="M%s,%s a3,3 0 1 1 3,3 a5,5 0 1 1 5,-5" fill="none" %s/>' % (f(x), f(y), stroke(2.2))


def cloud(t, crash=False):
    s = Svg(150, 115)
    # obstacles read dark-and-white, apart from the mid-tone food
    body = STORM if not crash else mix(STORM, GREY_LIGHT, 0.35)
    bob = [0, 1.5, 0, -1.5][t % 4]
    d = ("M22,78 C6,78 4,56 20,52 C16,34 36,24 48,32 C54,14 82,10 92,28 C104,18 126,26 124,44 "
         "C142,46 146,72 128,78 Z")
    g = []
    if not crash:
        # lightning bolt flickers through the frames
        if t % 2 == 0:
            g.append(path("M70,74 L60,96 H70 L62,112 L86,88 H74 L82,74 Z", s.shade(GOLD), 2.5))
        else:
            g.append(path("M96,74 L90,90 H98 L92,106 L110,86 H100 L106,74 Z", s.shade(GOLD), 2.5))
        for x in (36, 116):
            g.append('<path d="M%d,%d l-4,10" %s stroke-dasharray="1 6"/>' % (x, 84 + (t % 2) * 4, stroke(3, SKY)))
    g.append(path(d, s.shade(body)))
    g.append(path("M30,66 C40,72 56,72 64,66", "none", 2.2, 'opacity="0.5"', color=GREY_LIGHT))
    if crash:
        g.append(_spiral_eye(60, 46))
        g.append(_spiral_eye(88, 46))
        g.append(path("M64,62 C70,58 78,66 84,62", "none", 2.5, color=WHITE))
    else:
        g.append('<path d="M52,38 L66,44 M96,38 L82,44" fill="none" %s/>' % stroke(3.2, WHITE))
        g.append(ellipse(61, 49, 4, 4.5, WHITE, 2))
        g.append(ellipse(87, 49, 4, 4.5, WHITE, 2))
        g.append(circle(62, 50, 2, NAVY, 0))
        g.append(circle(86, 50, 2, NAVY, 0))
        g.append(path("M64,64 C70,60 78,60 84,64", "none", 2.8, color=WHITE))
    inner = "".join(g)
    if crash:
        inner = '<g transform="rotate(-8 75 55) translate(0,10)">%s</g>%s' % (inner, _dazed(s, 75, 22, 40, 10, 20))
    s.add('<g transform="translate(0,%s)">%s</g>' % (f(bob), inner))
    return s.render()


def mine(t, crash=False):
    s = Svg(110, 115)
    swing = [0, 4, 0, -4][t % 4]
    g = []
    # short chain from the top edge
    for i in range(3):
        y = 4 + i * 10
        g.append(ellipse(55, y + 4, 3.5 if i % 2 == 0 else 1.8, 5.5, "none", 2.6))
    cx, cy, r = 55, 66, 30
    spikes = []
    n = 10
    for i in range(n):
        a = math.radians(i * 360 / n + 18)
        bend = (12 if crash and i % 3 == 0 else 0)
        a2 = a + math.radians(bend)
        x0, y0 = cx + (r - 2) * math.cos(a), cy + (r - 2) * math.sin(a)
        x1, y1 = cx + (r + 11) * math.cos(a2), cy + (r + 11) * math.sin(a2)
        spikes.append('<path d="M%s,%s L%s,%s" fill="none" %s/>' % (f(x0), f(y0), f(x1), f(y1), stroke(8)))
        spikes.append('<path d="M%s,%s L%s,%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
                      % (f(x0), f(y0), f(x1), f(y1), GREY_LIGHT))
    g += spikes
    g.append(circle(cx, cy, r, s.shade(mix(NAVY, SEA, 0.35))))
    g.append(ellipse(cx - 11, cy - 12, 8, 5, WHITE, 0, 'opacity="0.35"'))
    g.append(rect(cx - 9, cy - r - 6, 18, 9, 3, GREY, 2.5))
    if crash:
        g.append(_x_eye(cx - 10, cy - 2))
        g.append(_x_eye(cx + 10, cy - 2))
        g.append(path("M%d,%d C%d,%d %d,%d %d,%d" % (cx - 9, cy + 14, cx - 3, cy + 9, cx + 3, cy + 19, cx + 9, cy + 13), "none", 2.5))
        inner = '<g transform="rotate(10 55 10)">%s</g>%s' % ("".join(g), _dazed(s, 55, 70, 44, 14, 40))
    else:
        blink = RED if t % 2 == 0 else light(RED, 0.55)
        g.append(circle(cx, cy + 8, 7, blink, 2.5))
        g.append('<path d="M%d,%d L%d,%d M%d,%d L%d,%d" fill="none" %s/>' % (cx - 16, cy - 12, cx - 5, cy - 7, cx + 16, cy - 12, cx + 5, cy - 7, stroke(3)))
        g.append(circle(cx - 9, cy - 3, 3, WHITE, 1.6))
        g.append(circle(cx + 9, cy - 3, 3, WHITE, 1.6))
        inner = '<g transform="rotate(%s 55 2)">%s</g>' % (f(swing), "".join(g))
    s.add(inner)
    return s.render()


def balloon(t, crash=False):
    s = Svg(130, 120)
    bob = [0, -1.5, 0, 1.5][t % 4]
    g = []
    env = "M65,4 C98,4 118,24 116,48 C114,66 92,78 82,86 H48 C38,78 16,66 14,48 C12,24 32,4 65,4 Z"
    if crash:
        env = "M60,10 C90,2 112,26 108,44 C112,56 96,66 84,86 H50 C44,74 22,70 24,56 C14,46 20,18 60,10 Z"
    g.append('<path d="M48,86 L52,100 M82,86 L78,100" fill="none" %s/>' % stroke(2.5))
    s.define("envClip%d" % crash, '<clipPath id="envClip%d"><path d="%s"/></clipPath>' % (crash, env))
    g.append(path(env, s.shade(WHITE)))
    stripes = "".join('<path d="M%d,0 C%d,40 %d,70 65,90" fill="none" stroke="%s" stroke-width="14"/>'
                      % (x, x + (65 - x) * 0.2, x + (65 - x) * 0.6, STRIPE) for x in (10, 42, 88, 120))
    g.append('<g clip-path="url(#envClip%d)">%s</g>' % (crash, stripes))
    g.append(path(env, "none"))
    # the face sits on a white patch, clear of the dark stripes
    g.append(ellipse(65, 53, 22, 17, s.shade(WHITE), 2.2))
    # patches
    g.append(rect(26, 34, 16, 14, 2, mix(LEAF, CREAM, 0.3), 2.2, 'transform="rotate(-12 34 41)"'))
    g.append('<path d="M28,38 l3,-2 M30,45 l3,-2 M38,36 l3,-2" %s/>' % stroke(1.5))
    g.append(rect(88, 22, 14, 12, 2, mix(SKY, CREAM, 0.3), 2.2, 'transform="rotate(10 95 28)"'))
    g.append(path("M46,99 H84 L80,116 H50 Z", s.shade(WOOD)))
    g.append('<path d="M48,106 H82" %s/>' % stroke(2))
    if crash:
        g.append(_x_eye(54, 46))
        g.append(_x_eye(76, 46))
        g.append(path("M56,64 C62,60 68,68 74,62", "none", 2.5))
        inner = '<g transform="rotate(-6 65 60)">%s</g>%s' % ("".join(g), _dazed(s, 65, 20, 40, 10, 0))
    else:
        flame = [(6, 9), (5, 11), (6, 10), (5, 12)][t % 4]
        g.insert(1, path("M65,%d C60,%d 62,%d 65,%d C68,%d 70,%d 65,%d Z" % (
            96 - flame[1], 92, 86, 84, 86, 92, 96 - flame[1]), GOLD, 2))
        g.append('<path d="M46,38 L58,44 M84,38 L72,44" fill="none" %s/>' % stroke(3))
        g.append(circle(55, 48, 3, NAVY, 0))
        g.append(circle(75, 48, 3, NAVY, 0))
        g.append(path("M54,64 C60,58 70,58 76,64", "none", 2.8))
        inner = "".join(g)
    s.add('<g transform="translate(0,%s)">%s</g>' % (f(bob), inner))
    return s.render()


def gull(t, crash=False):
    s = Svg(120, 80)
    g = []
    wing_up = [-11, -4, 12, -4][t % 4]  # wing tip y offset: up, level, down, level (the tip stays in the frame)
    body = WHITE
    if crash:
        wing_up = 18
    # back wing
    g.append(path("M56,38 C46,%s 30,%s 16,%s C30,%s 44,%s 62,44 Z" % (
        f(30 + wing_up * 0.5), f(24 + wing_up), f(22 + wing_up), f(34 + wing_up * 0.6), f(42), ), s.shade(GREY_LIGHT)))
    # tail
    g.append(path("M96,40 L116,32 L112,46 L116,56 L94,50 Z", s.shade(GREY_LIGHT)))
    # body
    g.append(path("M26,42 C30,30 50,28 70,32 C86,34 100,38 100,46 C98,56 78,60 56,58 C40,58 28,54 26,42 Z", s.shade(body)))
    # head (facing left, towards the hero)
    g.append(circle(30, 36, 14, s.shade(body)))
    g.append(path("M18,36 L2,42 L18,46 Z", s.shade(GOLD), 2.5))
    g.append(circle(10, 42, 1.6, RED, 0))
    if crash:
        g.append(_x_eye(26, 32, 3.5))
        g.append('<path d="M34,14 l4,6 M42,10 l0,8" %s/>' % stroke(2))
    else:
        g.append(circle(25, 33, 4, WHITE, 2))
        g.append(circle(24, 33.5, 2, NAVY, 0))
        g.append('<path d="M18,26 L32,30" fill="none" %s/>' % stroke(3.4))
    # front wing
    g.append(path("M52,42 C56,%s 72,%s 90,%s C80,%s 70,%s 66,48 Z" % (
        f(34 + wing_up * 0.5), f(24 + wing_up), f(16 + wing_up * 1.1), f(30 + wing_up * 0.7), f(42)), s.shade(mix(GREY_LIGHT, WHITE, 0.5))))
    g.append(path("M82,%s C86,%s 88,%s 90,%s" % (f(20 + wing_up), f(18 + wing_up), f(17 + wing_up), f(16 + wing_up * 1.1)), "none", 4))
    # feet
    g.append('<path d="M60,58 l-2,8 M70,58 l-2,8" fill="none" %s/>' % stroke(3, GOLD))
    inner = "".join(g)
    if crash:
        inner = '<g transform="rotate(14 60 40) translate(0,-4)">%s</g>%s' % (inner, _dazed(s, 40, 18, 26, 6, 10))
    s.add(inner)
    return s.render()


OBSTACLES = {1: cloud, 2: mine, 3: balloon, 4: gull}



def particle_eat():
    s = Svg(24, 24)
    s.add(path(star_points(12, 12, 11, 3.5, 4, -90), s.shade(GOLD), 1.6))
    s.add(circle(12, 12, 2.2, WHITE, 0))
    return s.render()


def particle_wind():
    s = Svg(140, 6)
    g = s.ugrad([(0, WHITE, 0), (0.35, WHITE, 0.95), (0.75, WHITE, 0.8), (1, WHITE, 0)], "wind", 0, 0, 140, 0)
    s.add(rect(0, 1, 140, 4, 2, g, 0))
    return s.render()


def particle_texture():
    s = Svg(32, 32)
    g = s.rgrad([(0, WHITE, 1), (0.45, WHITE, 0.65), (1, WHITE, 0)], "dot")
    s.add(circle(16, 16, 16, g, 0))
    return s.render()


def item_outline(picture, colour, glow, glow_opacity, reach=3, margin=6):
    """The outline an item wears in a run, from the item's own picture: its silhouette grown by a couple of
    pixels in a solid pale colour, so that the item reads on any sky and two neighbours in a pattern stay two
    shapes, and a soft light of its own just outside that. Drawn under every item of the run (never over a
    neighbour) and a little larger on a larger screen. The light reaches `reach` pixels past the item's
    edge before it fades; the picture is `margin` pixels larger than the item's on every side."""
    m = margin
    w, h = (int(v) for v in re.search(r'width="(\d+)" height="(\d+)"', picture).groups())
    inner = picture[picture.index(">", picture.index("<svg")) + 1:picture.rindex("</svg>")]
    s = Svg(w + 2 * m, h + 2 * m)
    s.define("outline", (
        '<filter id="outline" x="-40%%" y="-40%%" width="180%%" height="180%%" color-interpolation-filters="sRGB">'
        '<feMorphology in="SourceAlpha" operator="dilate" radius="2.2" result="grown"/>'
        '<feGaussianBlur in="grown" stdDeviation="0.5" result="edge"/>'
        '<feMorphology in="SourceAlpha" operator="dilate" radius="%s" result="wide"/>'
        '<feGaussianBlur in="wide" stdDeviation="%s" result="soft"/>'
        '<feFlood flood-color="%s" result="c"/><feComposite in="c" in2="edge" operator="in" result="solid"/>'
        '<feFlood flood-color="%s" flood-opacity="%s" result="g"/>'
        '<feComposite in="g" in2="soft" operator="in" result="light"/>'
        '<feMerge><feMergeNode in="light"/><feMergeNode in="solid"/></feMerge></filter>')
        % (f(reach), f(reach / 2 + 0.1), colour, glow, f(glow_opacity)))
    s.add('<g filter="url(#outline)"><g transform="translate(%d,%d)">%s</g></g>' % (m, m, inner))
    return s.render()


def item_outlines(things):
    """The outline of every item: cream for food, gold for the rare ones (power-ups, diamonds, the
    promotions' items), so that they stand out of a row of food."""
    out = {}
    for name, picture in things.items():
        number = name[len("item"):]
        if not name.startswith("item") or not number.isdigit():
            continue
        rare = int(number) > 5
        out["itemOutline" + number] = (item_outline(picture, light(GOLD, 0.45), GOLD, 0.9, 4.5, 9) if rare
                                       else item_outline(picture, CREAM, WHITE, 0.55))
    return out


def fall_smoke():
    """64x56: a puff of the smoke the hero trails as it falls out of the sky: a cluster of round billows,
    each lit from the sky above and shaded below, the back ones darker than the front ones, so that the puff
    has a shape and a volume; no outline, and its edge a little soft, so that the puffs of the trail run
    together into one plume."""
    s = Svg(64, 56)
    body = mix(NAVY, GREY, 0.55)
    s.define("smokeSoft", '<filter id="smokeSoft" x="-20%" y="-20%" width="140%" height="140%">'
                          '<feGaussianBlur stdDeviation="0.9"/></filter>')
    # (x, y, radius, how far towards the back it sits: 0 front, 1 back)
    billows = [(44, 23, 10, 1.0), (20, 26, 10, 0.8), (32, 19, 13, 0.55), (48, 35, 10, 0.35),
               (17, 38, 9, 0.3), (31, 37, 13, 0.0)]
    parts = []
    for i, (x, y, r, back) in enumerate(billows):
        lit = light(body, 0.32 - 0.2 * back)
        mid = light(body, 0.12 - 0.12 * back)
        low = dark(body, 0.18 + 0.1 * back)
        g = s.rgrad([(0, lit, 1), (0.55, mid, 1), (1, low, 1)], "smokeBillow%d" % i, cx=0.5, cy=0.5, r=0.62,
                    fx=0.36, fy=0.28)
        parts.append(ellipse(x, y, r, r * 0.94, g, 0))
    # a glint of the sky on the top of the front billows
    parts.append(ellipse(28, 30, 6, 3, WHITE, 0, 'opacity="0.22"'))
    parts.append(ellipse(29, 15, 5, 2.4, WHITE, 0, 'opacity="0.18"'))
    s.add('<g filter="url(#smokeSoft)">%s</g>' % "".join(parts))
    return s.render()


def hero_aura(colour, key):
    """160x128: the light around the hero while a power-up lasts, in the power-up's colour, soft to nothing
    at its edge so that it reads on any sky. Blended under the hero every frame, it is no larger than it
    needs to be to show around the hero's frame, and carries its own opacity so that it is drawn at full
    alpha, as its spans."""
    s = Svg(160, 128)
    g = s.rgrad([(0, light(colour, 0.5), 0.62), (0.5, colour, 0.52), (0.78, colour, 0.23), (1, colour, 0)], key)
    s.add(ellipse(80, 64, 80, 64, g, 0))
    return s.render()


def hero_ring(colour, key):
    """200x160: a power-up's light as a ring round the hero, clear inside, so that it shows round the glow of
    another power-up lasting at the same time (hero_aura's, which it encircles just outside its bright
    part) as well as on its own; clear inside, it costs only the pixels of the ring."""
    s = Svg(200, 160)
    g = s.rgrad([(0, colour, 0), (0.54, colour, 0), (0.66, light(colour, 0.4), 0.42), (0.74, light(colour, 0.25), 0.55),
                 (0.84, colour, 0.32), (0.93, colour, 0.1), (1, colour, 0)], key)
    s.add(ellipse(100, 80, 100, 80, g, 0))
    return s.render()


def all_things():
    out = {
        "item1": apple(), "item2": cheese(), "item3": drumstick(), "item4": fish(), "item5": cupcake(),
        "item6": coffee(), "item7": mushroom_item(), "item12": diamond_item(), "item13": banana(),
        "particleEat": particle_eat(), "particleWindForce": particle_wind(),
    }
    for n, fn in OBSTACLES.items():
        for t in range(4):
            out["obstacle%d_%04d" % (n, t + 1)] = fn(t)
        out["obstacle%d_crash" % n] = fn(0, True)
    return out
