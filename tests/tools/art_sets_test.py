"""The 1x, 2x and 3x art sets under data/ agree with each other and with the art sources.

Usage: python3 tests/tools/art_sets_test.py REPO_ROOT [unittest args]"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

from PIL import Image, ImageChops, ImageStat

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
import pack  # noqa: E402

SHEETS = ("mySpritesheet0", "mySpritesheet1")


def read_sheet(scale, name):
    """name -> (page file, x, y, w, h) and the root's attributes."""
    folder = os.path.join(ROOT, "data", "atlas" + pack.set_suffix(scale))
    root = ET.parse(os.path.join(folder, name + ".xml")).getroot()
    frames = {}
    for sub in root.iter("SubTexture"):
        page = sub.get("imagePath", root.get("imagePath"))
        frames[sub.get("name")] = (os.path.join(folder, page),) + tuple(
            int(sub.get(k)) for k in ("x", "y", "width", "height"))
    return frames, root.attrib


class ArtSets(unittest.TestCase):
    def test_every_frame_is_in_every_set_at_its_scaled_size_and_inside_its_page(self):
        for name in SHEETS:
            base, attrib = read_sheet(1, name)
            self.assertNotIn("scale", attrib)
            for scale in pack.SCALES:
                frames, attrib = read_sheet(scale, name)
                if scale > 1:
                    self.assertEqual(attrib.get("scale"), str(scale), name)
                self.assertEqual(sorted(frames), sorted(base), "%s at %dx" % (name, scale))
                pages = {}
                for n, (page, x, y, w, h) in frames.items():
                    bw, bh = base[n][3:]
                    self.assertLessEqual(abs(w / scale - bw), 1, "%s width at %dx" % (n, scale))
                    self.assertLessEqual(abs(h / scale - bh), 1, "%s height at %dx" % (n, scale))
                    if page not in pages:
                        pages[page] = Image.open(page).size
                    pw, ph = pages[page]
                    self.assertLessEqual(max(pw, ph), pack.MAX_SIDE[scale], page)
                    self.assertTrue(x >= 0 and y >= 0 and x + w <= pw and y + h <= ph, "%s at %dx" % (n, scale))

    def test_frames_of_a_larger_set_show_the_same_picture(self):
        """A frame at 2x or 3x, brought down to 1x, looks like the 1x frame: coordinates that point at the
        wrong place or pages mixed up show as a large difference."""
        for name in SHEETS:
            base, _ = read_sheet(1, name)
            sheets = {}
            for scale in pack.SCALES[1:]:
                frames, _ = read_sheet(scale, name)
                for n, (page, x, y, w, h) in frames.items():
                    for p in (page, base[n][0]):
                        if p not in sheets:
                            sheets[p] = Image.open(p).convert("RGBA")
                    bp, bx, by, bw, bh = base[n]
                    small = sheets[page].crop((x, y, x + w, y + h)).resize((bw, bh), Image.BOX)
                    ref = sheets[bp].crop((bx, by, bx + bw, by + bh))
                    diff = ImageStat.Stat(ImageChops.difference(small, ref)).mean
                    self.assertLess(max(diff), 12, "%s at %dx differs from 1x by %s" % (n, scale, diff))

    def test_images_are_exactly_scale_times_their_1x_size(self):
        base_dir = os.path.join(ROOT, "data", "images")
        names = sorted(n for n in os.listdir(base_dir) if n.endswith(".png"))
        self.assertIn("BgSun.png", names)
        for scale in pack.SCALES[1:]:
            folder = os.path.join(ROOT, "data", "images" + pack.set_suffix(scale))
            self.assertEqual(sorted(n for n in os.listdir(folder) if n.endswith(".png")), names)
            for n in names:
                w, h = Image.open(os.path.join(base_dir, n)).size
                self.assertEqual(Image.open(os.path.join(folder, n)).size, (w * scale, h * scale), n)


class SkyLayers(unittest.TestCase):
    def test_every_layer_tiles_its_last_column_running_into_its_first(self):
        """The run draws each layer picture again right after itself: the step from its last column to its first
        must be no harder than the hardest step between two neighbouring columns inside it."""
        for scale in pack.SCALES:
            folder = os.path.join(ROOT, "data", "images" + pack.set_suffix(scale))
            layers = sorted(n for n in os.listdir(folder) if n.startswith("BgLayer") and n.endswith(".png"))
            self.assertEqual(len(layers), 6, folder)
            for n in layers:
                im = Image.open(os.path.join(folder, n)).convert("RGBA")
                w, h = im.size
                columns = [im.crop((x, 0, x + 1, h)) for x in range(w)]

                def step(a, b):
                    return max(ImageStat.Stat(ImageChops.difference(a, b)).mean)

                inside = max(step(columns[x], columns[x + 1]) for x in range(w - 1))
                seam = step(columns[-1], columns[0])
                self.assertLessEqual(seam, inside + 0.5, "%s at %dx: the seam steps %.2f, inside at most %.2f"
                                     % (n, scale, seam, inside))


class PreloaderTitle(unittest.TestCase):
    def test_the_words_and_the_captain_join_into_one_ribbon(self):
        """The preloader lays the left word, the captain and the right word edge to edge, each one's middle on
        the same line: the three must be of one height, and at each join the two edge columns must show the
        ribbon at the same rows, or it breaks there."""
        for scale in pack.SCALES:
            folder = os.path.join(ROOT, "data", "images" + pack.set_suffix(scale))
            pieces = [Image.open(os.path.join(folder, n + ".png")).convert("RGBA")
                      for n in ("titleWordLeft", "titleHero", "titleWordRight")]
            self.assertEqual(len({p.height for p in pieces}), 1, "heights at %dx" % scale)
            for a, b in zip(pieces, pieces[1:]):
                edge_a = a.crop((a.width - 1, 0, a.width, a.height)).getchannel("A").getdata()
                edge_b = b.crop((0, 0, 1, b.height)).getchannel("A").getdata()
                inked_a = [y for y, v in enumerate(edge_a) if v > 128]
                inked_b = [y for y, v in enumerate(edge_b) if v > 128]
                self.assertTrue(inked_a, "no ribbon at a join at %dx" % scale)
                self.assertLessEqual(abs(inked_a[0] - inked_b[0]), 1, "ribbon tops at %dx" % scale)
                self.assertLessEqual(abs(inked_a[-1] - inked_b[-1]), 1, "ribbon bottoms at %dx" % scale)


class HeroFrames(unittest.TestCase):
    # In flight the run holds the hero's origin, its frame's middle, at least a frame's width (unscaled) from
    # the screen's left edge, and draws the frame scaled by the screen's width over 960.
    SCREENS = ((1920, 1080), (2340, 1080), (2560, 1440))
    AIR = 6

    def test_every_flight_frame_shows_its_whole_figure_at_the_left_bound_and_clear_of_its_right_edge(self):
        import pirates
        for scale in pack.SCALES:
            frames, _ = read_sheet(scale, "mySpritesheet1")
            pages = {}
            for prefix in pirates.PIRATES:
                names = [n for n in frames if n.startswith(prefix)]
                self.assertEqual(len(names), pirates.FRAMES, prefix)
                for n in names:
                    page, x, y, w, h = frames[n]
                    if page not in pages:
                        pages[page] = Image.open(page).convert("RGBA")
                    alpha = pages[page].crop((x, y, x + w, y + h)).split()[3].point(lambda v: 255 if v > 8 else 0)
                    left, _, right, _ = alpha.getbbox()
                    self.assertLess(right, w, "%s at %dx touches its right edge" % (n, scale))
                    frame_w = w / scale
                    for sw, sh in self.SCREENS:
                        s = sw / 960
                        shown = frame_w + s * (left / scale - frame_w / 2)
                        self.assertGreaterEqual(shown, self.AIR, "%s at %dx on %dx%d" % (n, scale, sw, sh))


class Packing(unittest.TestCase):
    def test_a_sheet_too_big_for_one_page_splits_and_names_its_pages(self):
        tmp = tempfile.mkdtemp(prefix="brackwell-pack-")
        try:
            # 40 frames of 700x700 at 3x cannot share one 4096 page: 5 fit across, 5 down.
            images = {"f%02d" % i: Image.new("RGBA", (700, 700), (i, 0, 0, 255)) for i in range(40)}
            pack.pack_sheet(images, "sheet", tmp, 3)
            root = ET.parse(os.path.join(tmp, "sheet.xml")).getroot()
            self.assertEqual(root.get("scale"), "3")
            seen = {}
            for sub in root.iter("SubTexture"):
                page = sub.get("imagePath", root.get("imagePath"))
                x, y, w, h = (int(sub.get(k)) for k in ("x", "y", "width", "height"))
                im = Image.open(os.path.join(tmp, page))
                self.assertLessEqual(max(im.size), 4096)
                self.assertEqual(im.getpixel((x + 350, y + 350)), images[sub.get("name")].getpixel((0, 0)))
                for (p2, x2, y2) in seen.values():
                    self.assertFalse(p2 == page and abs(x2 - x) < 700 and abs(y2 - y) < 700, sub.get("name"))
                seen[sub.get("name")] = (page, x, y)
            self.assertEqual(len(seen), 40)
            self.assertEqual(sorted({p for p, _, _ in seen.values()}), ["sheet-1.png", "sheet.png"])
        finally:
            shutil.rmtree(tmp)

    def test_a_frame_over_the_page_limit_is_refused(self):
        with self.assertRaises(SystemExit):
            pack.layout_pages({"huge": (4100, 10)}, 3, 4096)


class Reproducible(unittest.TestCase):
    def test_the_pipeline_rebuilds_the_committed_pictures_and_sounds_byte_for_byte(self):
        """Sources and committed pictures and sounds never drift apart, and a rerun gives the same bytes."""
        tmp = tempfile.mkdtemp(prefix="brackwell-art-")
        try:
            shutil.copytree(os.path.join(ROOT, "assets"), os.path.join(tmp, "assets"))
            env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1", PYTHONHASHSEED="0", LC_ALL="C")
            for tool in ("gen_svgs.py", "pack.py"):
                subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "art", tool), tmp], check=True, env=env)
            subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "sound", "synth.py"),
                            os.path.join(tmp, "data", "sounds")], check=True, env=env)
            made = []
            for d, _, files in os.walk(os.path.join(tmp, "data")):
                made += [os.path.relpath(os.path.join(d, n), tmp) for n in files]
            self.assertGreater(len(made), 60)
            for rel in sorted(made):
                with open(os.path.join(tmp, rel), "rb") as a, open(os.path.join(ROOT, rel), "rb") as b:
                    self.assertTrue(a.read() == b.read(), "%s differs from the pipeline's output" % rel)
            for rel in ("assets",):
                diff = subprocess.run(["diff", "-r", os.path.join(ROOT, rel), os.path.join(tmp, rel)],
                                      capture_output=True, text=True)
                self.assertEqual(diff.returncode, 0, diff.stdout[:2000])
        finally:
            shutil.rmtree(tmp)


if __name__ == "__main__":
    unittest.main()
