#!/usr/bin/python3
"""Plays the web build in a real headless Chromium, driven over the DevTools protocol.

The page comes from the reference score server (--web-root). The test waits for the menu, taps Play and
Start, steers by touch and by a device-orientation override and sees the hero move, flies into obstacles
until the game is over, checks the score post the server received, reloads and finds the run in the
leaderboard (kept in IndexedDB), and finally stops the server and loads the page again from the service
worker's copy. It writes screenshots and the measured figures (bytes before the menu, time to the menu,
frame times) to --out, and exits non-zero on the first failed check.

Only the standard library: the DevTools protocol goes over --remote-debugging-pipe (file descriptors 3 and
4, NUL-terminated JSON messages).
"""

import argparse
import base64
import json
import math
import os
import queue
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

WIDTH, HEIGHT = 960, 540
# Bytes over the wire (headers included) of everything the global has loaded, by its resource timings.
TRANSFERRED = ("performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
               ".reduce((sum, e) => sum + (e.transferSize || 0), 0)")
SCORE_FIELDS = ["idApp", "score", "max_score", "total_score", "credit", "total_credit"]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)
    print(f"ok: {message}", flush=True)


class ScoreServer:
    """The reference server as its own process; every post it prints is kept."""

    def __init__(self, executable, site):
        self.process = subprocess.Popen(
            [executable, "--port", "0", "--db", ":memory:", "--web-root", site],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stderr.readline()
        marker = "listening on http://127.0.0.1:"
        if marker not in line:
            raise Failure(f"the score server did not start: {line!r}")
        self.port = int(line.split(marker)[1].split(",")[0])
        self.posts = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            with self.lock:
                self.posts.append(json.loads(line))

    def scores(self):
        with self.lock:
            return [p for p in self.posts if p["script"] in ("saveScore.php", "saveScoreTest.php")]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)


class Browser:
    """Headless Chromium with one page, spoken to over the DevTools pipe."""

    def __init__(self, profile):
        to_chrome_r, self.to_chrome = os.pipe()
        self.from_chrome, from_chrome_w = os.pipe()
        args = ["chromium", "--headless=new", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--disable-quic", "--no-default-browser-check", "--mute-audio",
                f"--user-data-dir={profile}",
                f"--window-size={WIDTH},{HEIGHT}", "--remote-debugging-pipe", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def pipes():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=pipes,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.next_id = 0
        self.sending = threading.Lock()
        self.replies = {}
        self.reply_ready = threading.Condition()
        self.events = queue.Queue()
        self.listeners = []
        self.workers = []
        self.worker_contexts = {}
        threading.Thread(target=self._read, daemon=True).start()
        try:
            self._attach()
        except BaseException:
            self.process.kill()
            raise

    def _attach(self):
        # The service worker's downloads count too: each new worker is held until its network is watched.
        self.listeners.append(self._watch_workers)
        self.call("Target.setAutoAttach", autoAttach=True, waitForDebuggerOnStart=True, flatten=True,
                  filter=[{"type": "service_worker"}, {"exclude": True}])
        # A loaded machine may take a while to open the first page.
        page = None
        deadline = time.time() + 30
        while page is None and time.time() < deadline:
            targets = self.call("Target.getTargets")["targetInfos"]
            page = next((t for t in targets if t["type"] == "page"), None)
            if page is None:
                time.sleep(0.2)
        if page is None:
            raise Failure("Chromium opened no page")
        session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        self.main = Tab(self, session, page["targetId"])

    def _watch_workers(self, message):
        if message.get("method") == "Target.attachedToTarget":
            child = message["params"]["sessionId"]
            if message["params"]["targetInfo"]["type"] != "service_worker":
                return
            self.workers.append(child)
            self.worker_contexts[child] = message["params"]["targetInfo"].get("browserContextId")
            self.send("Network.enable", session=child)
            self.send("Runtime.runIfWaitingForDebugger", session=child)

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self.from_chrome, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                data = json.loads(message)
                if "id" in data:
                    with self.reply_ready:
                        self.replies[data["id"]] = data
                        self.reply_ready.notify_all()
                else:
                    for listener in self.listeners:
                        listener(data)

    def send(self, method, session=None, **params):
        """Sends a command without waiting for its answer (safe from the reading thread); returns its id."""
        with self.sending:
            self.next_id += 1
            sent = self.next_id
            message = {"id": sent, "method": method, "params": params}
            if session:
                message["sessionId"] = session
            os.write(self.to_chrome, json.dumps(message).encode() + b"\0")
        return sent

    def call(self, method, session=None, timeout=30, **params):
        sent = self.send(method, session, **params)
        deadline = time.time() + timeout
        with self.reply_ready:
            while sent not in self.replies:
                left = deadline - time.time()
                if left <= 0:
                    raise Failure(f"no answer to {method}")
                self.reply_ready.wait(left)
            reply = self.replies.pop(sent)
        if "error" in reply:
            raise Failure(f"{method} failed: {reply['error']}")
        return reply.get("result", {})

    def page(self, method, **params):
        return self.main.page(method, **params)

    def evaluate(self, expression):
        return self.main.evaluate(expression)

    def screenshot(self, path):
        self.main.screenshot(path)

    def open_tab(self, context=None):
        """Another tab: of the same profile (so the same site data), or of a browser context of its own (a
        first visit, with nothing stored and nothing cached)."""
        params = {"browserContextId": context} if context else {}
        target = self.call("Target.createTarget", url="about:blank", **params)["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        return Tab(self, session, target)

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


class Tab:
    """One page of the browser; its console lines are kept, by their console function."""

    def __init__(self, browser, session, target):
        self.browser = browser
        self.session = session
        self.target = target
        self.console = []
        browser.listeners.append(self._console)
        self.page("Runtime.enable")

    def _console(self, message):
        if message.get("sessionId") == self.session and message.get("method") == "Runtime.consoleAPICalled":
            params = message["params"]
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append((params["type"], text))

    def page(self, method, **params):
        return self.browser.call(method, session=self.session, **params)

    def evaluate(self, expression):
        result = self.page("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"page error in {expression!r}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def screenshot(self, path):
        data = self.page("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def front(self):
        self.browser.call("Target.activateTarget", targetId=self.target)
        self.page("Page.bringToFront")

    def close(self):
        self.browser.call("Target.closeTarget", targetId=self.target)


class Game:
    """The page's game, seen through brackwell_inspect and played through touch events."""

    def __init__(self, browser):
        self.browser = browser
        self.frames = []

    def look(self):
        try:
            text = self.browser.evaluate(
                "typeof Module !== 'undefined' && Module.calledRun ?"
                " Module.ccall('brackwell_inspect', 'string', [], []) : null")
        except Failure as failure:
            if "navigated or closed" in str(failure):  # a reload under way
                return None
            raise
        if text is None:
            return None
        view = json.loads(text)
        self.frames.extend(view.get("frames", []))
        return view

    def wait_for(self, what, timeout, step=0.05):
        deadline = time.time() + timeout
        while time.time() < deadline:
            view = self.look()
            if view and what(view):
                return view
            time.sleep(step)
        raise Failure(f"timed out after {timeout} s waiting for {what.__doc__ or 'the page'}")

    def wait_for_control(self, name, timeout=20):
        def shown(view):
            return name in view.get("controls", {})
        shown.__doc__ = f"the {name} button"
        return self.wait_for(shown, timeout)

    def to_page(self, view, x, y):
        """Device pixels to the page's CSS pixels (the canvas fills the viewport, letterboxed)."""
        rect = self.browser.evaluate(
            "(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        scale = min(rect[2] / view["width"], rect[3] / view["height"])
        left = rect[0] + (rect[2] - view["width"] * scale) / 2
        top = rect[1] + (rect[3] - view["height"] * scale) / 2
        return left + x * scale, top + y * scale

    def touch(self, kind, view, x, y):
        points = [] if kind == "touchEnd" else [dict(zip(("x", "y"), self.to_page(view, x, y)), id=1)]
        self.browser.page("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, name, timeout=20):
        view = self.wait_for_control(name, timeout)
        x, y = view["controls"][name]
        self.touch("touchStart", view, x, y)
        time.sleep(0.05)
        self.touch("touchEnd", view, x, y)
        return view

    def click(self, name, timeout=20):
        view = self.wait_for_control(name, timeout)
        x, y = self.to_page(view, *view["controls"][name])
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.browser.page("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
        return view


PROBE_PAGE = """<!doctype html><meta charset="utf-8"><title>HTTP probe</title>
<script>var Module = {{arguments: ["{port}"]}};</script><script src="brackwell_fetch_probe.js"></script>"""


def probe_http(browser, probe_dir):
    """The browser's HTTP client on its own, against a server that answers, answers 404 and never answers,
    and a port where nothing listens: the desktop client's rules, in the browser."""
    posts = []
    closed = __import__("socket").socket()
    closed.bind(("127.0.0.1", 0))
    refused_port = closed.getsockname()[1]
    closed.close()

    class Handler(BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_GET(self):
            name = self.path.lstrip("/") or "index.html"
            if name == "index.html":
                body, kind = PROBE_PAGE.format(port=refused_port).encode(), "text/html"
            elif name in ("brackwell_fetch_probe.js", "brackwell_fetch_probe.wasm"):
                with open(os.path.join(probe_dir, name), "rb") as f:
                    body = f.read()
                kind = "application/wasm" if name.endswith(".wasm") else "text/javascript"
            else:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_POST(self):
            body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
            posts.append((self.path, self.headers.get("Content-Type"), body))
            if self.path == "/hang":
                time.sleep(2)
            try:
                self.send_response(404 if self.path == "/missing" else 200)
                self.send_header("Content-Length", "3")
                self.end_headers()
                self.wfile.write(b"OK\n")
            except OSError:
                pass  # the client has given up

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        browser.page("Page.navigate", url=f"http://127.0.0.1:{server.server_address[1]}/")
        deadline = time.time() + 20
        result = None
        while result is None and time.time() < deadline:
            time.sleep(0.1)
            result = browser.evaluate("window.probeResult || null")
        check(result is not None, "the HTTP probe ran to its end")
        ended = json.loads(result)
        answered, missing, silent, refused = (ended[k] for k in ("answered", "missing", "silent", "refused"))
        check(answered["completed"] and answered["status"] == 200, f"an answered post completes: {answered}")
        check(missing["completed"] and missing["status"] == 404,
              f"an answer with an error status still completes, with its status: {missing}")
        check(not silent["completed"] and "timed out" in silent["error"] and 400 <= silent["afterMs"] < 1500,
              f"a post never answered fails by its time-out: {silent}")
        check(not refused["completed"] and refused["error"] and "timed out" not in refused["error"],
              f"a refused post fails with its reason: {refused}")
        check(all(e["inPoll"] for e in ended.values()), "every callback ran inside the client's poll")
        sent = [p for p in posts if p[0] == "/ok"]
        check(len(sent) == 1 and sent[0][1] == "application/x-www-form-urlencoded" and
              urllib.parse.parse_qsl(sent[0][2]) == [("idApp", "A&B"), ("event", "one two")],
              f"the form goes out encoded, its fields in order: {sent}")
    finally:
        server.shutdown()


def phone_like(tab, width, height, ratio, mobile=True):
    """A touch screen with no mouse, hence no keyboard, of width x height CSS pixels at `ratio`."""
    tab.page("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
             mobile=mobile)
    tab.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    tab.page("Emulation.setEmulatedMedia", features=[{"name": "any-pointer", "value": "coarse"},
                                                     {"name": "any-hover", "value": "none"}])


def fly_until_over(game, width, height, timeout=180):
    """Steers at the nearest obstacle until the game-over panel shows; closes the house ad's card."""
    deadline = time.time() + timeout
    held = False
    while True:
        view = game.look()
        if "gameOver_mainButton" in view.get("controls", {}):
            break
        if time.time() > deadline:
            raise Failure(f"the run did not end within {timeout} s")
        if view.get("hero") and view.get("obstacles"):
            target = min(view["obstacles"], key=lambda o: o[0])
            game.touch("touchMove" if held else "touchStart", view, max(target[0] - 40, 10), target[1])
            held = True
        time.sleep(0.1)
    if held:
        game.touch("touchEnd", view, 0, 0)
    # The house ad's card may cover the game over: a tap anywhere closes it.
    time.sleep(1.0)
    view = game.look()
    game.touch("touchStart", view, width / 2, 20)
    game.touch("touchEnd", view, width / 2, 20)
    time.sleep(0.5)


def wait_until(what, timeout, step=0.1):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = what()
        if value:
            return value
        time.sleep(step)
    raise Failure(f"timed out after {timeout} s waiting for {what.__doc__ or 'the page'}")


def storage_state(tab):
    return tab.evaluate("Module.brackwellStorage ? Module.brackwellStorage.state : null")


def leaderboard_texts(game):
    game.tap("welcome_leadboardButton", timeout=30)
    game.wait_for_control("leadboard_backButton")
    time.sleep(0.5)
    texts = " ".join(game.look().get("texts", []))
    game.click("leadboard_backButton")
    game.wait_for_control("welcome_playButton")
    return texts


def check_console_levels(tab):
    """The game's log lines keep their level: info through console.log, never as a warning."""
    lines = list(tab.console)
    info = [t for kind, t in lines if "[info]" in t]
    check(info and all(kind == "log" for kind, t in lines if "[info]" in t),
          f"the game's info lines go to console.log ({len(info)} lines, e.g. {info[:1]})")
    check(not [t for kind, t in lines if kind == "warning" and ("[info]" in t or "[debug]" in t)],
          "no info or debug line is a console warning")


def art_phase(browser, url, args, figures):
    """A first visit on a 844x390 phone at 3 device pixels per CSS pixel, in a browser context of its own:
    the menu comes with the 1x set, the 3x set follows, and the next screen change draws with it."""
    context = browser.call("Target.createBrowserContext")["browserContextId"]
    tab = browser.open_tab(context)
    downloaded = {}
    phase = {"name": "menu"}
    by_phase = {"menu": {}, "art": {}}

    def count(message):
        session = message.get("sessionId")
        if session != tab.session and browser.worker_contexts.get(session) != context:
            return
        if message.get("method") == "Network.loadingFinished" and phase["name"] in by_phase:
            key = (session, message["params"]["requestId"])
            by_phase[phase["name"]][key] = message["params"]["encodedDataLength"]
        elif message.get("method") == "Network.dataReceived" and phase["name"] in by_phase:
            key = (session, message["params"]["requestId"])
            downloaded[key] = downloaded.get(key, 0) + message["params"]["encodedDataLength"]

    browser.listeners.append(count)
    try:
        tab.page("Page.enable")
        tab.page("Network.enable")
        phone_like(tab, 844, 390, 3)
        tab.page("Page.navigate", url=url)
        game = Game(tab)
        view = game.wait_for_control("welcome_playButton", timeout=30)
        phase["name"] = "art"
        check(view["width"] == 2532 and view["artScale"] == 1 and view["artWanted"] == 3,
              f"a 2532x1170 phone shows the menu with the 1x set and wants the 3x one: {view['width']}x"
              f"{view['height']}, set {view['artScale']}, wanted {view['artWanted']}")

        def arrived():
            """the 3x set"""
            return tab.evaluate("Module.brackwellArtSet || 0") == 3
        wait_until(arrived, 30)
        time.sleep(0.3)
        phase["name"] = "done"
        sizes = lambda d: sum(max(v, downloaded.get(k, 0)) for k, v in d.items())
        figures["art_bytes_before_menu_at_dpr3"] = sizes(by_phase["menu"])
        figures["art_bytes_of_the_3x_set"] = sizes(by_phase["art"])
        figures["art_bytes_before_crisp_art_at_dpr3"] = sizes(by_phase["menu"]) + sizes(by_phase["art"])
        check(figures["art_bytes_before_menu_at_dpr3"] <= 6 * 1024 * 1024,
              f"{figures['art_bytes_before_menu_at_dpr3']} bytes before the menu at dpr 3 (at most 6 MB)")
        view = game.look()
        check(view["artScale"] == 1, "the set waits for a screen change")
        game.tap("welcome_leadboardButton")
        view = game.wait_for_control("leadboard_backButton")
        check(view["artScale"] == 3, f"the leaderboard draws with the 3x set (set {view['artScale']})")
        time.sleep(0.5)
        tab.screenshot(os.path.join(args.out, "web-leaderboard-dpr3.png"))
        lines = [t for kind, t in tab.console if "art:" in t]
        check(any("now using the 3x set" in t for t in lines), f"the log tells the swap: {lines}")
    finally:
        browser.listeners.remove(count)
        tab.close()
        browser.call("Target.disposeBrowserContext", browserContextId=context)


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(math.ceil(fraction * len(ordered))) - 1)]


def run(args):
    os.makedirs(args.out, exist_ok=True)
    profile = tempfile.mkdtemp(prefix="brackwell-chromium-")
    server = ScoreServer(args.server, args.site)
    figures = {}
    try:
        browser = Browser(profile)
    except BaseException:
        server.stop()
        shutil.rmtree(profile, ignore_errors=True)
        raise
    try:
        browser.page("Page.enable")
        probe_http(browser, args.probe)

        game = Game(browser)
        url = f"http://127.0.0.1:{server.port}/"
        downloaded = {}
        streamed = {}
        urls = {}
        menu_shown = threading.Event()

        def count(message):
            method = message.get("method")
            if menu_shown.is_set() or method not in ("Network.responseReceived", "Network.dataReceived",
                                                     "Network.loadingFinished"):
                return
            key = (message.get("sessionId"), message["params"]["requestId"])
            if method == "Network.responseReceived":
                urls[key] = message["params"]["response"]["url"].rsplit("/", 1)[-1] or "/"
            elif method == "Network.dataReceived":
                streamed[key] = streamed.get(key, 0) + message["params"]["encodedDataLength"]
            else:
                # Some loads report their body only chunk by chunk, others only at the end.
                downloaded[key] = max(message["params"]["encodedDataLength"], streamed.get(key, 0))

        browser.listeners.append(count)
        browser.page("Network.enable")
        browser.page("Network.setCacheDisabled", cacheDisabled=False)
        browser.page("Page.enable")
        phone_like(browser.main, WIDTH, HEIGHT, 1, mobile=False)
        browser.page("Page.navigate", url=url)

        # -- first visit: the menu ------------------------------------------------------------------------
        view = game.wait_for_control("welcome_playButton", timeout=30)
        menu_shown.set()
        to_menu_ms = browser.evaluate("performance.now()")
        # Two counts of the same thing: what the DevTools network events saw, and what the page's and the
        # service worker's resource timings say went over the wire. The larger one is held to the budget.
        timed = browser.evaluate(TRANSFERRED) + sum(
            browser.call("Runtime.evaluate", session=worker, expression=TRANSFERRED, returnByValue=True)
            ["result"].get("value", 0) for worker in browser.workers)
        figures["bytes_before_menu"] = max(sum(downloaded.values()), timed)
        figures["bytes_before_menu_network_events"] = sum(downloaded.values())
        figures["bytes_before_menu_resource_timing"] = timed
        figures["downloads_before_menu"] = [[urls.get(k, "?"), v] for k, v in downloaded.items()]
        figures["time_to_menu_ms"] = round(to_menu_ms)
        figures["time_to_game_start_ms"] = round(view["startedAtMs"])
        check(view["width"] == WIDTH and view["height"] == HEIGHT,
              f"the game lays out for the page's {WIDTH}x{HEIGHT} pixels (got {view['width']}x{view['height']})")
        check(figures["bytes_before_menu"] <= 6 * 1024 * 1024,
              f"{figures['bytes_before_menu']} bytes downloaded before the menu (at most 6 MB)")
        # Times depend on the machine's load: held to the budget with --strict-times, reported otherwise.
        within = to_menu_ms <= 5500
        if args.strict_times or within:
            check(within, f"the menu shows {to_menu_ms:.0f} ms after the page opened (at most 5500)")
        else:
            print(f"note: the menu showed {to_menu_ms:.0f} ms after the page opened, over the 5500 ms budget "
                  f"(load average {os.getloadavg()[0]:.1f})", flush=True)
        browser.screenshot(os.path.join(args.out, "web-menu.png"))
        awake = browser.evaluate("Module.brackwellWakeLock ? [Module.brackwellWakeLock.wanted,"
                                 " !!Module.brackwellWakeLock.lock, 'wakeLock' in navigator] : null")
        figures["wake_lock_held"] = bool(awake and awake[1])
        check(awake is not None and awake[0], f"the game asks to keep the screen awake (wanted, held, offered: {awake})")
        check_console_levels(browser.main)

        # -- a second tab: the saves have one owner --------------------------------------------------------
        second = browser.open_tab()
        second.page("Page.enable")
        phone_like(second, WIDTH, HEIGHT, 1, mobile=False)
        second.page("Page.navigate", url=url)
        second.front()

        def says_elsewhere(tab):
            return lambda: tab.evaluate("document.readyState === 'complete' &&"
                                        " document.body.classList.contains('elsewhere') &&"
                                        " getComputedStyle(document.getElementById('elsewhere')).display === 'flex'")
        wait_until(says_elsewhere(second), 30)
        time.sleep(1.0)
        waiting = Game(second).look()
        check(waiting is None or "width" not in waiting,
              "a second tab says the game is open elsewhere and does not start it")
        hidden = browser.evaluate("document.visibilityState")
        first_view = game.look()
        check(hidden == "hidden" and not first_view["active"],
              f"the first tab, hidden behind it, waits as after a deactivate ({hidden}, active {first_view['active']})")
        browser.main.front()
        view = game.wait_for(lambda v: v["active"], timeout=10)
        check(view["active"], "shown again, it goes on as after an activate")

        # -- a run: touch, tilt, then into the obstacles until it is over ----------------------------------
        game.tap("welcome_playButton")
        audio = None
        for _ in range(40):
            audio = browser.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")
            if audio == "running":
                break
            time.sleep(0.05)
        check(audio == "running", f"the first tap unlocks the audio (the audio context is {audio})")
        game.tap("startButton")
        view = game.wait_for(lambda v: v.get("hero") is not None and "startButton" not in v.get("controls", {}),
                             timeout=20)
        hint = [t for t in view.get("texts", []) if "steer" in t or "tilt" in t]
        check(hint == ["Hold and drag to steer"],
              f"on a touch screen without keys or tilt the steering hint is the touch text alone: {hint}")
        game.frames.clear()
        time.sleep(1.5)
        view = game.look()
        hx, hy = view["hero"]
        game.touch("touchStart", view, hx, hy)
        for i in range(1, 11):
            game.touch("touchMove", view, hx + 15 * i, min(HEIGHT - 60, hy + 12 * i))
            time.sleep(0.03)
        time.sleep(0.8)
        moved = game.look()
        game.touch("touchEnd", moved, moved["hero"][0], moved["hero"][1])
        check(moved["hero"][0] - hx > 40 and moved["hero"][1] - hy > 20,
              f"a finger steers the hero: ({hx:.0f}, {hy:.0f}) -> ({moved['hero'][0]:.0f}, {moved['hero'][1]:.0f})")
        browser.screenshot(os.path.join(args.out, "web-run.png"))

        before = game.look()["hero"]
        browser.page("DeviceOrientation.setDeviceOrientationOverride", alpha=0, beta=0, gamma=-6)
        # Half a second of frames on a quiet machine; a loaded one draws fewer, so wait for the move a while.
        deadline = time.time() + 4
        time.sleep(0.5)
        tilted = game.look()["hero"]
        while before[0] - tilted[0] <= 30 and time.time() < deadline:
            time.sleep(0.1)
            tilted = game.look()["hero"]
        browser.page("DeviceOrientation.setDeviceOrientationOverride", alpha=0, beta=0, gamma=0)
        check(before[0] - tilted[0] > 30,
              f"tilting the device left moves the hero left: x {before[0]:.0f} -> {tilted[0]:.0f}")

        # Turned upright, the phone shows "turn your phone" over the game: the run waits under it.
        phone_like(browser.main, 390, 844, 3)
        time.sleep(0.5)
        upright = game.look()
        time.sleep(2.0)
        later = game.look()
        browser.screenshot(os.path.join(args.out, "web-run-upright.png"))
        check(not upright["active"] and later["distance"] == upright["distance"],
              f"under the portrait message the run waits: distance {upright['distance']:.1f} -> "
              f"{later['distance']:.1f}, active {later['active']}")
        phone_like(browser.main, WIDTH, HEIGHT, 1, mobile=False)
        time.sleep(1.0)
        turned = game.look()
        check(turned["active"] and turned["distance"] > later["distance"],
              f"turned back, the run goes on: distance {later['distance']:.1f} -> {turned['distance']:.1f}")

        run_frames_before = list(game.frames)
        fly_until_over(game, WIDTH, HEIGHT)
        run_frames = run_frames_before + list(game.frames)
        browser.screenshot(os.path.join(args.out, "web-gameover.png"))
        check(True, "the run ended in a game over")

        deadline = time.time() + 10
        while not server.scores() and time.time() < deadline:
            time.sleep(0.1)
        scores = server.scores()
        check(len(scores) == 1, f"the server received one score post ({len(scores)})")
        post = scores[0]
        check(list(post["fields"].keys()) == SCORE_FIELDS and post["valid"],
              f"the score post has its fields in order: {post['fields']}")
        score = int(post["fields"]["score"])

        gaps = [f[0] for f in run_frames]
        work = [f[1] for f in run_frames]
        figures["run_frames"] = len(gaps)
        figures["frame_gap_median_ms"] = round(statistics.median(gaps), 2)
        figures["frame_gap_p95_ms"] = round(percentile(gaps, 0.95), 2)
        figures["frame_work_median_ms"] = round(statistics.median(work), 2)
        figures["frame_work_p95_ms"] = round(percentile(work, 0.95), 2)
        figures["score"] = score
        check(len(gaps) > 100, f"{len(gaps)} frames of the run were timed")

        # -- the saves outlive the page -------------------------------------------------------------------
        browser.page("Page.reload")
        game.tap("welcome_leadboardButton", timeout=30)
        board = game.wait_for_control("leadboard_backButton")
        time.sleep(0.5)
        board = game.look()
        browser.screenshot(os.path.join(args.out, "web-leaderboard.png"))
        texts = " ".join(board.get("texts", []))
        check(str(score) in texts, f"after a reload the leaderboard lists the run's score {score}: {texts!r}")
        game.click("leadboard_backButton")
        game.wait_for_control("welcome_playButton")
        check(True, "a mouse click presses a button as a tap does")

        # -- the second tab takes the game: the first saves and stops, nothing is lost ------------------------
        second.front()
        second.evaluate("document.getElementById('playHere').click()")
        wait_until(says_elsewhere(browser.main), 20)
        check(game.look()["ended"], "asked by the second tab, the first ends its game and says it is elsewhere")
        other = Game(second)
        texts = leaderboard_texts(other)
        check(str(score) in texts, f"the second tab starts with the first tab's run {score}: {texts!r}")
        second.page("DeviceOrientation.setDeviceOrientationOverride", alpha=0, beta=0, gamma=0)
        other.tap("welcome_playButton")
        other.tap("startButton")
        view = other.wait_for(lambda v: v.get("hero") is not None and "startButton" not in v.get("controls", {}),
                              timeout=20)
        hint = [t for t in view.get("texts", []) if "steer" in t or "tilt" in t]
        check(hint == ["Hold and drag to steer", "or tilt your phone"],
              f"where the phone tilts, the hint says so: {hint}")
        fly_until_over(other, WIDTH, HEIGHT)
        wait_until(lambda: len(server.scores()) >= 2, 10)
        second_score = int(server.scores()[1]["fields"]["score"])
        second.page("Page.reload")
        texts = leaderboard_texts(other)
        check(str(score) in texts and str(second_score) in texts,
              f"after a reload both tabs' runs are kept, {score} and {second_score}: {texts!r}")
        second.close()
        browser.main.front()
        browser.evaluate("document.getElementById('playHere').click()")
        game.wait_for_control("welcome_playButton", timeout=30)
        texts = leaderboard_texts(game)
        check(str(score) in texts and str(second_score) in texts,
              f"the first tab plays here again and finds both runs: {texts!r}")

        # -- IndexedDB fails under the page: the save is retried on a new database, the runs are kept -------
        saves_before = storage_state(browser.main)["saves"]
        browser.page("Storage.clearDataForOrigin", origin=url.rstrip("/"), storageTypes="indexeddb")
        time.sleep(0.5)
        game.tap("welcome_leadboardButton")
        game.wait_for_control("leadboard_backButton")

        def saved_again():
            """a save after the database was cleared"""
            state = storage_state(browser.main)
            return state["saves"] > saves_before and not state["saving"] and not state["dirty"]
        wait_until(saved_again, 20)
        errors = [t for kind, t in browser.main.console if kind == "error" and "storage:" in t]
        figures["indexeddb_failures_logged"] = errors
        check(True, f"with the database cleared under the page, a save completes again (errors logged: {errors})")
        game.click("leadboard_backButton")
        browser.page("Page.reload")
        game.wait_for_control("welcome_playButton", timeout=30)
        texts = leaderboard_texts(game)
        check(str(score) in texts and str(second_score) in texts,
              f"after a reload the recreated database holds both runs: {texts!r}")

        # -- the page follows the viewport without a reload ----------------------------------------------
        browser.page("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1.5,
                     mobile=True)
        time.sleep(0.5)
        canvas = browser.evaluate("[Module.canvas.width, Module.canvas.height]")
        check(canvas == [1920, 1080], f"a resized viewport gets a canvas of its real pixels: {canvas}")
        browser.page("Emulation.setDeviceMetricsOverride", width=540, height=960, deviceScaleFactor=1, mobile=True)
        time.sleep(0.5)
        turn = browser.evaluate("getComputedStyle(document.getElementById('turn')).display")
        browser.screenshot(os.path.join(args.out, "web-portrait.png"))
        check(turn == "flex", "a portrait viewport asks the player to turn the phone")
        browser.page("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
                     mobile=False)
        check(game.look() is not None, "the game still runs after the resizes")

        # -- a phone at dpr 3: the menu at once, the sharp art after it ---------------------------------------
        art_phase(browser, url, args, figures)

        # -- a second visit with no server at all -------------------------------------------------------
        server.stop()
        browser.page("Page.reload")
        game.wait_for_control("welcome_playButton", timeout=30)
        check(True, "with the server gone the page starts again from the service worker's copy")

        # -- leaving: "Yes" on the exit dialog ends the game and leaves the closing screen ------------------
        game.tap("welcome_exitButton")
        game.tap("yesExitGameButton")
        ended = game.wait_for(lambda v: v.get("ended"), timeout=10)
        closed = browser.evaluate("document.body.classList.contains('closed')")
        browser.screenshot(os.path.join(args.out, "web-closed.png"))
        check(ended["ended"] and closed, "Yes on the exit dialog ends the game and shows the closing screen")
    finally:
        browser.close()
        server.stop()
        shutil.rmtree(profile, ignore_errors=True)
        with open(os.path.join(args.out, "web-figures.json"), "w") as out:
            json.dump(figures, out, indent=2)
        print(json.dumps(figures), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default="build/web", help="the web build's folder")
    parser.add_argument("--server", default="build/release/server/brackwell_score_server")
    parser.add_argument("--out", default="build/web-test", help="screenshots and figures go here")
    parser.add_argument("--probe", default="build/web-cmake/fetch-probe", help="the built HTTP probe")
    parser.add_argument("--strict-times", action="store_true",
                        help="fail when the menu takes longer than its budget (for a quiet machine)")
    args = parser.parse_args()
    try:
        run(args)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr, flush=True)
        return 1
    except Exception as error:  # anything unforeseen fails the test with its reason too
        print(f"FAILED: {type(error).__name__}: {error}", file=sys.stderr, flush=True)
        return 1
    print("web browser test: passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
