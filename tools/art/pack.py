"""Renders assets/ with rsvg-convert and writes the runtime pictures under data/: two atlases and the images
at 1x, 2x and 3x of the 960x540 design, and the icon.

A set at scale s lives in data/atlas{suffix}/ and data/images{suffix}/ (suffix "" at 1x, "@2x", "@3x"), with
the same file names in every set. An atlas XML gives its SubTexture coordinates in its own set's pixels; the
2x and 3x sets carry scale="2" or scale="3" on the root element. Every picture in a set is exactly s times
its 1x size.

A sheet that does not fit on one page of the set's size limit is split: the first page keeps the sheet's
name (mySpritesheet0.png), later pages are mySpritesheet0-1.png, mySpritesheet0-2.png, ..., and every
SubTexture on a later page names its page with its own imagePath attribute. The sheet's one XML still lists
every frame, so a name never moves between files."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from PIL import Image

PADDING = 2
SCALES = (1, 2, 3)
# The largest texture side a set may use: the 1x set stays within what the oldest phones take, the larger
# sets within the 4096 every phone GPU that draws them takes.
MAX_SIDE = {1: 2048, 2: 4096, 3: 4096}
OPAQUE = {"BgLayer0", "BgLayer1", "BgWelcome", "BgPreloader", "Splash"}


def set_suffix(scale):
    return "" if scale == 1 else "@%dx" % scale


def svg_size(p):
    head = open(p, encoding="utf-8").read(400)
    m = re.search(r'width="(\d+)" height="(\d+)"', head)
    return int(m.group(1)), int(m.group(2))


def render_all(jobs, tmp):
    """jobs: (svg path, scale) pairs -> {(path, scale): RGBA image}, each exactly scale times the declared size."""

    def one(i_job):
        i, (p, scale) = i_job
        w, h = svg_size(p)
        want = (w * scale, h * scale)
        out = os.path.join(tmp, "%d.png" % i)
        subprocess.run(
            ["rsvg-convert", "-f", "png", "-w", str(want[0]), "-h", str(want[1]), "-o", out, p], check=True
        )
        im = Image.open(out).convert("RGBA")
        im.load()
        if im.size != want:
            raise SystemExit("%s at %dx rendered as %s, expected %s" % (p, scale, im.size, want))
        return (p, scale), im

    with ThreadPoolExecutor(max_workers=6) as ex:
        return dict(ex.map(one, enumerate(jobs)))


def save_png(im, path):
    """No text, time or gamma chunks: the same pixels always give the same bytes."""
    im.save(path, format="PNG", optimize=False, compress_level=9)


def shelf_pack(sizes, width, padding=PADDING):
    """sizes: name -> (w, h). Returns name -> (x, y) and the used height; tallest first, then by name."""
    order = sorted(sizes, key=lambda n: (-sizes[n][1], -sizes[n][0], n))
    x = y = shelf_h = 0
    pos = {}
    for n in order:
        w, h = sizes[n]
        if x + w > width:
            x, y, shelf_h = 0, y + shelf_h + padding, 0
        pos[n] = (x, y)
        x += w + padding
        shelf_h = max(shelf_h, h)
    return pos, y + shelf_h


def page_widths(scale, max_side):
    return [w for w in (512 * scale, 1024 * scale, 2048 * scale, 4096) if w <= max_side]


def layout_pages(sizes, scale, max_side):
    """Returns a list of pages, each (width, height, {name: (x, y)}), using as few pages as it can and then
    the least area. Every frame must fit within max_side on both axes."""
    padding = PADDING * scale
    for n, (w, h) in sorted(sizes.items()):
        if w > max_side or h > max_side:
            raise SystemExit("%s is %dx%d, over the %d limit of a page" % (n, w, h, max_side))
    widths = page_widths(scale, max_side)
    best = None
    for width in widths:
        if max(w for w, _ in sizes.values()) > width:
            continue
        pos, h = shelf_pack(sizes, width, padding)
        if h <= max_side and (best is None or width * h < best[0]):
            best = (width * h, width, pos, h)
    if best is not None:
        return [(best[1], best[3], best[2])]
    # Split: fill pages at the widest width, shelf by shelf, in the packing order.
    width = widths[-1]
    order = sorted(sizes, key=lambda n: (-sizes[n][1], -sizes[n][0], n))
    pages, current = [], {}
    for n in order:
        trial = dict(current)
        trial[n] = sizes[n]
        _, h = shelf_pack(trial, width, padding)
        if h > max_side and current:
            pages.append(current)
            current = {n: sizes[n]}
        else:
            current = trial
    pages.append(current)
    out = []
    for page in pages:
        pos, h = shelf_pack(page, width, padding)
        out.append((width, h, pos))
    return out


def page_file(name, index):
    return "%s.png" % name if index == 0 else "%s-%d.png" % (name, index)


def pack_sheet(images, name, out_dir, scale):
    """images: name -> RGBA image at this set's scale. Writes NAME.png (and pages) and NAME.xml."""
    sizes = {n: im.size for n, im in images.items()}
    pages = layout_pages(sizes, scale, MAX_SIDE[scale])
    where = {}
    for index, (width, height, pos) in enumerate(pages):
        sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        for n in sorted(pos):
            sheet.paste(images[n], pos[n])
            where[n] = (index, pos[n])
        save_png(sheet, os.path.join(out_dir, page_file(name, index)))
    for old in os.listdir(out_dir):
        m = re.fullmatch(re.escape(name) + r"-(\d+)\.png", old)
        if m and int(m.group(1)) >= len(pages):
            os.remove(os.path.join(out_dir, old))
    root = '<TextureAtlas imagePath="%s"%s>' % (page_file(name, 0), "" if scale == 1 else ' scale="%d"' % scale)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', root]
    for n in sorted(images):
        index, (x, y) = where[n]
        w, h = sizes[n]
        page = "" if index == 0 else ' imagePath="%s"' % page_file(name, index)
        lines.append('  <SubTexture name="%s" x="%d" y="%d" width="%d" height="%d"%s/>' % (n, x, y, w, h, page))
    lines.append("</TextureAtlas>")
    with open(os.path.join(out_dir, name + ".xml"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines) + "\n")


def svgs_in(d):
    return sorted(os.path.join(d, n) for n in os.listdir(d) if n.endswith(".svg"))


def stem(p):
    return os.path.basename(p)[:-4]


def write_set(groups, rendered, data, scale):
    sfx = set_suffix(scale)
    atlas_dir = os.path.join(data, "atlas" + sfx)
    os.makedirs(atlas_dir, exist_ok=True)
    names = []
    for i in (0, 1):
        imgs = {stem(p): rendered[(p, scale)] for p in groups["atlas%d" % i]}
        names += imgs
        pack_sheet(imgs, "mySpritesheet%d" % i, atlas_dir, scale)
    if len(set(names)) != len(names):
        raise SystemExit("a name is in both atlases")

    img_dir = os.path.join(data, "images" + sfx)
    os.makedirs(img_dir, exist_ok=True)
    wanted = {stem(p) + ".png" for p in groups["images"]}
    for old in os.listdir(img_dir):
        if old.endswith(".png") and old not in wanted:
            os.remove(os.path.join(img_dir, old))
    for p in groups["images"]:
        im = rendered[(p, scale)]
        if stem(p) in OPAQUE:
            if im.getextrema()[3][0] != 255:
                raise SystemExit("%s at %dx must be fully opaque" % (stem(p), scale))
            im = im.convert("RGB")
        save_png(im, os.path.join(img_dir, stem(p) + ".png"))
    return names


def main(root):
    assets, data = os.path.join(root, "assets"), os.path.join(root, "data")
    groups = {g: svgs_in(os.path.join(assets, g)) for g in ("atlas0", "atlas1", "images", "icon")}
    jobs = [(p, s) for s in SCALES for g in ("atlas0", "atlas1", "images") for p in groups[g]]
    jobs += [(p, 1) for p in groups["icon"]]
    tmp = tempfile.mkdtemp(prefix="brackwell-art-")
    try:
        rendered = render_all(jobs, tmp)
    finally:
        shutil.rmtree(tmp)

    names = []
    for scale in SCALES:
        names = write_set(groups, rendered, data, scale)
    with open(os.path.join(data, "art-names.txt"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write("".join(n + "\n" for n in sorted(names)))

    icon_dir = os.path.join(data, "icon")
    os.makedirs(icon_dir, exist_ok=True)
    for p in groups["icon"]:
        shutil.copyfile(p, os.path.join(icon_dir, stem(p) + ".svg"))
        save_png(rendered[(p, 1)], os.path.join(icon_dir, stem(p) + "-256.png"))


if __name__ == "__main__":
    main(sys.argv[1])
