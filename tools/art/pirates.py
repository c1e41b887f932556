"""The four flying pirates: one parametrised drawing, the frame number drives bob, coat tails and propeller."""

import math

from style import (
    CREAM, GOLD, LEAF, NAVY, RED, SEA, SKIN_DEEP, SKIN_LIGHT, SKIN_WARM, WHITE, WOOD,
    Svg, circle, dark, ellipse, f, light, mix, path, rect, stroke,
)

FRAME_W, FRAME_H = 120, 96
FRAMES = 16

JADE = mix(LEAF, SEA, 0.35)
HAIR = mix(NAVY, WOOD, 0.25)

PIRATES = {
    # prefix: look
    "Animation tre.": dict(coat=RED, skin=SKIN_LIGHT, hat="tricorn", patch=True, trousers=CREAM),
    "piratessa1A3.": dict(coat=light(SEA, 0.12), skin=SKIN_DEEP, hat="bandana", braid=True, cutlass=True, trousers=CREAM),
    "pirataCineseA1.": dict(coat=JADE, skin=SKIN_WARM, hat="topknot", trousers=mix(NAVY, SEA, 0.4)),
    "scimmiaA1.": dict(coat=CREAM, skin=WOOD, hat="bicorne", monkey=True, stripes=True, trousers=WOOD),
}


def _propeller(s, t, pose):
    """Backpack with a mast and a spinning two-blade propeller seen edge-on."""
    out = []
    m = 36 + pose.pack
    out.append(rect(m - 10, 34, 20, 26, 5, s.shade(WOOD)))
    out.append(rect(m - 6, 39, 12, 5, 2, GOLD, 2))
    out.append('<line x1="%s" y1="34" x2="%s" y2="17" %s/>' % (f(m), f(m), stroke(4)))
    a = t * 2 * math.pi * 3 / FRAMES  # three blade turns per loop, never aligned with the frame step
    span = pose.blade * abs(math.cos(a)) + 3
    lean = 4 * math.sin(a)
    out.append(ellipse(m - span / 2, 15 + lean * 0.15, span / 2, 3.2, light(GOLD, 0.1), 2.5))
    out.append(ellipse(m + span / 2, 15 - lean * 0.15, span / 2, 3.2, dark(GOLD, 0.1), 2.5))
    out.append(circle(m, 15, 3.5, RED, 2.5))
    return out


def _tails(s, look, t, pose):
    ph = 2 * math.pi * t / FRAMES
    fl = math.sin(ph)
    fl2 = math.sin(ph + 1.3)
    c = look["coat"]
    x = pose.trail(48, pose.tails)
    d = "M48,52 C%s,52 %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,76 50,74 Z" % (
        x(36), x(22), f(54 + fl * 3), x(6), f(58 + fl * 7), x(14), f(63 + fl * 5), x(18), f(68 + fl2 * 4),
        x(12), f(76 + fl2 * 7), x(26), f(78 + fl2 * 3), x(38))
    return [path(d, s.shade(dark(c, 0.12)))]


def _legs(s, look, t, pose):
    ph = 2 * math.pi * t / FRAMES
    k = math.sin(ph) * 2.0
    tr = look["trousers"]
    boot = mix(NAVY, WOOD, 0.35) if not look.get("monkey") else dark(WOOD, 0.2)
    out = []
    # back leg, then front leg
    # the boots stay inside the frame at the lowest bob, so no picture cuts a sole off flat
    x = pose.trail(52, pose.legs)
    back = "M52,68 C%s,73 %s,%s %s,%s" % (x(44), x(34), f(76 - k), x(26), f(78 - k))
    out.append(path(back, "none", 12, ""))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>'
               % (back, dark(tr, 0.12)))
    out.append(ellipse(float(x(22)), 78 - k, 8, 5.5, boot, 3))
    x = pose.trail(56, pose.legs)
    front = "M56,72 C%s,78 %s,%s %s,%s" % (x(50), x(40), f(81 + k), x(32), f(83 + k))
    out.append(path(front, "none", 12, ""))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (front, tr))
    out.append(ellipse(float(x(28)), 83 + k, 8.5, 5, light(boot, 0.1), 3))
    return out


def _torso(s, look):
    c = look["coat"]
    out = []
    body = "M46,46 C52,40 70,38 80,44 C86,50 84,66 78,74 C70,80 54,80 46,74 C40,66 40,52 46,46 Z"
    out.append(path(body, s.shade(c)))
    if look.get("stripes"):
        s.define("torsoClip", '<clipPath id="torsoClip"><path d="%s"/></clipPath>' % body)
        stripes = "".join(
            '<rect x="38" y="%d" width="50" height="4" fill="%s"/>' % (y, RED) for y in range(44, 80, 8))
        out.append('<g clip-path="url(#torsoClip)">%s</g>' % stripes)
        out.append(path(body, "none"))
    else:
        # lapel and buttons
        out.append(path("M76,46 C72,54 72,64 76,72", "none", 2))
        out.append(circle(79, 56, 1.8, GOLD, 1.2))
        out.append(circle(79, 64, 1.8, GOLD, 1.2))
    # belt
    out.append(path("M43,66 C54,71 70,71 82,66 L81,72 C70,77 54,77 44,72 Z", mix(NAVY, WOOD, 0.4), 2))
    out.append(rect(58, 66.5, 9, 8, 2, GOLD, 2))
    if look.get("cutlass"):
        out.append(path("M52,73 C44,82 34,86 24,86 C32,82 40,78 46,70 Z", light(WHITE, 0), 2))
        out.append(path("M47,68 L55,76", "none", 4))
        out.append(circle(51, 72, 3, GOLD, 2))
    return out


def _arm(s, look, t):
    ph = 2 * math.pi * t / FRAMES
    k = math.sin(ph + 0.6) * 1.5
    c = look["coat"]
    hand = look["skin"] if not look.get("monkey") else mix(WOOD, CREAM, 0.45)
    out = []
    out.append(path("M70,58 C80,55 92,%s 103,%s" % (f(53 + k), f(51 + k)), "none", 15))
    out.append('<path d="M70,58 C80,55 92,%s 103,%s" fill="none" stroke="%s" stroke-width="9" stroke-linecap="round"/>'
               % (f(53 + k), f(51 + k), light(c, 0.08)))
    out.append(circle(108, 50 + k, 6.5, hand, 3))
    return out


def _head(s, look, t):
    ph = 2 * math.pi * t / FRAMES
    skin = look["skin"]
    out = []
    hx, hy = 86, 32
    if look.get("braid"):
        w = math.sin(ph)
        pts = [(72, 32), (66, 40 + w), (58, 45 + w * 2), (50, 48 + w * 3), (42, 49 + w * 4)]
        for i, (x, y) in enumerate(pts[1:]):
            out.append(ellipse(x, y, 6.5 - i * 0.6, 4.8 - i * 0.4, HAIR, 2.5))
        out.append(circle(37, 49 + w * 4, 3, RED, 2))
    if look.get("hat") == "topknot":
        out.append(circle(hx - 8, hy - 16, 7, HAIR, 3))  # hair bun sits behind the crown
        out.append(rect(hx - 12, hy - 13, 8, 4, 1.5, GOLD, 2))
    if look.get("monkey"):
        out.append(circle(hx - 13, hy - 4, 6.5, WOOD, 3))
        out.append(circle(hx - 13, hy - 4, 3, mix(WOOD, CREAM, 0.5), 0))
    out.append(circle(hx, hy, 16.5, s.shade(skin)))
    if look.get("monkey"):
        out.append(path("M80,30 C80,22 100,20 101,31 C104,40 96,46 88,45 C80,44 78,38 80,30 Z",
                        mix(WOOD, CREAM, 0.72), 2.5))
    if look.get("hat") == "topknot":
        out.append(path("M70,32 C68,18 80,13 90,15 C98,16 103,22 102,26 C94,22 84,22 76,26 C74,28 72,31 70,32 Z", HAIR, 2.5))
    if look.get("hat") == "bandana":
        out.append(path("M70,28 C70,14 86,11 96,17 C101,20 103,24 102,27 C92,23 80,24 70,28 Z", s.shade(RED), 2.5))
        out.append(circle(86, 17, 1.6, WHITE, 0))
        out.append(circle(79, 20, 1.6, WHITE, 0))
        w = math.sin(ph * 1.0 + 0.8)
        out.append(path("M71,26 C64,24 58,%s 54,%s C60,%s 64,30 70,30 Z" % (f(20 + w * 3), f(22 + w * 4), f(28 + w * 2)), RED, 2.5))
    # eyes: the same friendly eyes for every pirate
    ex1, ex2, ey = 88, 98, 31
    out.append(ellipse(ex1, ey, 3.4, 4.2, WHITE, 2))
    out.append(circle(ex1 + 1, ey + 0.5, 1.8, NAVY, 0))
    out.append(circle(ex1 + 1.6, ey - 0.6, 0.6, WHITE, 0))
    if look.get("patch"):
        out.append('<path d="M74,24 L104,35" %s fill="none"/>' % stroke(2))
        out.append(ellipse(ex2, ey + 1, 4.6, 4.6, NAVY, 0))
    else:
        out.append(ellipse(ex2, ey, 3.0, 4.0, WHITE, 2))
        out.append(circle(ex2 + 0.9, ey + 0.5, 1.7, NAVY, 0))
        out.append(circle(ex2 + 1.5, ey - 0.6, 0.6, WHITE, 0))
    # brows
    out.append('<path d="M84,24 Q88,22 92,24" fill="none" %s/>' % stroke(1.8))
    # smile / grin
    if look.get("patch"):
        out.append(path("M86,39 C90,45 98,45 101,38 C96,40 90,40 86,39 Z", WHITE, 2))
    else:
        out.append('<path d="M88,40 Q94,44 100,39" fill="none" %s/>' % stroke(2.2))
    # cheek
    out.append(circle(84, 38, 2.6, mix(skin, RED, 0.35), 0, 'opacity="0.6"'))
    if look.get("hat") == "tricorn":
        hat = mix(NAVY, SEA, 0.3)
        out.append(path("M64,22 C70,18 74,8 86,6 C98,6 104,12 108,20 C100,16 96,24 86,22 C78,20 72,24 64,22 Z", s.shade(hat)))
        out.append(path("M66,22 C74,24 80,21 86,22 C96,24 100,17 107,20", "none", 2, color=GOLD))
        out.append(circle(86, 13, 3, WHITE, 1.5))
    if look.get("hat") == "bicorne":
        hat = mix(NAVY, SEA, 0.3)
        out.append(path("M74,18 C76,8 84,5 90,5 C96,5 102,10 103,18 C94,15 82,15 74,18 Z", s.shade(hat), 2.5))
        out.append(path("M76,17 C84,14 94,14 102,17", "none", 1.8, color=GOLD))
        out.append(circle(89, 10, 2, WHITE, 1.2))
    return out


def _monkey_tail(s, t, pose):
    ph = 2 * math.pi * t / FRAMES
    w = math.sin(ph)
    x = pose.trail(44, pose.tail)
    d = "M44,70 C%s,74 %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s" % (
        x(30), x(20), f(66 + w * 3), x(12), f(58 + w * 4), x(4), f(50 + w * 4), x(4), f(40 + w * 3),
        x(10), f(38 + w * 3), x(14), f(37 + w * 3), x(16), f(42 + w * 2), x(13), f(45 + w * 2))
    return [
        '<path d="%s" fill="none" %s/>' % (d, stroke(9)),
        '<path d="%s" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (d, WOOD),
    ]


class Pose:
    """How far what trails behind the pirate reaches back: 1 as drawn, less to tuck it in towards the body.
    `pack` moves the backpack and its propeller along, `blade` is the longest a blade shows edge-on, `shift`
    moves the whole figure across its box."""

    def __init__(self, tails=1.0, legs=1.0, tail=1.0, pack=0.0, blade=17.0, shift=0.0):
        self.tails, self.legs, self.tail, self.pack, self.blade, self.shift = tails, legs, tail, pack, blade, shift

    @staticmethod
    def trail(anchor, reach):
        """x -> the x of a point that trails behind `anchor`, its reach scaled, as SVG text."""
        return lambda x: f(anchor - (anchor - x) * reach)


# The pictures that frame the pirate themselves (the menu's, the preloader's, the exit dialog's) show it at
# full stretch.
SPREAD = Pose()
# In flight the run holds the frame's middle only the frame's own width from the screen's left edge, so on a
# screen drawn at over twice the design's size the frame's left columns lie off the screen: coat tails, boots
# and tail are tucked in and the figure stands to the right of its box, so that all of it shows, with a
# little air, up to 2560x1440 (a frame drawn 2.67 times as large loses its 15 leftmost columns there). The
# figure's middle then lies 9 px right of the frame's, which GameConstants::FIGURE_SHIFT tells the game.
FLIGHT = Pose(tails=0.64, legs=0.75, tail=0.52, pack=2.0, blade=14.0, shift=1.5)


def pirate_group(s, prefix, t, pose=SPREAD):
    """The drawing of one frame inside a 120x96 box, as a list of SVG elements."""
    look = PIRATES[prefix]
    ph = 2 * math.pi * t / FRAMES
    bob = 1.8 * math.sin(ph)
    parts = []
    if look.get("monkey"):
        parts += _monkey_tail(s, t, pose)
    else:
        parts += _tails(s, look, t, pose)
    parts += _legs(s, look, t, pose)
    parts += _propeller(s, t, pose)
    parts += _torso(s, look)
    parts.append('<g transform="translate(0,-2)">%s</g>' % "".join(_head(s, look, t)))
    parts += _arm(s, look, t)
    return '<g transform="translate(%s,%s)">%s</g>' % (f(pose.shift), f(bob + 1), "".join(parts))


def frame_svg(prefix, t):
    s = Svg(FRAME_W, FRAME_H)
    s.add(pirate_group(s, prefix, t, FLIGHT))
    return s.render()


def frames():
    """name -> svg text for all 64 flight frames."""
    out = {}
    for prefix in PIRATES:
        for t in range(FRAMES):
            out["%s%04d" % (prefix, t + 1)] = frame_svg(prefix, t)
    return out


def scaled_pirate(s, prefix, t, x, y, scale):
    return '<g transform="translate(%s,%s) scale(%s)">%s</g>' % (f(x), f(y), f(scale), pirate_group(s, prefix, t))



# The frame the store shows of each pirate, as the game's catalogue names it.
STORE_FRAMES = {"Animation tre.": 15, "piratessa1A3.": 16, "pirataCineseA1.": 12, "scimmiaA1.": 12}
LOCKED_FILL = mix(NAVY, SEA, 0.3)
RIM = mix(GOLD, CREAM, 0.45)
# The store shows its pirate this many times the frame's size; the locked picture is drawn at that size, so
# that its thin rim light stays crisp.
STORE_ZOOM = 1.75


def locked_name(prefix):
    """The store's locked picture of a pirate: its still frame's name after "storeLocked "."""
    return "storeLocked %s%04d" % (prefix, STORE_FRAMES[prefix])


def locked_svg(prefix):
    """The pirate the store shows before it is unlocked: the still frame as a clean navy silhouette, a shade
    lighter at the top, lit from behind by the sunset that the store's backdrop sets behind it: a warm rim
    along its upper edges and a faint one all round."""
    w, h = int(FRAME_W * STORE_ZOOM), int(FRAME_H * STORE_ZOOM)
    s = Svg(w, h)
    group = '<g transform="scale(%s)">%s</g>' % (f(STORE_ZOOM), pirate_group(s, prefix, STORE_FRAMES[prefix] - 1, FLIGHT))
    s.define("lockedLook",
             '<filter id="lockedLook" filterUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d" '
             'color-interpolation-filters="sRGB">'
             # the shape in one navy
             '<feFlood flood-color="%s"/>'
             '<feComposite in2="SourceAlpha" operator="in" result="shape"/>'
             # a soft glow inside its upper edges, where the light behind it wraps round
             '<feOffset in="SourceAlpha" dx="-3" dy="12" result="low"/>'
             '<feComposite in="SourceAlpha" in2="low" operator="out" result="upper"/>'
             '<feGaussianBlur in="upper" stdDeviation="4" result="upperSoft"/>'
             '<feComposite in="upperSoft" in2="SourceAlpha" operator="in" result="upperIn"/>'
             '<feFlood flood-color="%s" flood-opacity="0.45"/>'
             '<feComposite in2="upperIn" operator="in" result="glow"/>'
             # a thin ring all round: the shape less the shape eroded by a pixel and a half
             '<feMorphology in="SourceAlpha" operator="erode" radius="1.5" result="inner"/>'
             '<feComposite in="SourceAlpha" in2="inner" operator="out" result="ring"/>'
             '<feFlood flood-color="%s" flood-opacity="0.5"/>'
             '<feComposite in2="ring" operator="in" result="ringLit"/>'
             # the rim on the upper edges: the shape less itself moved down and a little left
             '<feOffset in="SourceAlpha" dx="-1.6" dy="3.6" result="moved"/>'
             '<feComposite in="SourceAlpha" in2="moved" operator="out" result="top"/>'
             '<feFlood flood-color="%s"/>'
             '<feComposite in2="top" operator="in" result="rim"/>'
             '<feMerge><feMergeNode in="shape"/><feMergeNode in="glow"/><feMergeNode in="ringLit"/>'
             '<feMergeNode in="rim"/></feMerge>'
             '</filter>' % (w, h, LOCKED_FILL, light(LOCKED_FILL, 0.3), RIM, RIM))
    s.add('<g filter="url(#lockedLook)">%s</g>' % group)
    return s.render()


def locked_frames():
    """name -> svg text of the four pirates' locked pictures."""
    return {locked_name(prefix): locked_svg(prefix) for prefix in PIRATES}
