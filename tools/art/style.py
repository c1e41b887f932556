"""One palette and one line style for every Brackwell picture, plus the SVG builder."""

from PIL import ImageFont

SKY = "#6EC6FF"
SKY_DEEP = "#3FA9F5"
SUNSET = "#FFB347"
SEA = "#1E6FA8"
WOOD = "#8B5A2B"
GOLD = "#FFCC33"
RED = "#E63946"
LEAF = "#4CAF50"
CREAM = "#FFF3D6"
NAVY = "#1D2640"
WHITE = "#FFFFFF"

LINE = 3  # outline on characters, items, obstacles and big UI
LINE_SMALL = 2  # outline on icons under 40 px
FONT_FAMILY = "DejaVu Sans"
FONT_BOLD_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
# The same face, narrower: for a long caption that must stand as large as its neighbours' on a button of the
# same size.
FONT_CONDENSED_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """A tint of a towards b (t = 0 gives a, 1 gives b)."""
    ra, rb = _rgb(a), _rgb(b)
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(ra, rb))


def light(c, t=0.35):
    return mix(c, WHITE, t)


def dark(c, t=0.25):
    return mix(c, NAVY, t)


GREY = mix(WHITE, NAVY, 0.45)
GREY_LIGHT = mix(WHITE, NAVY, 0.22)
GREY_DARK = mix(WHITE, NAVY, 0.62)
ORANGE = mix(SUNSET, RED, 0.25)
SKIN_LIGHT = mix(CREAM, SUNSET, 0.32)
SKIN_WARM = mix(CREAM, WOOD, 0.28)
SKIN_DEEP = mix(WOOD, CREAM, 0.25)


def f(v):
    """Numbers in SVG: short, stable text."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def text_width(text, size, condensed=False):
    return ImageFont.truetype(FONT_CONDENSED_FILE if condensed else FONT_BOLD_FILE, size).getlength(text)


def fit_size(text, max_w, max_size, condensed=False):
    size = max_size
    while size > 6 and text_width(text, size, condensed) > max_w:
        size -= 1
    return size


class Svg:
    """A small SVG document builder with shared gradient definitions."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = {}
        self.body = []

    def add(self, s):
        self.body.append(s)
        return self

    def define(self, key, s):
        self.defs.setdefault(key, s)
        return "url(#%s)" % key

    def vgrad(self, top, bottom, key=None, y1=0, y2=1):
        key = key or "v%s%s" % (top[1:], bottom[1:])
        return self.define(
            key,
            '<linearGradient id="%s" x1="0" y1="%s" x2="0" y2="%s">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            "</linearGradient>" % (key, f(y1), f(y2), top, bottom),
        )

    def ugrad(self, stops, key, x1=0, y1=0, x2=0, y2=1):
        """A gradient in user space (pixels), for wide backgrounds."""
        st = "".join(
            '<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
            for o, c, a in stops
        )
        return self.define(
            key,
            '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s'
            "</linearGradient>" % (key, f(x1), f(y1), f(x2), f(y2), st),
        )

    def rgrad(self, stops, key, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        st = "".join(
            '<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
            for o, c, a in stops
        )
        return self.define(
            key,
            '<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>'
            % (key, f(cx), f(cy), f(r), f(cx if fx is None else fx), f(cy if fy is None else fy), st),
        )

    def shade(self, c):
        """The one soft shade of a shape: lighter on top, a little darker below."""
        return self.vgrad(light(c, 0.18), dark(c, 0.12))

    def render(self):
        defs = "".join(self.defs[k] for k in sorted(self.defs))
        return (
            '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n'
            % (self.w, self.h, self.w, self.h, defs, "\n".join(self.body))
        )


def stroke(width=LINE, color=NAVY):
    return 'stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
        color,
        f(width),
    )


def path(d, fill, width=LINE, extra="", color=NAVY):
    return '<path d="%s" fill="%s" %s %s/>' % (d, fill, stroke(width, color) if width else 'stroke="none"', extra)


def circle(cx, cy, r, fill, width=LINE, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s" %s %s/>' % (
        f(cx),
        f(cy),
        f(r),
        fill,
        stroke(width) if width else 'stroke="none"',
        extra,
    )


def ellipse(cx, cy, rx, ry, fill, width=LINE, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s %s/>' % (
        f(cx),
        f(cy),
        f(rx),
        f(ry),
        fill,
        stroke(width) if width else 'stroke="none"',
        extra,
    )


def rect(x, y, w, h, r, fill, width=LINE, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" %s %s/>' % (
        f(x),
        f(y),
        f(w),
        f(h),
        f(r),
        fill,
        stroke(width) if width else 'stroke="none"',
        extra,
    )


def text(x, y, s, size, fill=WHITE, outline=NAVY, outline_w=2, anchor="middle", extra=""):
    """Caption text: DejaVu Sans Bold, white with a navy stroke drawn under the fill."""
    ol = (
        'stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"'
        % (outline, f(outline_w * 2))
        if outline_w
        else ""
    )
    return (
        '<text x="%s" y="%s" font-family="%s" font-weight="bold" font-size="%s" '
        'text-anchor="%s" fill="%s" %s %s>%s</text>'
        % (f(x), f(y), FONT_FAMILY, f(size), anchor, fill, ol, extra, s.replace("&", "&amp;"))
    )


def caption(x, cy, s, max_w, max_size, condensed=False, **kw):
    """Centred caption fitted to max_w; cy is the visual centre line."""
    size = fit_size(s, max_w, max_size, condensed)
    if condensed:
        kw["extra"] = (kw.get("extra", "") + ' font-stretch="condensed"').strip()
    return text(x, cy + size * 0.36, s, size, **kw)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    import math

    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append("%s,%s" % (f(cx + r * math.cos(a)), f(cy + r * math.sin(a))))
    return "M" + " L".join(pts) + " Z"


def heart_path(cx, cy, s):
    """A heart of width about 2s centred on (cx, cy)."""
    return (
        "M{0},{1} C{2},{3} {4},{5} {4},{6} C{4},{7} {8},{7} {0},{9} "
        "C{10},{7} {11},{7} {11},{6} C{11},{5} {12},{3} {0},{1} Z"
    ).format(
        f(cx),
        f(cy + s * 0.9),
        f(cx - s * 0.5),
        f(cy + s * 0.55),
        f(cx - s),
        f(cy + s * 0.15),
        f(cy - s * 0.3),
        f(cy - s * 0.85),
        f(cx - s * 0.15),
        f(cy - s * 0.45),
        f(cx + s * 0.15),
        f(cx + s),
        f(cx + s * 0.5),
    )
