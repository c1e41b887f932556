"""Every atlas sub-picture with its name, on a sky-blue checker, in one PNG for review."""

import os
import re
import sys

from PIL import Image, ImageDraw, ImageFont

from pack import save_png

CELL_PAD = 8
LABEL_H = 14
ROW_W = 1600


def subtextures(xml):
    pat = r'<SubTexture name="([^"]+)" x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)"/>'
    return [(m[0], *map(int, m[1:])) for m in re.findall(pat, open(xml, encoding="utf-8").read())]


def checker(w, h):
    im = Image.new("RGB", (w, h), (110, 198, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, h, 16):
        for x in range(0, w, 16):
            if (x // 16 + y // 16) % 2:
                d.rectangle([x, y, x + 15, y + 15], fill=(150, 214, 255))
    return im


def main(root, out):
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 10)
    tiles = []
    for i in (0, 1):
        base = os.path.join(root, "data", "atlas", "mySpritesheet%d" % i)
        sheet = Image.open(base + ".png").convert("RGBA")
        for name, x, y, w, h in subtextures(base + ".xml"):
            tiles.append((name, sheet.crop((x, y, x + w, y + h))))
    # lay out rows
    rows, row, rw = [], [], 0
    for name, im in tiles:
        cw = max(im.width, int(font.getlength(name))) + CELL_PAD
        if rw + cw > ROW_W and row:
            rows.append(row)
            row, rw = [], 0
        row.append((name, im, cw))
        rw += cw
    rows.append(row)
    height = sum(max(im.height for _, im, _ in r) + LABEL_H + CELL_PAD for r in rows) + CELL_PAD
    canvas = checker(ROW_W + CELL_PAD, height)
    d = ImageDraw.Draw(canvas)
    y = CELL_PAD
    for r in rows:
        rh = max(im.height for _, im, _ in r)
        x = CELL_PAD
        for name, im, cw in r:
            canvas.paste(im, (x, y), im)
            d.text((x, y + rh + 1), name, fill=(29, 38, 64), font=font)
            x += cw
        y += rh + LABEL_H + CELL_PAD
    save_png(canvas, out)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
