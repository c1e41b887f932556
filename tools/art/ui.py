"""Buttons, badges and icons: one button template with the caption drawn in."""

import math

from style import (
    CREAM, GOLD, GREY, GREY_DARK, GREY_LIGHT, LEAF, LINE, LINE_SMALL, NAVY, ORANGE, RED, SEA, SKY, SKY_DEEP,
    SUNSET, WHITE, WOOD, Svg, caption, circle, dark, ellipse, f, heart_path, light, mix, path, rect,
    star_points, stroke, text,
)


def _button_face(s, w, h, top, bottom, edge, radius=14):
    """Rounded face with a 3 px darker bottom edge and a soft gloss."""
    o = LINE / 2
    out = [
        rect(o, o + 3, w - 2 * o, h - 2 * o - 3, radius, edge),
        rect(o, o, w - 2 * o, h - 2 * o - 3, radius, s.vgrad(top, bottom)),
        rect(o + 5, o + 3, w - 2 * o - 10, (h - 2 * o - 3) * 0.42, max(radius - 5, 3), WHITE, 0, 'opacity="0.28"'),
    ]
    return out


def padlock(x, y, sc=1.0, fill=GREY_LIGHT, opened=False):
    """A small padlock whose body's top-left corner is at (x, y); opened, its shackle stands up out of the
    body's left side, swung open."""
    w, h = 16 * sc, 13 * sc
    lift = 5 * sc if opened else 0
    return (
        '<path d="M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s" fill="none" %s/>'
        % (f(x + 3.5 * sc), f(y - lift), f(y - 4 * sc - lift), f(4.5 * sc), f(4.5 * sc), f(x + 12.5 * sc),
           f(y - 4 * sc - lift), f(y - lift - (2 * sc if opened else 0)), stroke(3 * sc if sc < 1 else 3))
        + rect(x, y, w, h, 3 * sc, fill, 2)
        + circle(x + w / 2, y + h / 2 - 1, 1.8 * sc, NAVY, 0)
    )


ICE = mix(WHITE, SKY, 0.28)  # the lit diamond: near-white cyan
ICE_DEEP = mix(WHITE, SKY, 0.5)
# The line of the HUD's empty heart and unlit diamonds: pale enough to read on its navy plate.
HUD_LINE = mix(WHITE, SKY, 0.55)
# The unlit diamonds, a step further into the plate than the other unlit icons: ten of them stand by the lit
# ones, which must read apart at a glance even where the icons are small.
HUD_DIM = mix(HUD_LINE, "#34477A", 0.45)


def padlock_icon(opened=False):
    """28x34: the padlock beside the price of a pirate the player has not unlocked yet in the store; opened
    while the balance covers the price."""
    s = Svg(28, 34)
    # Open, the shackle is lifted and swung up about its right leg, which stays in the body, so that its left
    # one stands well clear of it.
    shackle = "M7,16 V11.5 A7,7 0 0 1 21,11.5 V16" if not opened else "M21,16 V11.5 A7,7 0 0 0 7,11.5 V12.5"
    turn = ' transform="rotate(22 21 16)"' if opened else ""
    s.add('<path d="%s" fill="none" %s%s/>' % (shackle, stroke(7), turn))
    s.add('<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"%s/>' % (shackle, GREY_LIGHT, turn))
    s.add(rect(2, 15, 24, 17, 4, s.shade(GOLD), LINE_SMALL))
    s.add(circle(14, 22, 3, NAVY, 0))
    s.add(path("M12.6,23 L11.8,28 H16.2 L15.4,23 Z", NAVY, 0))
    s.add(rect(5, 17, 18, 3, 1.5, WHITE, 0, 'opacity="0.45"'))
    return s.render()


def store_selected():
    """130x36: marks the pirate the player flies with in the store: a navy tag with a white tick."""
    s = Svg(130, 36)
    s.add(rect(2, 2, 126, 32, 16, WHITE, 2.5))
    s.add(rect(5, 5, 120, 26, 13, s.vgrad(NAVY_FACE[0], NAVY_FACE[1]), 0))
    s.add(tick(13, 19, 0.75))
    s.add(caption(76, 18, "SELECTED", 92, 16, outline_w=0))
    return s.render()


def tick(x, y, sc=1.0, color=WHITE):
    d = "M%s,%s L%s,%s L%s,%s" % (f(x), f(y), f(x + 6 * sc), f(y + 6 * sc), f(x + 17 * sc), f(y - 6 * sc))
    return ('<path d="%s" fill="none" %s/>' % (d, stroke(7 * sc)) +
            '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, color, f(3.4 * sc)))


NAVY_FACE = (mix(NAVY, SEA, 0.45), mix(NAVY, SEA, 0.12), dark(NAVY, 0.5))
# The quieter of two answers: the sky's blues, which stand back from the gold-to-orange of the one to take.
QUIET_FACE = (mix(SKY, SEA, 0.3), mix(SEA, NAVY, 0.1), dark(SEA, 0.45))
# The caption of a button that cannot be pressed: a slate between the navy and the face's darkest grey.
DISABLED_INK = mix(NAVY, GREY_DARK, 0.3)


def button(w, h, label, disabled=False, icon=None, max_size=None, ribbon=None, face=None, spacing=0,
           condensed=False, pad=16):
    """face: (top, bottom, edge) colours; gold-to-orange unless given (navy marks a state that is on).
    spacing: extra room between the letters, and a finer stroke, so that a long caption on a small button
    keeps its letters apart. condensed: the narrower face, so that a row of buttons of one size keeps one
    caption size however long their words; pad: the room each side of the caption."""
    s = Svg(w, h)
    if disabled:
        s.body += _button_face(s, w, h, GREY_LIGHT, GREY, GREY_DARK)
    else:
        s.body += _button_face(s, w, h, *(face or (light(GOLD, 0.15), ORANGE, dark(ORANGE, 0.3))))
    lx, avail = w / 2, w - 2 * pad
    lock = 0.8 if spacing else 1.0
    if icon == "play":
        # a round navy badge with a white triangle before the caption: the menu's first call to action
        badge_r = (h - 3) * 0.3
        avail -= badge_r * 2 + 10
        lx += badge_r + 5
    elif icon or disabled:
        avail -= 26 * lock
        lx += 13 * lock
    if ribbon:
        # the caption moves left, clear of the tag in the top-right corner
        tag_x = w - RIBBON_W - 3
        lx, avail = (tag_x - 2) / 2 + 4, tag_x - 2 - 24
    size = max_size or int((h - 3) * 0.42)
    kw = {"fill": WHITE}
    if spacing:
        kw["extra"] = 'letter-spacing="%s"' % f(spacing)
        kw["outline_w"] = 1.5
        avail -= spacing * (len(label) - 1)
    if disabled:
        # solid slate letters on the pale face, unoutlined: a pale caption held by a navy line blurs into a
        # grey smudge on a small screen
        kw["fill"], kw["outline_w"] = DISABLED_INK, 0
    s.add(caption(lx, (h - 3) / 2 + 1, label, avail, size, condensed, **kw))
    if disabled:
        s.add(padlock(12 * lock, (h - 3) / 2 - 3 * lock, lock))
    elif icon == "tick":
        s.add(tick(13, (h - 3) / 2 + 1, 1.0))
    elif icon == "unlock":
        s.add(padlock(14, (h - 3) / 2 - 2, 1.15, GOLD, opened=True))
    elif icon == "play":
        s.add(play_badge(s, w, h, label, avail, size, lx))
    if ribbon:
        s.add(ribbon_badge(w - RIBBON_W - 3, 3, RIBBON_W, 19, ribbon))
    return s.render()


def play_badge(s, w, h, label, avail, size, lx):
    """The play badge, set against the caption so that the two stand centred together on the face."""
    from style import fit_size, text_width
    r = (h - 3) * 0.3
    cy = (h - 3) / 2 + 1
    caption_w = text_width(label, fit_size(label, avail, size))
    cx = lx - caption_w / 2 - 10 - r
    tri = "M%s,%s L%s,%s L%s,%s Z" % (f(cx - r * 0.32), f(cy - r * 0.52), f(cx + r * 0.58), f(cy), f(cx - r * 0.32), f(cy + r * 0.52))
    return circle(cx, cy, r, s.vgrad(NAVY_FACE[0], NAVY_FACE[1], "playbadge"), LINE) + path(tri, WHITE, 2.5)


RIBBON_W = 50  # the NEW! tag's width, in the button's top-right corner


def ribbon_badge(x, y, w, h, label):
    """A navy tag with a notched left end and a white caption: far in lightness from the gold face."""
    d = "M%s,%s H%s V%s H%s L%s,%s Z" % (
        f(x), f(y), f(x + w), f(y + h), f(x), f(x + 6), f(y + h / 2))
    return path(d, NAVY, 2, color=WHITE) + caption(x + w / 2 + 3, y + h / 2, label, w - 10, 12, outline_w=0)


def arrow_button(w, h, direction, off=False):
    """The store's browse arrows; off, the empty place of one that is not offered at the first or the last
    pirate: the same shape in pale greys, so that the pirate keeps an arrow's place on either side."""
    s = Svg(w, h)
    if off:
        s.body += _button_face(s, w, h, GREY_LIGHT, GREY, GREY_DARK, radius=18)
    else:
        s.body += _button_face(s, w, h, light(GOLD, 0.15), ORANGE, dark(ORANGE, 0.3), radius=18)
    cy = (h - 3) / 2
    d = "M26,%s H44 V%s L60,%s L44,%s V%s H26 Z" % (f(cy - 8), f(cy - 18), f(cy), f(cy + 18), f(cy + 8))
    g = path(d, GREY_LIGHT if off else WHITE, 3, color=GREY_DARK if off else NAVY)
    if direction == "prev":
        g = '<g transform="translate(%d,0) scale(-1,1)">%s</g>' % (w, g)
    s.add(g)
    return s.render()


def store_new():
    """90x40: the NEW! tag over a pirate seen for the first time: a navy tag whose point at the bottom points
    down at the pirate under it."""
    s = Svg(90, 40)
    s.add(path("M14,3 H76 A11,11 0 0 1 76,25 H53 L45,36 L37,25 H14 A11,11 0 0 1 14,3 Z", NAVY, 2.5, color=WHITE))
    s.add(caption(45, 14.5, "NEW!", 60, 18, outline_w=0, fill=GOLD))
    return s.render()


def coin(s, cx, cy, r, width=LINE):
    return (circle(cx, cy, r, s.shade(GOLD), width)
            + circle(cx, cy, r * 0.68, "none", max(width - 1, 1), 'stroke-opacity="0.35"')
            + text(cx, cy + r * 0.38, "C", r * 1.05, fill=dark(GOLD, 0.25), outline_w=0))


def coin_consum():
    s = Svg(48, 48)
    s.add(coin(s, 24, 24, 20))
    s.add(path(star_points(36, 10, 7, 3), WHITE, 1.5))
    return s.render()


def heart(w, h, full, width):
    s = Svg(w, h)
    sc = min((w - width - 1) / 2.1, (h - width - 1) / 1.9)  # the outline stays inside the frame
    cx, cy = w / 2, h / 2 - sc * 0.02
    if full:
        s.add(path(heart_path(cx, cy, sc), s.shade(RED), width))
        s.add(ellipse(cx - sc * 0.45, cy - sc * 0.35, sc * 0.22, sc * 0.14, WHITE, 0, 'opacity="0.8"'))
    else:
        # empty: an outline only, no fill, and an inner ring, in a pale line that reads on the HUD's navy plate
        s.add(path(heart_path(cx, cy, sc), "none", width, color=HUD_LINE))
        s.add(path(heart_path(cx, cy, sc * 0.55), "none", 1, 'opacity="0.6"', color=HUD_LINE))
    return s.render()


def diamond_shape(s, w, h, lit, width):
    cx = w / 2
    top, mid, bot = h * 0.12, h * 0.38, h * 0.92
    l, r = w * 0.06, w * 0.94
    outline = "M%s,%s H%s L%s,%s L%s,%s L%s,%s Z" % (
        f(w * 0.26), f(top), f(w * 0.74), f(r), f(mid), f(cx), f(bot), f(l), f(mid))
    out = []
    if lit:
        # near-white cyan with white facets: brighter than any sky it flies in
        out.append(path(outline, s.vgrad(WHITE, ICE, "ice"), width))
        crown = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f(w * 0.26), f(top), f(w * 0.36), f(mid), f(l), f(mid), f(w * 0.26), f(top))
        out.append(path(crown, WHITE, 0))
        out.append(path("M%s,%s L%s,%s L%s,%s Z" % (f(w * 0.64), f(mid), f(r), f(mid), f(cx), f(bot)), ICE_DEEP, 0))
        out.append('<path d="M%s,%s H%s M%s,%s L%s,%s L%s,%s M%s,%s L%s,%s L%s,%s" fill="none" %s opacity="0.55"/>' % (
            f(l), f(mid), f(r), f(w * 0.26), f(top), f(w * 0.36), f(mid), f(cx), f(bot),
            f(w * 0.74), f(top), f(w * 0.64), f(mid), f(cx), f(bot), stroke(max(width - 1.5, 0.8))))
        out.append(path(outline, "none", width))
        out.append(path(star_points(w * 0.8, h * 0.16, w * 0.14, w * 0.04, 4, 0), WHITE, 0))
    else:
        # unlit: a hollow outline, like the empty heart, in a dimmer line
        out.append(path(outline, "none", width, color=HUD_DIM))
        inner = "M%s,%s H%s L%s,%s L%s,%s L%s,%s Z" % (
            f(w * 0.34), f(top + h * 0.12), f(w * 0.66), f(w * 0.8), f(mid), f(cx), f(bot - h * 0.2), f(w * 0.2), f(mid))
        out.append(path(inner, "none", 1, 'opacity="0.45"', color=HUD_DIM))
    return out


def diamond_icon(w, h, lit, width):
    s = Svg(w, h)
    s.body += diamond_shape(s, w, h, lit, width)
    return s.render()


def mug(s, x, y, sc, lit=True):
    """A coffee mug drawn in a 46x52 box at scale sc, top-left at (x, y)."""
    cup = RED if lit else "none"
    w = LINE if sc >= 0.9 else LINE_SMALL
    g = []
    if lit:
        for i, x0 in enumerate((14, 24)):
            g.append('<path d="M%d,18 C%d,12 %d,10 %d,4" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" opacity="0.9"/>'
                     % (x0, x0 - 5, x0 + 5, x0, mix(WHITE, NAVY, 0.3), f(3 / sc if sc < 0.9 else 3)))
    handle = "M34,28 C43,26 43,44 32,42"
    if lit:
        g.append(path(handle, "none", w * 3.4 / sc if sc < 0.9 else 9))
        g.append(path(handle, "none", 4 / sc if sc < 0.9 else 4, color=cup))
    else:
        g.append(path(handle, "none", w / sc))
    g.append(path("M6,22 H38 L35,46 C34,49 31,50 28,50 H16 C13,50 10,49 9,46 Z",
                  s.shade(cup) if lit else "none", w / sc))
    g.append(path("M7,28 H37 L36,34 H8 Z", CREAM if lit else "none", (w / sc) * 0.6 if lit else 0))
    g.append(ellipse(22, 22, 16, 3.5, mix(WOOD, NAVY, 0.2) if lit else "none", w / sc))
    return '<g transform="translate(%s,%s) scale(%s)">%s</g>' % (f(x), f(y), f(sc), "".join(g))


def mushroom(s, cx, cy, sc, lit=True):
    """A red-capped mushroom with white dots, drawn around (cx, cy) for a 48x46 box at scale sc."""
    w = (LINE if sc >= 0.9 else LINE_SMALL) / sc
    g = []
    g.append(path("M16,26 C14,36 14,42 18,44 H30 C34,42 34,36 32,26 Z", s.shade(CREAM) if lit else "none", w))
    g.append(path("M3,27 C2,12 14,3 24,3 C34,3 46,12 45,27 C38,30 10,30 3,27 Z", s.shade(RED) if lit else "none", w))
    if lit:
        for (x, y, r) in ((14, 15, 4.5), (27, 10, 3.6), (36, 19, 3.8), (23, 21, 3.0)):
            g.append(circle(x, y, r, WHITE, w * 0.5))
    else:
        for (x, y, r) in ((14, 15, 4.5), (27, 10, 3.6), (36, 19, 3.8)):
            g.append(circle(x, y, r, "none", w * 0.6))
    g.append(circle(21, 36, 1.5, NAVY, 0))
    g.append(circle(27, 36, 1.5, NAVY, 0))
    return '<g transform="translate(%s,%s) scale(%s) translate(-24,-23)">%s</g>' % (f(cx), f(cy), f(sc), "".join(g))


def pause_button():
    s = Svg(52, 52)
    s.add(circle(26, 27, 23, dark(ORANGE, 0.3)))
    s.add(circle(26, 25, 23, s.vgrad(light(GOLD, 0.15), ORANGE)))
    s.add(rect(16, 14, 7, 22, 2.5, WHITE, 2.5))
    s.add(rect(29, 14, 7, 22, 2.5, WHITE, 2.5))
    return s.render()


def close_button():
    """The house ad's close control: a round gold button with a white cross, like the sound button."""
    s = Svg(56, 56)
    s.add(circle(28, 29, 25, dark(ORANGE, 0.3)))
    s.add(circle(28, 27, 25, s.vgrad(light(GOLD, 0.15), ORANGE)))
    cross = "M19,18 L37,36 M37,18 L19,36"
    s.add('<path d="%s" fill="none" %s/>' % (cross, stroke(10)))
    s.add('<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (cross, WHITE))
    return s.render()


def sound_button(on, t=0):
    s = Svg(56, 56)
    # A pale rim outside the navy one keeps the button's round edge where it stands on the game over's dimmed
    # sky, which is as dark as the navy.
    s.add('<circle cx="28" cy="28" r="26.6" fill="none" stroke="%s" stroke-width="1.8" stroke-opacity="0.7"/>'
          % CREAM)
    s.add(circle(28, 29, 25, dark(ORANGE, 0.3)))
    s.add(circle(28, 27, 25, s.vgrad(light(GOLD, 0.15), ORANGE)))
    s.add(path("M12,22 H19 L29,13 V41 L19,32 H12 Z", WHITE, 2.5))
    if on:
        # The waves pulse out and back over the four frames; the resting ones stay plainly lit, so that every
        # frame reads as sound on.
        lit_waves = (1, 2, 3, 2)[t % 4]
        for i in range(3):
            r = 7 + i * 6
            lit = i < lit_waves
            d = "M%s,%s A%s,%s 0 0 1 %s,%s" % (f(31 + r * 0.6), f(27 - r * 0.8), f(r), f(r), f(31 + r * 0.6), f(27 + r * 0.8))
            s.add('<path d="%s" fill="none" %s/>' % (d, stroke(6 if lit else 5)))
            s.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                  % (d, WHITE if lit else CREAM, "2.5" if lit else "1.8"))
    else:
        s.add('<path d="M34,20 L46,34 M46,20 L34,34" fill="none" %s/>' % stroke(7))
        s.add('<path d="M34,20 L46,34 M46,20 L34,34" fill="none" stroke="%s" stroke-width="3.4" stroke-linecap="round"/>' % RED)
    return s.render()


def coins_pile(checked):
    s = Svg(56, 48)
    for (x, y) in ((14, 38), (28, 40), (42, 38), (21, 30), (35, 30), (28, 21)):
        s.add(ellipse(x, y, 11, 5, dark(GOLD, 0.15), LINE_SMALL))
        s.add(ellipse(x, y - 3, 11, 5, s.shade(GOLD), LINE_SMALL))
    if checked:
        # A day won: the tick is large enough to read on a phone's streak row.
        s.add(circle(43.5, 12, 11.5, NAVY, LINE_SMALL))
        s.add(tick(37.4, 13, 0.72))
    return s.render()


def bonus_day(n):
    s = Svg(60, 60)
    # The disc fills most of the sun, so that "DAY" still reads where the streak row is drawn small.
    s.add(path(star_points(30, 31, 29, 23, 12, -90), s.shade(GOLD)))
    s.add(circle(30, 31, 20, s.shade(SUNSET), 2))
    s.add(caption(30, 23.5, "DAY", 30, 12))
    s.add(caption(30, 38, str(n), 22, 18))
    return s.render()


def mission_complete():
    s = Svg(170, 70)
    # white, so it stands far in lightness from the dimmed run behind the game-over panel
    s.add(path("M4,24 H26 V58 H4 L12,41 Z", GREY_LIGHT))
    s.add(path("M166,24 H144 V58 H166 L158,41 Z", GREY_LIGHT))
    s.add(path("M16,12 C60,6 110,6 154,12 V52 C110,46 60,46 16,52 Z", s.vgrad(WHITE, mix(WHITE, CREAM, 0.6), "ribbon")))
    s.add(caption(85, 24, "MISSION", 120, 16, fill=NAVY, outline_w=0))
    s.add(caption(85, 41, "COMPLETE!", 128, 17, fill=NAVY, outline_w=0))
    s.add(path(star_points(24, 14, 9, 4), GOLD, 2))
    s.add(path(star_points(146, 14, 9, 4), GOLD, 2))
    return s.render()


def event_banana():
    s = Svg(150, 110)
    s.add(path("M8,20 C50,12 100,12 142,20 V70 C100,62 50,62 8,70 Z", s.shade(LEAF)))
    s.add(caption(75, 33, "BANANA", 118, 22))
    s.add(caption(75, 55, "FEST!", 100, 22))
    s.add('<g transform="translate(50,66) scale(0.95)">%s</g>' % banana_group(s))
    return s.render()


def banana_group(s):
    """A banana bunch in a 52x44 box."""
    yel = mix(GOLD, SUNSET, 0.15)  # mid-tone yellow, apart from white
    g = []
    for i, rot in enumerate((-28, -8, 14)):
        g.append('<g transform="rotate(%d 12 36)">%s</g>' % (
            rot, path("M12,36 C14,18 28,6 46,6 C48,8 48,10 46,11 C34,14 24,24 20,38 Z", s.shade(yel))))
    g.append(rect(6, 32, 12, 9, 3, mix(WOOD, LEAF, 0.4), 2.5))
    return "".join(g)


def exit_pirate(pirate_svg):
    """320x220: the leaving question over the captain flying off. No card of its own: the dialog's plate
    paints the band the question stands on and the light he flies in, so the dialog is one panel."""
    s = Svg(320, 220)
    # In the middle of the band, which runs from 3 px under the picture's top to 59.5 px.
    s.add(caption(160, 31, "LEAVING ALREADY?", 280, 26))
    s.add(pirate_svg(s))
    return s.render()


def title_logo(w, h, words, caps):
    """Wooden sign with the title in the game's own lettering: the first word small over the second."""
    import lettering

    s = Svg(w, h)
    out = []
    out.append(rect(4, 6, w - 8, h - 12, 20, dark(WOOD, 0.25)))
    out.append(rect(4, 4, w - 8, h - 14, 20, s.shade(WOOD)))
    for y in range(int(h * 0.3), h - 18, int(h * 0.25)):
        out.append('<path d="M18,%d H%d" stroke="%s" stroke-width="2" stroke-linecap="round" opacity="0.5"/>' % (y, w - 18, dark(WOOD, 0.3)))
    # a nail in each corner
    for (x, y) in ((20, 20), (w - 20, 20), (20, h - 28), (w - 20, h - 28)):
        out.append(circle(x, y, 4, s.vgrad(light(CREAM, 0.2), mix(WOOD, NAVY, 0.3), "nail"), 2))
    # The board's inside, top to bottom, shared by the words in proportion to their letters' height, the
    # room between them a third of the small word's.
    inside_top, inside_bottom = 20, h - 26
    room = inside_bottom - inside_top - sum(caps)
    gap = room / (len(words) + 1)
    base = inside_top + gap * 0.5
    for i, (wd, cap) in enumerate(zip(words, caps)):
        base += cap + (gap if i else 0)
        out.append(lettering.logotype(s, wd, w / 2, base, cap, "sign%d" % i, depth=max(3, cap * 0.09)))
    s.body += out
    return s


def stars_around(s, cx, cy, rx, ry, n=3, sc=1.0, rot=0):
    out = []
    for i in range(n):
        a = math.radians(rot + i * 360 / n)
        out.append(path(star_points(cx + rx * math.cos(a), cy + ry * math.sin(a), 8 * sc, 3.5 * sc), GOLD, 2))
    return "".join(out)


def trophy():
    """52x44: the leaderboard's gold cup beside its heading, a star on the cup."""
    s = Svg(52, 44)
    gold = s.shade(GOLD)
    # handles behind the cup
    for d in ("M15,9 C3,9 3,25 16,25", "M37,9 C49,9 49,25 36,25"):
        s.add('<path d="%s" fill="none" %s/>' % (d, stroke(7)))
        s.add('<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (d, GOLD))
    s.add(rect(15, 35, 22, 7, 2.5, s.shade(WOOD), 2.5))
    s.add(path("M22,27 H30 L31,35 H21 Z", dark(GOLD, 0.1), 2.5))
    s.add(path("M12,4 H40 V12 C40,22 33,28 26,28 C19,28 12,22 12,12 Z", gold, 3))
    s.add(path(star_points(26, 14.5, 6.5, 2.8), WHITE, 0, 'opacity="0.9"'))
    s.add(rect(15, 6, 4, 12, 2, WHITE, 0, 'opacity="0.45"'))
    return s.render()


def out_of_reach(svg):
    """The same picture in the cool greys of the padlocked button: its lightness kept, mapped between a
    light navy and the pale grey, so that it reads on the navy row without turning muddy as a faded copy
    does. Used by the consumables a balance cannot pay for."""
    navy = [int(NAVY[i:i + 2], 16) / 255 for i in (1, 3, 5)]
    low, span = 0.04, 0.8  # the darkest and the range, as shares of the way from navy to white
    return tone_map(svg, [c + (1 - c) * low for c in navy], [c + (1 - c) * (low + span) for c in navy],
                    "outOfReach")


def tone_map(svg, low, high, key):
    """The picture with its lightness kept and its colours mapped from `low` (black) to `high` (white),
    each an (r, g, b) of shares of 255."""
    rows = []
    for a, b in zip(low, high):
        k = b - a
        rows.append("%s %s %s 0 %s" % (f(k * 0.2126), f(k * 0.7152), f(k * 0.0722), f(a)))
    rows.append("0 0 0 1 0")
    flt = ('<filter id="%s" color-interpolation-filters="sRGB">'
           '<feColorMatrix type="matrix" values="%s"/></filter>' % (key, " ".join(rows)))
    head, rest = svg.split("<defs>", 1)
    defs, body = rest.split("</defs>\n", 1)
    body, tail = body.rsplit("\n</svg>", 1)
    return '%s<defs>%s%s</defs>\n<g filter="url(#%s)">%s</g>\n</svg>%s' % (head, flt, defs, key, body, tail)
