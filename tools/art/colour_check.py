"""Holds the pairs a player must tell apart at a CIEDE2000 distance of 20 or more in normal vision and
under simulated protanopia, deuteranopia and tritanopia: each food against the rival balloon, each badge
against what it sits on, the lit diamond and the unlit icons' rim against the HUD's plate, and each header
icon bought against not bought.

Usage: colour_check.py REPO_ROOT   (prints a table; exits 1 when a pair is under the limit)"""

import os
import re
import sys

import numpy as np
from PIL import Image

import vision
from style import NAVY, _rgb

LIMIT = 20.0
FOODS = ("item1", "item2", "item3", "item4", "item5", "item6", "item7", "item13")
# The game-over panel dims the run behind it with black at 75 %.
GAME_OVER_DIM = 0.25


class Art:
    """The shipped 1x pictures, by name: atlas frames and images."""

    def __init__(self, root):
        self.data = os.path.join(root, "data")
        self.frames, self.sheets = {}, {}
        pat = r'<SubTexture name="([^"]+)" x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)"'
        for sheet in ("mySpritesheet0", "mySpritesheet1"):
            with open(os.path.join(self.data, "atlas", sheet + ".xml"), encoding="utf-8") as fh:
                text = fh.read()
            for m in re.findall(pat, text):
                self.frames[m[0]] = (sheet,) + tuple(map(int, m[1:]))

    def rgba(self, name):
        if name in self.frames:
            sheet, x, y, w, h = self.frames[name]
            if sheet not in self.sheets:
                self.sheets[sheet] = np.asarray(Image.open(os.path.join(self.data, "atlas", sheet + ".png")).convert("RGBA"))
            return self.sheets[sheet][y:y + h, x:x + w].astype(np.float64)
        return np.asarray(Image.open(os.path.join(self.data, "images", name + ".png")).convert("RGBA")).astype(np.float64)


def opaque(px, box=None, circle=None):
    """The fully opaque pixels of a picture (optionally inside a box (x0, y0, x1, y1) or a circle (cx, cy, r))
    as an N x 3 array of sRGB values."""
    h, w = px.shape[:2]
    yy, xx = np.mgrid[0:h, 0:w]
    keep = px[..., 3] >= 250
    if box:
        x0, y0, x1, y1 = box
        keep &= (xx >= x0) & (xx < x1) & (yy >= y0) & (yy < y1)
    if circle:
        cx, cy, r = circle
        keep &= (xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2 <= r * r
    return px[keep][:, :3]


def rim(px, width=2):
    """The opaque pixels of a picture within `width` pixels of its edge (its outline), as N x 3 sRGB."""
    solid = px[..., 3] >= 200
    inner = solid.copy()
    for _ in range(width):
        grown = inner.copy()
        grown[1:, :] &= inner[:-1, :]
        grown[:-1, :] &= inner[1:, :]
        grown[:, 1:] &= inner[:, :-1]
        grown[:, :-1] &= inner[:, 1:]
        inner = grown
    return px[solid & ~inner][:, :3]


def colours(rgb, v, share=0.0, drop_outline=False):
    """The colours that cover a picture's pixels in vision v, most common first. Pixels are grouped in
    CIELAB cells 4 units wide; cells then join the first larger group whose mean is within 10 of theirs, so
    a soft shade counts as one colour. share keeps the groups over that fraction of the pixels (0 keeps
    only the most common); drop_outline leaves out the navy outline."""
    seen = vision.lab(vision.simulate(rgb, v))
    if drop_outline:
        outline = vision.lab(vision.simulate(np.array(_rgb(NAVY), dtype=np.float64), v))
        seen = seen[vision.ciede2000(seen, outline) > 12]
    cells = np.floor(seen / 4).astype(np.int64)
    keys, inverse, counts = np.unique(cells, axis=0, return_inverse=True, return_counts=True)
    inverse = inverse.reshape(-1)
    sums = np.zeros((len(keys), 3))
    np.add.at(sums, inverse, seen)
    groups = []  # [sum of Lab, count]
    for i in sorted(range(len(keys)), key=lambda i: (-counts[i], tuple(keys[i]))):
        mean = sums[i] / counts[i]
        for g in groups:
            if float(vision.ciede2000(g[0] / g[1], mean)) < 10:
                g[0] = g[0] + sums[i]
                g[1] += counts[i]
                break
        else:
            groups.append([sums[i].copy(), counts[i]])
    groups.sort(key=lambda g: -g[1])
    out = [groups[0][0] / groups[0][1]]
    out += [g[0] / g[1] for g in groups[1:] if share and g[1] >= share * len(seen)]
    return out


def nearest(a, b):
    """The smallest distance between any colour of a and any colour of b."""
    return min(float(vision.ciede2000(x, y)) for x in a for y in b)


def pairs(art):
    """(label, colours of one side, colours of the other) for every vision, as functions of v."""
    out = []
    balloon = art.rgba("obstacle3_0001")
    for food in FOODS:
        px = art.rgba(food)
        out.append(("%s vs balloon" % food,
                    lambda v, px=px: colours(opaque(px), v, drop_outline=True),
                    lambda v: colours(opaque(balloon), v, share=0.12)))
    sky = art.rgba("BgLayer0")
    hud_sky = sky[0:120, :, :]  # the HUD's rows once the 800-high sky is fitted to a 540-high screen
    lit = art.rgba("diamondAct")
    out.append(("diamondAct vs the HUD's plate",
                lambda v: colours(opaque(lit), v, drop_outline=True),
                lambda v: colours(HUD_PLATE, v, share=0.05)))
    for dim in ("heartDeAct", "diamondDeAct"):
        px = art.rgba(dim)
        out.append(("%s rim vs the HUD's plate" % dim,
                    lambda v, px=px: colours(rim(px), v, share=0.3),
                    lambda v: colours(HUD_PLATE, v, share=0.05)))
    # A header icon bought for the run and the same icon not bought: their badges, inside the ring.
    for power in ("item6", "item7", "coin"):
        bought, not_bought = art.rgba(power + "PowAct"), art.rgba(power + "PowDeAct")
        out.append(("%s bought vs not bought" % power,
                    lambda v, px=bought: colours(opaque(px, circle=(19.5, 19.5, 15)), v),
                    lambda v, px=not_bought: colours(opaque(px, circle=(19.5, 19.5, 15)), v)))
    pile = art.rgba("coinsPileRidottoChecked")
    out.append(("daily-bonus tick disc vs coin pile",
                lambda v: colours(opaque(pile, circle=(44, 12, 7)), v),
                lambda v: colours(opaque(pile, box=(2, 26, 30, 46)), v, drop_outline=True)))
    new = art.rgba("storeButtonNew")
    out.append(("NEW! ribbon vs store button face",
                lambda v: colours(opaque(new, box=RIBBON_BOX), v),
                lambda v: colours(opaque(new, box=(6, 44, 60, 56)), v)))
    mission = art.rgba("dailyMissionCompleted")
    dimmed = np.concatenate([hud_sky[..., :3], sky[300:500, :, :3]]).reshape(-1, 3) * GAME_OVER_DIM
    out.append(("MISSION COMPLETE ribbon vs dimmed game-over sky",
                lambda v: colours(opaque(mission, box=(30, 14, 140, 50)), v, share=0.3),
                lambda v: colours(dimmed, v, share=0.05)))
    active, activate = art.rgba("activeButton"), art.rgba("activateEnabledButton")
    out.append(("ACTIVE face vs ACTIVATE face",
                lambda v: colours(opaque(active, box=(6, 30, 144, 42)), v),
                lambda v: colours(opaque(activate, box=(6, 30, 144, 42)), v)))
    return out


# The HUD's plate (game/ui/RoundedPlate): its fill from top to bottom.
HUD_PLATE = np.array([(0x34, 0x47, 0x7A), (0x2B, 0x3A, 0x67), (0x22, 0x2E, 0x55)], dtype=np.float64)

# Where the NEW! ribbon sits on storeButtonNew, in 1x pixels.
RIBBON_BOX = (124, 5, 164, 20)


def measure(root):
    """label -> {vision: smallest distance}."""
    art = Art(root)
    table = {}
    for label, a, b in pairs(art):
        table[label] = {v: nearest(a(v), b(v)) for v in vision.VISIONS}
    return table


def main(root):
    table = measure(root)
    width = max(len(k) for k in table)
    print("%-*s %s" % (width, "pair (CIEDE2000)", " ".join("%7s" % v for v in vision.VISIONS)))
    failed = []
    for label, row in table.items():
        print("%-*s %s" % (width, label, " ".join("%7.1f" % row[v] for v in vision.VISIONS)))
        failed += ["%s under %s: %.1f" % (label, v, d) for v, d in row.items() if d < LIMIT]
    if failed:
        print("under %g:\n  %s" % (LIMIT, "\n  ".join(failed)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
