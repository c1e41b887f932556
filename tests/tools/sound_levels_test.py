"""The effects a player hears most stand out over the run's music without clipping, measured with sox.

Usage: python3 tests/tools/sound_levels_test.py REPO_ROOT [unittest args]"""

import os
import sys
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "sound"))
import loudness  # noqa: E402


class SoundLevels(unittest.TestCase):
    def test_effects_are_within_3_db_of_the_run_music_and_nothing_clips(self):
        table = loudness.measure(os.path.join(ROOT, "data", "sounds"))
        music = table[loudness.RUN_MUSIC][0]
        for name in ("sndEat", "sndDiamond", "sndHit", "sndCoffee", "sndMushroom", "sndHurt"):
            self.assertLessEqual(abs(table[name][0] - music), 3.0, "%s: %.1f dB against %.1f" % (name, table[name][0], music))
        for name, (_, peak) in table.items():
            self.assertLessEqual(peak, -0.5, "%s peaks at %.2f dBFS" % (name, peak))


if __name__ == "__main__":
    unittest.main()
