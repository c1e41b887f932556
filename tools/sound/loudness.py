"""Measures the sounds under data/sounds with sox: K-weighted loudness (a +4 dB shelf at 1.68 kHz and a
38 Hz high pass, the broadcast weighting; mean power per channel), an effect over its loudest 400 ms, the
music over the whole loop, and the sample peak of the decoded file.

Usage: loudness.py SOUNDS_DIR   (prints one line a file: name, loudness dB, peak dBFS, against the run music)"""

import os
import re
import subprocess
import sys

MUSIC = ("sndBgGame", "sndBgMain")
RUN_MUSIC = "sndBgGame"
WEIGHTING = ["highpass", "38", "0.5q", "treble", "4", "1682", "0.707q"]


def sox_stats(path, effects=()):
    out = subprocess.run(["sox", path, "-n"] + list(effects) + ["stats"], capture_output=True, text=True, check=True)
    vals = {}
    for key in ("RMS lev dB", "Pk lev dB", "Length s"):
        m = re.search(r"^%s\s+(-?[\d.]+|-inf)" % re.escape(key), out.stderr, re.M)
        vals[key] = float(m.group(1)) if m else float("-inf")
    return vals


def loudness(path, window=None):
    """K-weighted dB; with a window, the loudest window-long stretch (stepped by a quarter window)."""
    if window is None:
        return sox_stats(path, WEIGHTING)["RMS lev dB"]
    length = sox_stats(path)["Length s"]
    if length <= window:
        return sox_stats(path, WEIGHTING)["RMS lev dB"]
    best, start = float("-inf"), 0.0
    while start + window <= length + 1e-9:
        # weight first, then cut, so the filters' start does not count against a late window
        best = max(best, sox_stats(path, WEIGHTING + ["trim", "%.3f" % start, "%.3f" % window])["RMS lev dB"])
        start += window / 4
    return best


def measure(sounds_dir):
    """name -> (loudness dB, peak dBFS)."""
    out = {}
    for n in sorted(os.listdir(sounds_dir)):
        if not n.endswith(".ogg"):
            continue
        name = n[:-4]
        path = os.path.join(sounds_dir, n)
        out[name] = (loudness(path, None if name in MUSIC else 0.4), sox_stats(path)["Pk lev dB"])
    return out


def main(sounds_dir):
    table = measure(sounds_dir)
    ref = table[RUN_MUSIC][0]
    print("%-12s %9s %9s %11s" % ("sound", "loudness", "peak", "vs run music"))
    for name, (loud, peak) in table.items():
        print("%-12s %6.1f dB %5.1f dBFS %+8.1f dB" % (name, loud, peak, loud - ref))


if __name__ == "__main__":
    main(sys.argv[1])
