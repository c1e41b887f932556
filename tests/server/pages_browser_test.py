#!/usr/bin/python3
"""The score service's leaderboard and operator pages in headless Chromium.

Starts the built server on the SQLite store, posts a few runs and reports as the game does (and one the game
cannot make), then has Chromium render each page at a desktop and a phone size: the rendered DOM must show
the ranks, the player's own rank and the refused post, and the screenshot must carry the game's palette (the
cream plates and the wooden titles), which only the page's own style gives it. The screenshots are kept in
--out.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import urllib.parse
import urllib.request

from PIL import Image

CREAM = (0xFF, 0xF3, 0xD6)
WOOD = (0x8B, 0x5A, 0x2B)


def post(port, script, fields):
    body = urllib.parse.urlencode(fields).encode()
    request = urllib.request.Request(f"http://127.0.0.1:{port}/brackwell/android/{script}", data=body)
    try:
        with urllib.request.urlopen(request, timeout=5) as answer:
            return answer.status
    except urllib.error.HTTPError as error:
        return error.code


def chromium(args, profile):
    command = ["chromium", "--headless=new", "--disable-gpu", "--no-first-run", "--disable-sync",
               "--disable-background-networking", "--disable-component-update", "--hide-scrollbars",
               f"--user-data-dir={profile}"] + args
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    return subprocess.run(command, capture_output=True, text=True, timeout=60)


def share(picture, colour):
    """The share of pixels within a few levels of `colour`."""
    pixels = picture.convert("RGB").getdata()
    near = sum(1 for p in pixels if all(abs(p[i] - colour[i]) <= 6 for i in range(3)))
    return near / len(pixels)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    server = subprocess.Popen([args.server, "--port", "0", "--db", ":memory:", "--quiet"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    failures = []
    try:
        line = server.stderr.readline()
        port = int(line.split("127.0.0.1:")[1].split(",")[0])
        players = [("%08X-0000-0000-0000-000000000000" % (0xA0000000 + n), 1000 - n * 37) for n in range(12)]
        for idApp, score in players:
            fields = [("idApp", idApp), ("score", score), ("max_score", score), ("total_score", score * 3),
                      ("credit", 0), ("total_credit", score * 3)]
            assert post(port, "saveScore.php", fields) == 200
            assert post(port, "saveReport.php", [("idApp", idApp), ("event", "START SESSION"),
                                                 ("sessionId", "abcdefghij0123456789"),
                                                 ("versionNumber", "1.0.0")]) == 200
        assert post(port, "saveScore.php", [("idApp", players[0][0]), ("score", "1e9")]) == 400
        own = players[7][0]
        pages = {
            "leaderboard": (f"/leaderboard?idApp={own}", ["You: rank 8 with 741", ">A0000000<", ">1000<"]),
            "operator": ("/operator", ["Refused posts", "score fields", "Launches"]),
        }
        with tempfile.TemporaryDirectory(prefix="brackwell-pages-") as profile:
            for name, (path, expected) in pages.items():
                url = f"http://127.0.0.1:{port}{path}"
                dom = chromium(["--dump-dom", url], profile).stdout
                for text in expected:
                    if text not in dom:
                        failures.append(f"{name}: the rendered page lacks {text!r}")
                for size in ("1280,900", "390,844"):
                    shot = os.path.join(args.out, f"{name}-{size.replace(',', 'x')}.png")
                    chromium([f"--screenshot={shot}", f"--window-size={size}", url], profile)
                    if not os.path.exists(shot):
                        failures.append(f"{name} at {size}: no screenshot")
                        continue
                    picture = Image.open(shot)
                    cream, wood = share(picture, CREAM), share(picture, WOOD)
                    print(f"{name} at {size}: cream {cream:.1%}, wood {wood:.1%} of the pixels")
                    if cream < 0.05 or wood < 0.002:
                        failures.append(f"{name} at {size}: the game's plates are not drawn "
                                        f"(cream {cream:.1%}, wood {wood:.1%})")
    finally:
        server.terminate()
        server.wait(10)
    for failure in failures:
        print(f"FAILED: {failure}")
    print("pages: ok" if not failures else f"pages: {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
