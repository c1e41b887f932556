#!/usr/bin/python3
"""Measures the web build in headless Chromium: for each phone size, a first visit (a browser context of its
own) to the menu, the sharper art set the screen needs swapped in, then 20 s of play, steering away from the
obstacles and starting again after a game over. Prints, per size, the frames per second over the play, the
game's own work per frame (median and 95th percentile), the set drawn with, and the page's time to the menu.

The figures depend on the machine: here the browser draws with SwiftShader, its software WebGL, not with a
phone's GPU. Run it on a quiet machine: python3 tests/web/frame_rates.py --site build/web --server ...
"""

import argparse
import json
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402

# name, CSS width, CSS height, device pixels per CSS pixel
SIZES = [("1280x720", 1280, 720, 1), ("2402x1082", 915, 412, 2.625), ("2532x1170", 844, 390, 3)]
PLAY_SECONDS = 20


def steer_clear(game, view, held):
    """Holds the finger level with the hero, on the side of the screen away from the nearest obstacle."""
    hx, hy = view["hero"]
    y = view["height"] / 2
    ahead = [o for o in view.get("obstacles", []) if o[0] > hx - 50]
    if ahead:
        nearest = min(ahead, key=lambda o: o[0])
        y = view["height"] * (0.2 if nearest[1] > view["height"] / 2 else 0.8)
    game.touch("touchMove" if held else "touchStart", view, max(hx, view["width"] * 0.2), y)


def measure(browser, url, name, width, height, ratio):
    context = browser.call("Target.createBrowserContext")["browserContextId"]
    tab = browser.open_tab(context)
    try:
        tab.page("Page.enable")
        bt.phone_like(tab, width, height, ratio)
        tab.page("Page.navigate", url=url)
        game = bt.Game(tab)
        view = game.wait_for_control("welcome_playButton", timeout=60)
        to_menu_ms = tab.evaluate("performance.now()")
        if view["artWanted"] > view["artScale"]:
            bt.wait_until(lambda: tab.evaluate("Module.brackwellArtSet || 0") == view["artWanted"], 60)
        game.tap("welcome_playButton")
        game.tap("startButton")
        game.wait_for(lambda v: v.get("hero") is not None and "startButton" not in v.get("controls", {}), 20)
        art = game.look()["artScale"]
        game.frames.clear()
        played = 0.0
        held = False
        frames = []
        last = time.time()
        while played < PLAY_SECONDS:
            view = game.look()
            frames.extend(game.frames)
            game.frames.clear()
            now = time.time()
            controls = view.get("controls", {})
            if "gameOver_playAgainButton" in controls:
                if held:
                    game.touch("touchEnd", view, 0, 0)
                    held = False
                game.tap("gameOver_playAgainButton")
                game.tap("startButton")
                game.frames.clear()
            elif view.get("hero"):
                played += now - last
                steer_clear(game, view, held)
                held = True
            last = now
            time.sleep(0.1)
        if held:
            game.touch("touchEnd", view, 0, 0)
        gaps = [f[0] for f in frames]
        work = [f[1] for f in frames]
        return {
            "size": name, "device_pixels": f"{view['width']:.0f}x{view['height']:.0f}", "art_set": art,
            "frames": len(gaps), "fps": round(1000.0 * len(gaps) / sum(gaps), 1),
            "work_median_ms": round(statistics.median(work), 2),
            "work_p95_ms": round(bt.percentile(work, 0.95), 2),
            "time_to_menu_ms": round(to_menu_ms),
        }
    finally:
        tab.close()
        browser.call("Target.disposeBrowserContext", browserContextId=context)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default="build/web")
    parser.add_argument("--server", default="build/release/tools/score_server/brackwell_score_server")
    args = parser.parse_args()
    server = bt.ScoreServer(args.server, args.site)
    browser = bt.Browser(tempfile.mkdtemp(prefix="brackwell-chromium-"))
    try:
        url = f"http://127.0.0.1:{server.port}/"
        results = []
        for size in SIZES:
            results.append(measure(browser, url, *size))
            print(json.dumps(results[-1]), flush=True)
        print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores", flush=True)
    finally:
        browser.close()
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
