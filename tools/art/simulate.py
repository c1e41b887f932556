"""Shows a picture as it looks in each simulated colour vision, for review.

Usage: simulate.py IN.png OUT.png [normal|protan|deutan|tritan ...]
With one vision OUT is that simulation; with several (all four by default) OUT is a grid of them, labelled."""

import sys

import numpy as np
from PIL import Image, ImageDraw

import vision
from pack import save_png


def simulated(im, v):
    rgba = np.asarray(im.convert("RGBA")).astype(np.float64)
    rgb = np.rint(vision.simulate(rgba[..., :3], v)).clip(0, 255)
    return Image.fromarray(np.dstack([rgb, rgba[..., 3]]).astype(np.uint8), "RGBA")


def grid(im, visions):
    w, h = im.size
    cols = 2 if len(visions) > 1 else 1
    rows = (len(visions) + cols - 1) // cols
    out = Image.new("RGBA", (w * cols, h * rows), (0, 0, 0, 255))
    for i, v in enumerate(visions):
        tile = simulated(im, v)
        x, y = (i % cols) * w, (i // cols) * h
        out.paste(tile, (x, y))
        d = ImageDraw.Draw(out)
        d.rectangle([x, y, x + 70, y + 16], fill=(0, 0, 0, 255))
        d.text((x + 4, y + 3), v, fill=(255, 255, 255, 255))
    return out


def main(args):
    src, dst, visions = args[0], args[1], args[2:] or list(vision.VISIONS)
    for v in visions:
        if v not in vision.VISIONS:
            raise SystemExit("unknown vision %s (one of %s)" % (v, ", ".join(vision.VISIONS)))
    im = Image.open(src)
    save_png(simulated(im, visions[0]) if len(visions) == 1 else grid(im, visions), dst)


if __name__ == "__main__":
    main(sys.argv[1:])
