"""The run's heads-up pictures: hearts, the day's diamonds and the consumables' header icons. They stand on
the HUD's navy plates, where the art's navy outline would vanish, so each carries a light rim of its own, and
each off picture is a full, dark-filled shape rather than a thin line: on a phone at 800x480 a heart or a
diamond is some 20 px across and must still read at a glance."""

from style import (
    CREAM, GOLD, LEAF, NAVY, RED, SKY, WHITE, Svg, circle, dark, f, heart_path, light, mix, path, star_points, stroke,
    text,
)
import ui

# The plate's own navy (top and bottom of its fill), for the sockets cut into it.
PLATE_TOP = "#34477A"
PLATE_BOTTOM = "#222E55"
SOCKET = mix(PLATE_BOTTOM, NAVY, 0.55)
# The rim of the lit pictures, and the line of the unlit ones: pale on the navy, the unlit a step dimmer, so
# that lit and unlit read apart by their brightness as much as by their colour.
RIM = WHITE
OFF_LINE = mix(WHITE, SKY, 0.55)
OFF_DIM = mix(OFF_LINE, PLATE_TOP, 0.25)
ICE = mix(WHITE, SKY, 0.28)
ICE_DEEP = mix(WHITE, SKY, 0.55)


def heart(full):
    """30x28: a full red heart with a white rim, or an empty socket: the same heart's shape, dark-filled,
    with a pale rim."""
    w, h = 30, 28
    s = Svg(w, h)
    rim = 2.4
    sc = min((w - rim - 1) / 2.1, (h - rim - 1) / 1.9)
    cx, cy = w / 2, h / 2 - sc * 0.02
    outline = heart_path(cx, cy, sc)
    if full:
        s.add(path(outline, s.vgrad(light(RED, 0.22), dark(RED, 0.18), "hudheart"), rim, color=RIM))
        s.add(path(heart_path(cx, cy + sc * 0.08, sc * 0.8), "none", 1.2, 'opacity="0.35"', color=dark(RED, 0.45)))
        s.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" transform="rotate(-30 %s %s)" opacity="0.9"/>'
              % (f(cx - sc * 0.48), f(cy - sc * 0.3), f(sc * 0.26), f(sc * 0.15), WHITE,
                 f(cx - sc * 0.48), f(cy - sc * 0.3)))
    else:
        s.add(path(outline, SOCKET, rim, color=OFF_LINE))
        s.add(path(heart_path(cx, cy + sc * 0.06, sc * 0.62), mix(SOCKET, PLATE_TOP, 0.55), 0))
    return s.render()


def diamond(lit):
    """22x22: a lit gem, near white with a white rim and a sparkle, or an unlit one: the same cut, dark, in
    a dimmer rim."""
    w = h = 22
    s = Svg(w, h)
    cx = w / 2
    top, mid, bot = h * 0.1, h * 0.38, h * 0.95
    l, r = w * 0.05, w * 0.95
    tl, tr = w * 0.28, w * 0.72
    outline = "M%s,%s H%s L%s,%s L%s,%s L%s,%s Z" % (f(tl), f(top), f(tr), f(r), f(mid), f(cx), f(bot), f(l), f(mid))
    facets = "M%s,%s H%s M%s,%s L%s,%s L%s,%s M%s,%s L%s,%s L%s,%s" % (
        f(l), f(mid), f(r), f(tl), f(top), f(w * 0.38), f(mid), f(cx), f(bot),
        f(tr), f(top), f(w * 0.62), f(mid), f(cx), f(bot))
    if lit:
        s.add(path(outline, s.vgrad(WHITE, ICE, "hudice"), 0))
        s.add(path("M%s,%s L%s,%s L%s,%s Z" % (f(tl), f(top), f(w * 0.38), f(mid), f(l), f(mid)), WHITE, 0))
        s.add(path("M%s,%s L%s,%s L%s,%s Z" % (f(w * 0.62), f(mid), f(r), f(mid), f(cx), f(bot)), ICE_DEEP, 0))
        s.add('<path d="%s" fill="none" stroke="%s" stroke-width="0.9" opacity="0.8"/>' % (facets, mix(SKY, NAVY, 0.25)))
        s.add(path(outline, "none", 1.8, color=RIM))
        s.add(path(star_points(w * 0.82, h * 0.14, w * 0.17, w * 0.045, 4, 0), WHITE, 0))
    else:
        s.add(path(outline, SOCKET, 2, color=mix(OFF_LINE, PLATE_TOP, 0.12)))
        s.add('<path d="%s" fill="none" stroke="%s" stroke-width="0.8" opacity="0.7"/>' % (facets, mix(SOCKET, OFF_DIM, 0.5)))
    return s.render()


def _switched_off(svg):
    """The same picture in the plate's own blues, its lightness kept: a dark, quiet copy that still shows
    which power it is."""
    rgb = lambda c: [int(c[i:i + 2], 16) / 255 for i in (1, 3, 5)]
    return ui.tone_map(svg, rgb(SOCKET), rgb(mix(OFF_DIM, PLATE_TOP, 0.5)), "switchedOff")


def _ring(cx, cy, r, fill, width, color):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (f(cx), f(cy), f(r), fill, stroke(width, color))


def _power(s, kind):
    if kind == "item6":
        s.add(ui.mug(s, 8.5, 8.5, 0.5))
    elif kind == "item7":
        s.add(ui.mushroom(s, 19.5, 19, 0.5))
    else:
        # Double coins: the coin itself says so, in a figure as large as the coin takes.
        s.add(circle(19.5, 19.5, 13, s.shade(GOLD), 2))
        s.add(circle(19.5, 19.5, 9.5, "none", 1, 'stroke-opacity="0.35"'))
        s.add(text(19.5, 24, "x2", 12.5, fill=dark(GOLD, 0.55), outline_w=0, extra='letter-spacing="-0.5"'))


def pow_icon(kind, bought):
    """40x40. Bought for this run: the power on a cream badge in a gold ring, with a green tick in its
    corner, a thing the player owns this run rather than a timer. Not bought: the same badge and power
    switched off into the plate's blues, so the slot still tells which power it would hold."""
    s = Svg(40, 40)
    s.add(_ring(19.5, 19.5, 17.5, s.shade(CREAM), 2.6, GOLD))
    _power(s, kind)
    if not bought:
        return _switched_off(s.render())
    # The tick badge, over the ring's lower right.
    s.add(_ring(32, 32, 7, LEAF, 1.6, WHITE))
    s.add('<path d="M28.6,32.2 L31.2,34.8 L35.6,29.6" fill="none" stroke="%s" stroke-width="2.2" '
          'stroke-linecap="round" stroke-linejoin="round"/>' % WHITE)
    return s.render()
