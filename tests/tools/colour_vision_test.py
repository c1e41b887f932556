"""The colour-vision maths of the art tools (tools/art/colour_check.py holds the shipped art to it).

Usage: python3 tests/tools/colour_vision_test.py REPO_ROOT [unittest args]"""

import os
import sys
import unittest

import numpy as np

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
import vision  # noqa: E402


class ColourMaths(unittest.TestCase):
    def test_ciede2000_gives_the_published_reference_distances(self):
        # from Sharma, Wu and Dalal's test data for CIEDE2000, chosen for the hue and chroma corner cases
        cases = [
            ((50, 2.6772, -79.7751), (50, 0, -82.7485), 2.0425),
            ((50, 2.5, 0), (50, 0, -2.5), 4.3065),
            ((50, 2.5, 0), (73, 25, -18), 27.1492),
            ((50, 2.5, 0), (50, 3.1736, 0.5854), 1.0),
            ((60.2574, -34.0099, 36.2677), (60.4626, -34.1751, 39.4387), 1.2644),
            ((22.7233, 20.0904, -46.694), (23.0331, 14.973, -42.5619), 2.0373),
            ((90.9257, -0.5406, -0.9208), (88.6381, -0.8985, -0.7239), 1.5381),
            ((2.0776, 0.0795, -1.135), (0.9033, -0.0636, -0.5514), 0.9082),
        ]
        for a, b, want in cases:
            self.assertAlmostEqual(float(vision.ciede2000(np.array(a), np.array(b))), want, places=3, msg=(a, b))
            self.assertAlmostEqual(float(vision.ciede2000(np.array(b), np.array(a))), want, places=3, msg=(b, a))

    def test_simulations_keep_greys_and_merge_red_with_green_only_where_they_should(self):
        for v in vision.VISIONS:
            for grey in (0, 128, 255):
                np.testing.assert_allclose(vision.simulate([grey] * 3, v), [grey] * 3, atol=0.6, err_msg=v)
        red, green = [230, 57, 70], [76, 175, 80]

        def apart(v):
            return float(vision.ciede2000(vision.lab(vision.simulate(red, v)), vision.lab(vision.simulate(green, v))))

        # measured: 71.9 normal, 25.2 protan, 5.1 deutan, 66.0 tritan
        self.assertGreater(apart("normal"), 60)
        self.assertGreater(apart("tritan"), 0.8 * apart("normal"))
        self.assertLess(apart("protan"), 0.5 * apart("normal"))
        self.assertLess(apart("deutan"), 0.5 * apart("protan"))


if __name__ == "__main__":
    unittest.main()
