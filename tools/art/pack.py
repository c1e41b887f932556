"""Renders assets/ with rsvg-convert and writes the runtime pictures under data/: two atlases, images, icon."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from PIL import Image

PADDING = 2
MAX_SIDE = 2048
OPAQUE = {"BgLayer0", "BgLayer1", "BgWelcome", "BgPreloader", "Splash"}


def svg_size(p):
    head = open(p, encoding="utf-8").read(400)
    m = re.search(r'width="(\d+)" height="(\d+)"', head)
    return int(m.group(1)), int(m.group(2))


def render_all(svgs, tmp):
    """svg path -> RGBA image, rendered at exactly the declared size."""

    index = {p: i for i, p in enumerate(svgs)}

    def one(p):
        out = os.path.join(tmp, "%d.png" % index[p])
        subprocess.run(["rsvg-convert", "-f", "png", "-o", out, p], check=True)
        im = Image.open(out).convert("RGBA")
        im.load()
        if im.size != svg_size(p):
            raise SystemExit("%s rendered as %s, expected %s" % (p, im.size, svg_size(p)))
        return p, im

    with ThreadPoolExecutor(max_workers=8) as ex:
        return dict(ex.map(one, svgs))


def save_png(im, path):
    """No text, time or gamma chunks: the same pixels always give the same bytes."""
    im.save(path, format="PNG", optimize=False, compress_level=9)


def shelf_pack(sizes, width):
    """sizes: name -> (w, h). Returns name -> (x, y) and the used height; tallest first, then by name."""
    order = sorted(sizes, key=lambda n: (-sizes[n][1], -sizes[n][0], n))
    x = y = shelf_h = 0
    pos = {}
    for n in order:
        w, h = sizes[n]
        if x + w > width:
            x, y, shelf_h = 0, y + shelf_h + PADDING, 0
        pos[n] = (x, y)
        x += w + PADDING
        shelf_h = max(shelf_h, h)
    return pos, y + shelf_h


def pack_sheet(images, name, out_dir):
    sizes = {n: im.size for n, im in images.items()}
    best = None
    for width in (512, 1024, 2048):
        if max(w for w, _ in sizes.values()) > width:
            continue
        pos, h = shelf_pack(sizes, width)
        if h <= MAX_SIDE and (best is None or width * h < best[0]):
            best = (width * h, width, pos, h)
    if best is None:
        raise SystemExit("%s does not fit in %dx%d" % (name, MAX_SIDE, MAX_SIDE))
    _, width, pos, h = best
    sheet = Image.new("RGBA", (width, h), (0, 0, 0, 0))
    for n in sorted(images):
        sheet.paste(images[n], pos[n])
    save_png(sheet, os.path.join(out_dir, name + ".png"))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<TextureAtlas imagePath="%s.png">' % name]
    for n in sorted(images):
        x, y = pos[n]
        w, hh = sizes[n]
        lines.append('  <SubTexture name="%s" x="%d" y="%d" width="%d" height="%d"/>' % (n, x, y, w, hh))
    lines.append("</TextureAtlas>")
    with open(os.path.join(out_dir, name + ".xml"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines) + "\n")


def svgs_in(d):
    return sorted(os.path.join(d, n) for n in os.listdir(d) if n.endswith(".svg"))


def stem(p):
    return os.path.basename(p)[:-4]


def main(root):
    assets, data = os.path.join(root, "assets"), os.path.join(root, "data")
    groups = {g: svgs_in(os.path.join(assets, g)) for g in ("atlas0", "atlas1", "images", "icon")}
    tmp = tempfile.mkdtemp(prefix="brackwell-art-")
    try:
        rendered = render_all([p for g in sorted(groups) for p in groups[g]], tmp)
    finally:
        shutil.rmtree(tmp)

    atlas_dir = os.path.join(data, "atlas")
    os.makedirs(atlas_dir, exist_ok=True)
    names = []
    for i in (0, 1):
        imgs = {stem(p): rendered[p] for p in groups["atlas%d" % i]}
        names += imgs
        pack_sheet(imgs, "mySpritesheet%d" % i, atlas_dir)
    if len(set(names)) != len(names):
        raise SystemExit("a name is in both atlases")
    with open(os.path.join(data, "art-names.txt"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write("".join(n + "\n" for n in sorted(names)))

    img_dir = os.path.join(data, "images")
    os.makedirs(img_dir, exist_ok=True)
    for p in groups["images"]:
        im = rendered[p]
        if stem(p) in OPAQUE:
            if im.getextrema()[3][0] != 255:
                raise SystemExit("%s must be fully opaque" % stem(p))
            im = im.convert("RGB")
        save_png(im, os.path.join(img_dir, stem(p) + ".png"))

    icon_dir = os.path.join(data, "icon")
    os.makedirs(icon_dir, exist_ok=True)
    for p in groups["icon"]:
        shutil.copyfile(p, os.path.join(icon_dir, stem(p) + ".svg"))
        save_png(rendered[p], os.path.join(icon_dir, stem(p) + "-256.png"))


if __name__ == "__main__":
    main(sys.argv[1])
