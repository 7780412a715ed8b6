#!/usr/bin/env python3
"""Plays the browser build in headless Chromium and checks what a player would get.

    scripts/browser_test.py [--page DIR] [--shots DIR] [--lighthouse CLI] [--only NAMES]
                            [--measure]

DIR is the built page (default build-web/page). The page is served on 127.0.0.1 by
scripts/web_server.py (what scripts/web --serve runs) and Chromium is driven over its DevTools
pipe (no extra packages). The checks, by the names --only takes:

  autoplay  ?autoplay&seed=7&frames=N&level=1 reaches that level; the run's summary, read from
            the page, has every value of the desktop build's summary (what the run cost aside); the
            screenshot is the game (road, car and interface), not a blank canvas; the demo
            stores nothing.
  reload    progress written in a player's visit (the answered privacy question, the first-run
            defaults) is read back in the next, after the browser itself has been restarted on
            the same profile.
  query     a link asks only for what a player or a demo may: ?dev opens no developer panel,
            and ?autoplay&level=5 plays level 6 on a store in memory, leaving the saved game as
            it was.
  tabs      a second tab of the page reads the saved game, says it plays without saving and
            writes nothing.
  layout    a landscape desktop window shows a portrait frame; two fingers at once answer the
            privacy question; a hidden tab pauses the game; a notched phone gets the whole
            screen at the pixels Medium pays for, with the safe area.
  install   Chromium finds nothing that keeps the page from being installed; its service worker
            keeps it, so a second visit plays with the server gone; a new build's worker
            replaces the old cache.
  hidden    on a phone in a run: sound after the first tap; a hidden tab suspends it and stops
            the frames; shown again, the run is paused on its panel and the sound is back.
  turned    a phone held sideways gets the turn screen while the game waits; upright again,
            the run is paused on its panel.
  pixels    the canvas's backing store on a phone for each quality level.
  weight    the bytes over the wire of a first visit, the service worker's own included.
  lighthouse  Lighthouse's scores (with --lighthouse, its cli/index.js; skipped without).
  golden    the golden runs (lanefire_golden, built into --golden DIR) give the hashes of
            tests/scenario/determinism_golden.txt, which the desktop and arm64 builds give,
            and each replayed from its recording gives them again.

--measure prints the figures for the notes instead: the page's files and their compressed
copies, time from load to the garage, frames per second of the level at 540x960.
"""

import argparse
import contextlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SIZE = (540, 960)
SEED = 7
LEVEL = 1  # chosen in the first visit's query (0-based; the summary counts from 1): a city
           # level, whose grey asphalt the picture check looks for
# What every summary at the level has, when there is no desktop build to compare with.
REQUIRED_KEYS = {'frames', 'game_seconds', 'real_seconds', 'scene', 'level', 'distance', 'kills',
                 'coins', 'outcome'}


# ------------------------------------------------------------------------------------ browser

class Browser:
    """One headless Chromium process, spoken to over --remote-debugging-pipe (fds 3 and 4)."""

    def __init__(self, chromium, profile):
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        args = [chromium, '--headless', '--remote-debugging-pipe', '--user-data-dir=' + profile,
                '--window-size=%d,%d' % SIZE, '--hide-scrollbars', '--mute-audio',
                # The machine's network is closed: nothing may try to reach out.
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--no-default-browser-check', '--disable-quic',
                '--disable-features=Translate,MediaRouter,OptimizationHints',
                # No GPU here: WebGL 2 runs on SwiftShader, which Chromium asks to allow.
                '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                # A page in the background of a headless browser must still get its frames.
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                '--disable-backgrounding-occluded-windows']
        if os.geteuid() == 0:
            args.append('--no-sandbox')  # Chromium's sandbox refuses to run as root
        args.append('about:blank')

        def wire():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=wire,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b''
        self._next_id = 0
        self._events = []
        self.session = None
        self.console = []

    def _send(self, method, params=None, session=True):
        self._next_id += 1
        message = {'id': self._next_id, 'method': method, 'params': params or {}}
        if session and self.session:
            message['sessionId'] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b'\0')
        return self._next_id

    def _read(self, timeout):
        deadline = time.monotonic() + timeout
        while b'\0' not in self._buffer:
            if time.monotonic() > deadline:
                raise TimeoutError('the browser did not answer')
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError('the browser closed its pipe')
            self._buffer += chunk
        raw, self._buffer = self._buffer.split(b'\0', 1)
        return json.loads(raw)

    def call(self, method, params=None, session=True, timeout=60):
        wanted = self._send(method, params, session)
        while True:
            message = self._read(timeout)
            if message.get('id') == wanted:
                if 'error' in message:
                    raise RuntimeError('%s: %s' % (method, message['error']))
                return message.get('result', {})
            self._note(message)

    def _note(self, message):
        if message.get('method') == 'Runtime.consoleAPICalled':
            args = message['params'].get('args', [])
            self.console.append(' '.join(str(a.get('value', '')) for a in args))

    def open_page(self):
        target = self.call('Target.createTarget', {'url': 'about:blank'}, session=False)
        attached = self.call('Target.attachToTarget',
                             {'targetId': target['targetId'], 'flatten': True}, session=False)
        self.session = attached['sessionId']
        self.call('Page.enable')
        self.call('Runtime.enable')
        # A phone-sized page, whatever room the headless window leaves.
        self.call('Emulation.setDeviceMetricsOverride',
                  {'width': SIZE[0], 'height': SIZE[1], 'deviceScaleFactor': 1, 'mobile': False})

    def navigate(self, url):
        self.console.clear()
        self.call('Page.navigate', {'url': url})

    def evaluate(self, expression, wait=False):
        """The expression's value; `wait`: the value of the promise it gives."""
        result = self.call('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                'awaitPromise': wait})
        if 'exceptionDetails' in result:
            raise RuntimeError('page script failed: %s' % result['exceptionDetails'])
        return result['result'].get('value')

    def wait_for(self, expression, timeout, poll=0.25, wait=False):
        """Waits until the page expression is truthy; returns its value (None on time-out)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression, wait)
            except RuntimeError:  # a page still loading (no body yet)
                value = None
            if value:
                return value
            time.sleep(poll)
        return None

    def phone(self, width=412, height=915, ratio=2.625):
        """A phone's screen (412x915 CSS pixels at 2.625 by default) with a touch screen."""
        self.call('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        self.call('Emulation.setDeviceMetricsOverride',
                  {'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': True})

    def tap(self, x, y):
        point = {'x': x, 'y': y, 'id': 1}
        self.call('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [point]})
        self.call('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

    def screenshot(self):
        import base64
        shot = self.call('Page.captureScreenshot', {'format': 'png'})
        return base64.b64decode(shot['data'])

    def close(self):
        try:
            self.call('Browser.close', session=False, timeout=10)
        except (RuntimeError, TimeoutError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)


# ------------------------------------------------------------------------------------ server

WEB_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'web_server.py')


class Server:
    """The page served by scripts/web_server.py (what scripts/web --serve runs) on 127.0.0.1,
    from a process of its own (this one starts browsers, which is safest with a single thread).
    Every answer goes to a log of its own, whose bytes the figures add up. Stopped and started
    again, it keeps its port, so the page keeps its origin (and its service worker)."""

    def __init__(self, directory, port=0):
        self.directory = directory
        handle, self.log = tempfile.mkstemp(prefix='lanefire-served-', suffix='.jsonl')
        os.close(handle)
        self.port = port
        self.process = None
        self.start()

    def start(self):
        self.process = subprocess.Popen(
            [sys.executable, WEB_SERVER, '--port', str(self.port), '--log', self.log,
             self.directory], stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
        self.port = int(self.process.stdout.readline())
        self.base = 'http://127.0.0.1:%d/' % self.port

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait()
            self.process = None

    def answers(self):
        """What the server has sent so far: one dict per answer (path, status, bytes, ...)."""
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return [json.loads(line) for line in f if line.strip()]

    def close(self):
        self.stop()
        if os.path.exists(self.log):
            os.remove(self.log)


# ------------------------------------------------------------------------------------ pictures

def decode_png(data):
    """RGB rows of an 8-bit, non-interlaced RGB or RGBA PNG (what Chromium writes)."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError('unexpected PNG layout')
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b''.join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 255
        previous = line
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
    return width, height, rows


def region(rows, x0, y0, x1, y1):
    """Pixels of a box given in fractions of the picture."""
    h, w = len(rows), len(rows[0])
    return [rows[y][x] for y in range(int(y0 * h), int(y1 * h)) for x in range(int(x0 * w),
                                                                             int(x1 * w))]


def share(pixels, test):
    return sum(1 for p in pixels if test(p)) / max(1, len(pixels))


def grey(p):
    """The road's asphalt: little colour, neither black nor white."""
    return max(p) - min(p) < 28 and 45 < sum(p) / 3 < 190


def coloured(p):
    return max(p) - min(p) > 60


def picture_findings(png):
    """What the screenshot shows, as (check, passed, detail) triples."""
    width, height, rows = decode_png(png)
    everything = [p for row in rows for p in row]
    distinct = len({(r >> 3, g >> 3, b >> 3) for r, g, b in everything})
    top_colour = max(share(everything, lambda p, q=q: p == q) for q in set(everything[::997]))
    road = share(region(rows, 0.3, 0.55, 0.7, 0.95), grey)
    car = share(region(rows, 0.3, 0.5, 0.7, 0.8), coloured)
    # The 3D picture's sky and buildings stay below white; the interface's text does not.
    interface = share(region(rows, 0, 0, 1, 0.08), lambda p: min(p) > 235)
    return [
        ('the picture has the page size', (width, height) == SIZE, '%dx%d' % (width, height)),
        ('not a blank canvas', distinct > 200 and top_colour < 0.6,
         '%d colours, the commonest on %.0f%%' % (distinct, 100 * top_colour)),
        ('road ahead of the car', road > 0.25, '%.0f%% asphalt below the middle' % (100 * road)),
        ('a car on it', car > 0.01, '%.1f%% coloured pixels there' % (100 * car)),
        ('interface at the top', interface > 0.005, '%.1f%% white text' % (100 * interface)),
    ]


# ------------------------------------------------------------------------------------ checks

class Report:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=''):
        print('%s  %s%s' % ('ok  ' if ok else 'FAIL', name, ' (%s)' % detail if detail else ''),
              flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1
        return ok


def summary_of(browser, timeout):
    text = browser.wait_for("(document.getElementById('summary') || {}).textContent", timeout)
    return json.loads(text) if text else None


def first_frame_of(browser, scene):
    return browser.evaluate("((window.lanefireScenes || []).find(s => s.scene == %s) || {}).frame"
                            % json.dumps(scene))


def stored_items(browser):
    return browser.evaluate("Object.fromEntries(Object.keys(localStorage)"
                            ".filter(k => k.startsWith('lanefire')).map(k => [k, localStorage[k]]))")


def desktop_summary(lanefire, frames):
    """The desktop build's headless summary of the same run, when that build is at hand."""
    if not lanefire or not os.access(lanefire, os.X_OK):
        return None
    with tempfile.TemporaryDirectory(prefix='lanefire-desktop-') as data:
        run = subprocess.run([lanefire, '--headless', '--autoplay', '--seed', str(SEED),
                              '--frames', str(frames), '--level', str(LEVEL), '--data-dir', data],
                             capture_output=True, text=True, timeout=300)
    lines = run.stdout.strip().splitlines()
    return json.loads(lines[-1]) if run.returncode == 0 and lines else None


def check_summary(report, summary, frames, desktop):
    report.check('autoplay: the chosen level was reached',
                 summary.get('scene') == 'Level' and summary.get('level') == LEVEL + 1,
                 'scene %s, level %s' % (summary.get('scene'), summary.get('level')))
    report.check('autoplay: every frame ran', summary.get('frames') == frames,
                 '%s frames' % summary.get('frames'))
    expected = set(desktop) if desktop else REQUIRED_KEYS
    missing = expected - set(summary)
    extra = set(summary) - expected if desktop else set()
    report.check("autoplay: the summary has the desktop build's keys", not missing and not extra,
                 'missing %s, extra %s' % (sorted(missing), sorted(extra)) if missing or extra
                 else ', '.join(sorted(summary)))
    if desktop:
        # A seed gives the same run on every platform: the game's own maths functions, not the
        # C library's, and Bullet's calls routed to them.
        differ = ['%s: %s here, %s on the desktop' % (k, json.dumps(summary.get(k)),
                                                      json.dumps(desktop[k]))
                  for k in desktop if k not in ('real_seconds', 'timing') and
                  summary.get(k) != desktop[k]]
        report.check("same run: every summary value is the desktop run's", not differ,
                     '; '.join(differ) if differ else
                     '%d values' % (len(desktop) - 2))


def golden_runs(report, chromium, golden_dir, golden_file):
    """The golden runs in WebAssembly give the golden file's hashes, live and replayed."""
    if not os.path.exists(os.path.join(golden_dir, 'lanefire_golden.wasm')):
        report.check('same run: the golden runs are built (cmake --build build-web '
                     '--target lanefire_golden)', False, golden_dir)
        return
    with open(golden_file) as f:
        expected = {line.split()[0]: line.strip() for line in f
                    if line.strip() and not line.startswith('#')}
    server = Server(golden_dir)
    profile = tempfile.mkdtemp(prefix='lanefire-chromium-')
    try:
        browser = Browser(chromium, profile)
        try:
            browser.open_page()
            browser.navigate(server.base + 'index.html')
            done = browser.wait_for('window.goldenDone', timeout=900)
        finally:
            browser.close()
    finally:
        shutil.rmtree(profile, ignore_errors=True)
        server.close()
    if not report.check('same run: the golden runs end in the browser', bool(done),
                        '%d lines' % len(done.get('lines', [])) if done else 'no end after 900 s'):
        return
    lines = done.get('lines', [])
    report.check('same run: the golden runs exit cleanly', done.get('status') == 0,
                 'status %s %s; %s' % (done.get('status'), done.get('abort', ''),
                                       '; '.join(l for l in lines if l.startswith('problem'))))
    got = {line.split()[0]: line for line in lines if line.split()[0] in expected}
    for name, line in sorted(expected.items()):
        report.check('same run: the golden %s run has the desktop\'s hashes' % name,
                     got.get(name) == line,
                     'here %s' % got.get(name) if got.get(name) != line else line.split()[-1])
        report.check('same run: the golden %s run replays from its recording' % name,
                     'replay %s same' % name in lines,
                     next((l for l in lines if l.startswith('replay %s' % name)), 'no replay'))


def green_button_centre(browser):
    """The centre of the green button on screen (the privacy question's ACCEPT), or None."""
    width, height, rows = decode_png(browser.screenshot())
    green = [(x, y) for y in range(0, height, 2) for x in range(0, width, 2)
             if rows[y][x][1] > 150 and rows[y][x][1] - rows[y][x][0] > 80 and
             rows[y][x][2] < 130]
    if len(green) < 200:
        return None
    return sum(x for x, _ in green) / len(green), sum(y for _, y in green) / len(green)


def answer_privacy(browser):
    """A player's first visit: waits for the privacy question, taps ACCEPT once it has been on
    screen a moment (a control takes a press only then) and waits for the garage."""
    if not browser.wait_for("(window.lanefireScenes || []).length", 90):
        return False
    time.sleep(1)
    accept = green_button_centre(browser)
    if accept is None:
        return False
    browser.tap(*accept)
    return bool(browser.wait_for("document.body.dataset.scene == 'Garage'", 60))


def autoplay_demo(report, chromium, base, shots, frames, lanefire):
    """A bot demo reaches the level it asks for, ends with a summary like the desktop build's,
    draws the game, and stores nothing."""
    profile = tempfile.mkdtemp(prefix='lanefire-chromium-')
    browser = Browser(chromium, profile)
    try:
        browser.open_page()
        browser.navigate('%sindex.html?autoplay&seed=%d&frames=%d&level=%d' %
                         (base, SEED, frames, LEVEL))
        summary = summary_of(browser, timeout=frames * 0.3 + 60)
        if not report.check('autoplay: the run ends with its summary on the page',
                            summary is not None, '; '.join(browser.console[-3:])):
            return
        check_summary(report, summary, frames, desktop_summary(lanefire, frames))
        png = browser.screenshot()
        if shots:
            with open(os.path.join(shots, 'level.png'), 'wb') as f:
                f.write(png)
        for name, ok, detail in picture_findings(png):
            report.check('screenshot: ' + name, ok, detail)
        stored = stored_items(browser)
        report.check('autoplay: the demo stored nothing', not stored, '%d items' % len(stored))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def play_and_reload(report, chromium, base):
    """A player's first visit answers the privacy question; a second one, in a browser started
    afresh on the same profile, finds what the first one stored."""
    profile = tempfile.mkdtemp(prefix='lanefire-chromium-')
    try:
        first = Browser(chromium, profile)
        try:
            first.open_page()
            first.navigate(base + 'index.html')
            reached = answer_privacy(first)
            garage = first_frame_of(first, 'Garage')
            stored = stored_items(first)
        finally:
            first.close()
        if not report.check('reload: the first visit reached the garage', reached and garage):
            return
        report.check('reload: the first visit stored its progress',
                     stored.get('lanefire#format') == '1' and stored.get('lanefire/GDPR') == 'i:1'
                     and stored.get('lanefire/PP') == 'i:1' and 'lanefire/FirstRun' in stored,
                     '%d items' % len(stored))
        second = Browser(chromium, profile)
        try:
            second.open_page()
            second.navigate(base + 'index.html')
            second.wait_for("document.body.dataset.scene == 'Garage'", 90)
            again = first_frame_of(second, 'Garage')
            # The privacy question is asked once: with its answer read back, the garage comes
            # by itself.
            report.check('reload: the second visit read the stored answers back',
                         again is not None, 'garage at frame %s, first visit %s' % (again, garage))
            after = stored_items(second)
            lost = sorted(k for k in stored if k not in after)
            report.check('reload: nothing stored was lost', not lost,
                         'lost %s' % lost if lost else '%d items' % len(after))
        finally:
            second.close()
    finally:
        shutil.rmtree(profile, ignore_errors=True)


# Where the garage's DEV button would be (top left, beside the settings button), in fractions
# of a 540x960 page: a grey face there, against the dark backdrop otherwise.
DEV_BUTTON = (0.175, 0.02, 0.29, 0.085)


def query_limits(report, chromium, base, shots):
    """A link may not open the developer panel nor write to the saved game: ?dev reaches a
    garage without its DEV button, and ?autoplay&level=5 plays level 6 on a store in memory."""
    profile = tempfile.mkdtemp(prefix='lanefire-chromium-')
    browser = Browser(chromium, profile)
    try:
        browser.open_page()
        browser.navigate(base + 'index.html')
        if not report.check('query: a player\'s visit reached the garage', answer_privacy(browser)):
            return
        browser.navigate(base + 'index.html?dev')
        browser.wait_for("document.body.dataset.scene == 'Garage'", 90)
        time.sleep(1)
        png = browser.screenshot()
        if shots:
            with open(os.path.join(shots, 'query_dev.png'), 'wb') as f:
                f.write(png)
        _, _, rows = decode_png(png)
        face = share(region(rows, *DEV_BUTTON), lambda p: sum(p) / 3 > 70)
        report.check('query: ?dev shows no developer button in the garage', face < 0.05,
                     '%.0f%% of its place lit' % (100 * face))
        report.check('query: ?dev is named as ignored',
                     any('"dev"' in line and 'ignored' in line for line in browser.console),
                     '; '.join(browser.console[-2:]))
        saved = stored_items(browser)
        frames = 480
        browser.navigate('%sindex.html?autoplay&level=5&seed=%d&frames=%d' % (base, SEED, frames))
        summary = summary_of(browser, timeout=frames * 0.3 + 60) or {}
        report.check('query: ?autoplay&level=5 plays level 6',
                     summary.get('scene') == 'Level' and summary.get('level') == 6,
                     'scene %s, level %s' % (summary.get('scene'), summary.get('level')))
        after = stored_items(browser)
        report.check('query: the demo left the saved game as it was', after == saved,
                     '%d items before, %d after%s' % (len(saved), len(after),
                     '' if after == saved else ', changed %s' % sorted(
                         k for k in set(saved) | set(after) if saved.get(k) != after.get(k))))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def second_tab(report, chromium, base, shots):
    """Two tabs on one saved game would write over each other: the second one reads it, says
    it plays without saving and writes nothing."""
    profile = tempfile.mkdtemp(prefix='lanefire-chromium-')
    browser = Browser(chromium, profile)
    try:
        browser.open_page()
        browser.navigate(base + 'index.html')
        if not report.check('tabs: the first tab reached the garage', answer_privacy(browser)):
            return
        time.sleep(1)
        first = browser.session
        saved = stored_items(browser)
        browser.open_page()  # a second tab, spoken to from now on
        browser.navigate(base + 'index.html')
        reached = browser.wait_for("document.body.dataset.scene == 'Garage'", 90)
        time.sleep(1)
        report.check('tabs: the second tab plays, from the saved game', bool(reached))
        if shots:
            with open(os.path.join(shots, 'second_tab.png'), 'wb') as f:
                f.write(browser.screenshot())
        report.check('tabs: the second tab says it plays without saving',
                     any('plays without saving' in line for line in browser.console),
                     '; '.join(browser.console[-2:]))
        after = stored_items(browser)
        report.check('tabs: the second tab wrote nothing', after == saved,
                     '%d items before, %d after' % (len(saved), len(after)))
        browser.session = first
        report.check('tabs: the first tab still plays',
                     browser.evaluate("document.body.dataset.scene") == 'Garage')
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


HIDE = """Object.defineProperty(document, 'hidden', {value: %s, configurable: true});
Object.defineProperty(document, 'visibilityState', {value: '%s', configurable: true});
document.dispatchEvent(new Event('visibilitychange'));"""


def layout_and_pause(report, chromium, base, shots):
    """A desktop's landscape window gets a portrait frame; a notched phone gets the whole screen
    at its full pixel ratio with the safe area passed on; a hidden tab pauses the game."""
    profile = tempfile.mkdtemp(prefix='lanefire-chromium-')
    browser = Browser(chromium, profile)
    try:
        browser.open_page()
        browser.call('Emulation.setDeviceMetricsOverride',
                     {'width': 1280, 'height': 720, 'deviceScaleFactor': 1, 'mobile': False})
        browser.navigate(base + 'index.html?seed=%d' % SEED)
        browser.wait_for('(window.lanefireScenes || []).length', 60)
        box = browser.evaluate("(r => [r.left, r.top, r.width, r.height])"
                               "(document.getElementById('canvas').getBoundingClientRect())")
        pixels = browser.evaluate("[canvas.width, canvas.height]")
        report.check('desktop: a portrait frame in the middle of a landscape window',
                     box[3] > box[2] and abs(box[0] + box[2] / 2 - 640) < 2 and
                     abs(box[2] / box[3] - 9 / 16) < 0.01,
                     '%.0fx%.0f CSS pixels at x %.0f' % (box[2], box[3], box[0]))
        report.check('desktop: one drawable pixel per CSS pixel', pixels == [round(box[2]),
                                                                             round(box[3])],
                     '%dx%d' % tuple(pixels))
        if shots:
            with open(os.path.join(shots, 'desktop.png'), 'wb') as f:
                f.write(browser.screenshot())

        # Two fingers at once: one rests on the frame's empty top, the other taps the privacy
        # question's green ACCEPT once it has been on screen a moment; the game goes on to the
        # garage.
        time.sleep(1)
        accept = green_button_centre(browser)
        if report.check('touch: the privacy question is on screen', accept is not None):
            rest = {'x': box[0] + box[2] / 2, 'y': box[1] + 20, 'id': 1}
            tap = {'x': accept[0], 'y': accept[1], 'id': 2}
            browser.call('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [rest]})
            browser.call('Input.dispatchTouchEvent', {'type': 'touchStart',
                                                      'touchPoints': [rest, tap]})
            time.sleep(0.3)
            browser.call('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': [rest]})
            browser.call('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})
            report.check('touch: a second finger taps ACCEPT while the first rests',
                         browser.wait_for("document.body.dataset.scene == 'Garage'", 60),
                         'scene %s' % browser.evaluate('document.body.dataset.scene'))

        # Frames stop while the tab is hidden and go on when it is back.
        before = browser.evaluate('Module.lfFrames')
        browser.evaluate(HIDE % ('true', 'hidden'))
        time.sleep(0.5)
        hidden = browser.evaluate('Module.lfFrames')
        time.sleep(1.5)
        still = browser.evaluate('Module.lfFrames')
        browser.evaluate(HIDE % ('false', 'visible'))
        time.sleep(1.5)
        back = browser.evaluate('Module.lfFrames')
        report.check('pause: a hidden tab stops the game, a shown one goes on',
                     still == hidden and back > still and hidden >= before,
                     'frames %s, hidden %s then %s, shown %s' % (before, hidden, still, back))

        # A notched phone, held upright: 390x844 CSS pixels at three pixels each, drawn at the
        # 1.5 that Medium (the first visit's quality) pays for.
        browser.call('Emulation.setSafeAreaInsetsOverride',
                     {'insets': {'top': 47, 'bottom': 34, 'left': 0, 'right': 0}})
        browser.call('Emulation.setDeviceMetricsOverride',
                     {'width': 390, 'height': 844, 'deviceScaleFactor': 3, 'mobile': True})
        line = None
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and not line:
            browser.evaluate('1')  # lets the console messages in
            line = next((c for c in browser.console if 'canvas 585x1266' in c), None)
            time.sleep(0.25)
        report.check('phone: the whole screen at the pixels Medium pays for', line is not None,
                     line or 'no canvas of 585x1266 pixels')
        report.check('phone: the safe area reaches the game', bool(line) and
                     line.endswith('safe area 71,51,0,0'), line or '')
        if shots:
            time.sleep(1)
            with open(os.path.join(shots, 'phone.png'), 'wb') as f:
                f.write(browser.screenshot())
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


# ------------------------------------------------------------------------------------ phone page

PHONE = (412, 915, 2.625)  # CSS pixels and pixel ratio of the phone the page is measured on
# Drawable pixels per CSS pixel that each quality level pays for, on that phone.
BACKING_STORE = {'low': 1.0, 'medium': 1.5, 'high': PHONE[2]}
FIRST_VISIT_BUDGET = 0.8 * 1024 * 1024  # bytes over the wire
LIGHTHOUSE_BARS = {'best-practices': 100, 'seo': 90, 'accessibility': 90}
IN_A_RUN = ("document.body && document.body.dataset.scene == 'Level' && "
            "window.Module && Module.lfTimeScale == 2")
AUDIO_STATE = "window.Module && Module.lfAudio ? Module.lfAudio.ctx.state : 'none'"
TURN_SHOWN = "getComputedStyle(document.getElementById('turn')).display != 'none'"


@contextlib.contextmanager
def fresh_browser(chromium):
    """A browser on a profile of its own, with a page open."""
    profile = tempfile.mkdtemp(prefix='lanefire-chromium-')
    browser = Browser(chromium, profile)
    try:
        browser.open_page()
        yield browser
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def save_shot(browser, shots, name):
    png = browser.screenshot()
    if shots:
        with open(os.path.join(shots, name), 'wb') as f:
            f.write(png)
    return png


def frames_stand_still(browser, seconds=1.0):
    before = browser.evaluate('Module.lfFrames')
    time.sleep(seconds)
    return browser.evaluate('Module.lfFrames') == before


def pause_card_shown(png):
    """The pause panel on a portrait picture: its dark card's left margin beside the buttons,
    the white PAUSED title and the green RESUME button below it."""
    _, _, rows = decode_png(png)
    margin = share(region(rows, 0.135, 0.32, 0.195, 0.68), lambda p: max(p) < 70)
    title = share(region(rows, 0.3, 0.3, 0.7, 0.345), lambda p: min(p) > 230)
    resume = share(region(rows, 0.3, 0.375, 0.7, 0.415),
                   lambda p: p[1] > 150 and p[1] - p[0] > 60 and p[2] < 150)
    return margin > 0.9 and title > 0.05 and resume > 0.4, (
        '%.0f%% dark card margin, %.0f%% white title, %.0f%% green RESUME' % (
            100 * margin, 100 * title, 100 * resume))


def green_button(browser, top=0.0):
    """Where the green button below `top` (a fraction of the height) is, in CSS pixels."""
    width, height, rows = decode_png(browser.screenshot())
    ratio = width / browser.evaluate('innerWidth')
    green = [(x, y) for y in range(int(top * height), height, 4) for x in range(0, width, 4)
             if rows[y][x][1] > 150 and rows[y][x][1] - rows[y][x][0] > 80 and rows[y][x][2] < 130]
    if len(green) < 100:
        return None
    return (sum(x for x, _ in green) / len(green) / ratio,
            sum(y for _, y in green) / len(green) / ratio)


def start_a_run(browser, base):
    """A player's way into a run on a fresh profile: ACCEPT on the privacy question, then PLAY
    in the garage (no bot, which would resume a paused run by itself). Whether a run is on."""
    browser.navigate(base + 'index.html')
    for scene, top in (('Startup', 0.0), ('Garage', 0.75)):
        if not browser.wait_for("document.body && document.body.dataset.scene == '%s'" % scene,
                                90):
            return False
        time.sleep(3)  # the logo's fade, the garage's first frames
        button = green_button(browser, top)
        if not button:
            return False
        browser.tap(*button)
    return bool(browser.wait_for(IN_A_RUN, 90))


def installable_and_offline(report, chromium, page, shots):
    """Chromium finds the page installable; its service worker keeps it, so a second visit plays
    with the server gone; a new build's worker replaces the old cache. On a copy of the page,
    whose worker the last step changes as a new build would."""
    copy = tempfile.mkdtemp(prefix='lanefire-page-')
    shutil.copytree(page, copy, dirs_exist_ok=True)
    server = Server(copy)
    try:
        with fresh_browser(chromium) as browser:
            browser.phone(*PHONE)
            browser.navigate(server.base)  # the manifest's start_url
            report.check('install: the page starts', browser.wait_for(
                '(window.lanefireScenes || []).length', 90))
            errors = browser.call('Page.getInstallabilityErrors').get('installabilityErrors')
            report.check('install: nothing keeps Chromium from installing the page', errors == [],
                         json.dumps(errors))
            manifest = browser.call('Page.getAppManifest')
            parsed = json.loads(manifest.get('data') or '{}')
            report.check('install: the manifest reads without a fault',
                         not manifest.get('errors') and parsed.get('display') == 'fullscreen' and
                         parsed.get('orientation') == 'portrait',
                         '%s; display %s, orientation %s' % (
                             manifest.get('errors'), parsed.get('display'),
                             parsed.get('orientation')))
            missing = sorted({a['path'] for a in server.answers() if a['status'] >= 400})
            report.check('install: everything the page and the browser ask for is there',
                         not missing, 'missing %s' % missing if missing else '%d answers' %
                         len(server.answers()))
            controlled = browser.wait_for('!!navigator.serviceWorker.controller', 60)
            kept = browser.evaluate('caches.keys()', wait=True) or []
            report.check('offline: the service worker runs and keeps the page', controlled and
                         len(kept) == 1, 'caches %s' % kept)

            # The second visit: no server at all, and no network either.
            server.stop()
            browser.call('Network.enable')
            browser.call('Network.emulateNetworkConditions', {
                'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
            frames = 480
            browser.navigate(server.base + 'index.html?autoplay&seed=%d&frames=%d' %
                             (SEED, frames))
            summary = summary_of(browser, timeout=frames * 0.3 + 60) or {}
            report.check('offline: the second visit plays with the network off',
                         summary.get('scene') == 'Level' and
                         browser.evaluate('!!navigator.serviceWorker.controller'),
                         'scene %s, frames %s' % (summary.get('scene'), summary.get('frames')))
            browser.call('Network.emulateNetworkConditions', {
                'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})

            # A new build: its worker (another version) is fetched on the next visit, takes over
            # once that visit's game runs, and leaves only its own cache.
            worker = os.path.join(copy, 'sw.js')
            with open(worker) as f:
                text = f.read()
            old = text.split("const VERSION = '", 1)[1].split("'", 1)[0]
            with open(worker, 'w') as f:
                f.write(text.replace(old, 'next' + old))
            for suffix in ('.br', '.gz'):
                if os.path.exists(worker + suffix):
                    os.remove(worker + suffix)
            server.start()
            browser.navigate(server.base + 'index.html')
            browser.wait_for('(window.lanefireScenes || []).length', 60)
            # Chromium looks for a new worker when it has a moment: on software WebGL the
            # game's frames leave it none for up to a minute, a hidden page at once.
            browser.evaluate(HIDE % ('true', 'hidden'))
            wanted = json.dumps(['lanefire-next' + old])
            replaced = browser.wait_for('caches.keys().then(k => JSON.stringify(k) == %s)' %
                                        json.dumps(wanted), 60, wait=True)
            report.check("offline: a new build's worker replaces the old cache", replaced,
                         'caches %s' % browser.evaluate('caches.keys()', wait=True))
    finally:
        server.close()
        shutil.rmtree(copy, ignore_errors=True)


def hidden_tab(report, chromium, base, shots):
    """On a phone, in a run a player started: sound comes with the first tap; a hidden tab
    suspends it and stops the frames; shown again, the run is paused with its panel up and the
    sound goes on."""
    with fresh_browser(chromium) as browser:
        browser.phone(*PHONE)
        browser.navigate(base + 'index.html')
        browser.wait_for("document.body && document.body.dataset.scene == 'Startup'", 90)
        time.sleep(1)
        silent = browser.evaluate(AUDIO_STATE)
        if not report.check('hidden: a run is on', start_a_run(browser, base),
                            'scene %s' % browser.evaluate('document.body.dataset.scene')):
            return
        sounding = browser.evaluate(AUDIO_STATE)
        report.check('sound: silent until the first tap, on after it',
                     silent == 'suspended' and sounding == 'running',
                     'before %s, after %s' % (silent, sounding))
        time.sleep(2)
        save_shot(browser, shots, 'phone.png')

        browser.evaluate(HIDE % ('true', 'hidden'))
        held = browser.wait_for(AUDIO_STATE + " == 'suspended'", 5)
        report.check('hidden: the sound is suspended and the frames stop',
                     held and frames_stand_still(browser), 'sound %s' %
                     browser.evaluate(AUDIO_STATE))
        browser.evaluate(HIDE % ('false', 'visible'))
        paused = browser.wait_for('Module.lfTimeScale === 0', 5)
        back = browser.wait_for(AUDIO_STATE + " == 'running'", 5)
        time.sleep(1)
        shown, detail = pause_card_shown(save_shot(browser, shots, 'pause.png'))
        report.check('shown again: the run is paused with its panel up, the sound back',
                     paused and back and shown and not frames_stand_still(browser, 0.5),
                     'time scale %s, sound %s, %s' % (browser.evaluate('Module.lfTimeScale'),
                                                     browser.evaluate(AUDIO_STATE), detail))


def turned_phone(report, chromium, base, shots):
    """A phone held sideways gets the turn screen and the game waits; upright again, the run is
    paused with its panel up."""
    with fresh_browser(chromium) as browser:
        browser.phone(*PHONE)
        if not report.check('sideways: a run is on', start_a_run(browser, base)):
            return
        browser.phone(PHONE[1], PHONE[0], PHONE[2])
        turned = browser.wait_for(TURN_SHOWN, 5)
        _, _, rows = decode_png(save_shot(browser, shots, 'landscape.png'))
        # The turn screen covers the whole page: the background colour nearly everywhere, the
        # amber title and the white words and phone on it.
        background = share([p for row in rows for p in row[::3]],
                           lambda p: abs(p[0] - 0x10) + abs(p[1] - 0x14) + abs(p[2] - 0x18) < 12)
        report.check('sideways: the turn screen covers the page and the game waits',
                     turned and background > 0.9 and frames_stand_still(browser),
                     '%.0f%% background' % (100 * background))
        browser.phone(*PHONE)
        gone = browser.wait_for('!(%s)' % TURN_SHOWN, 5)
        paused = browser.wait_for('Module.lfTimeScale === 0', 5)
        time.sleep(1)
        shown, detail = pause_card_shown(browser.screenshot())
        report.check('upright again: the run is paused with its panel up',
                     gone and paused and shown, detail)


def backing_store(report, chromium, base, shots):
    """The canvas's drawable on the phone follows the quality level."""
    with fresh_browser(chromium) as browser:
        browser.phone(*PHONE)
        for quality, ratio in BACKING_STORE.items():
            browser.navigate(base + 'index.html?quality=%s' % quality)
            browser.wait_for('(window.lanefireScenes || []).length', 60)
            size = browser.evaluate('[canvas.width, canvas.height]')
            # The game rounds halves up.
            wanted = [int(PHONE[0] * ratio + 0.5), int(PHONE[1] * ratio + 0.5)]
            report.check('backing store: %s draws %.3g pixels per CSS pixel' % (quality, ratio),
                         size == wanted, '%dx%d, %dx%d wanted' % (*size, *wanted))


def first_visit_bytes(report, chromium, page):
    """What a first visit costs over the wire, as scripts/web --serve sends it: the page, the
    game, the icons, the manifest and what the browser fetches to offer the install, the
    service worker and its own fetches."""
    server = Server(page)
    try:
        with fresh_browser(chromium) as browser:
            browser.phone(*PHONE)
            browser.navigate(server.base)
            browser.wait_for('(window.lanefireScenes || []).length', 90)
            browser.wait_for('!!navigator.serviceWorker.controller', 60)
            browser.call('Page.getInstallabilityErrors')  # the manifest and its icon
            time.sleep(2)
        answers = server.answers()
    finally:
        server.close()
    total = sum(a['bytes'] for a in answers)
    for a in answers:
        print('figure  first visit: %-44s %3d %-5s %8d bytes' % (
            a['path'], a['status'], a['encoding'] or '-', a['bytes']))
    report.check('weight: a first visit is at most 0.8 MiB over the wire',
                 total <= FIRST_VISIT_BUDGET, '%.1f KiB in %d answers' % (total / 1024,
                                                                          len(answers)))


def lighthouse(report, chromium, base, cli):
    """Lighthouse's scores of the page on a phone (Debian's Chromium, software WebGL)."""
    if not cli:
        print('note  Lighthouse skipped: not installed (scripts/web-test.sh installs it from the '
              'npm registry, which could not be reached)')
        return
    out = tempfile.mkdtemp(prefix='lanefire-lighthouse-')
    try:
        flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                 '--disable-background-networking', '--disable-component-update',
                 '--no-first-run', '--no-default-browser-check', '--mute-audio']
        if os.geteuid() == 0:
            flags.append('--no-sandbox')
        result = os.path.join(out, 'lighthouse.json')
        run = subprocess.run(
            ['node', cli, base + 'index.html', '--output=json', '--output-path=' + result,
             '--quiet', '--only-categories=performance,accessibility,best-practices,seo',
             '--max-wait-for-load=60000', '--chrome-flags=' + ' '.join(flags)],
            env=dict(os.environ, CHROME_PATH=chromium), capture_output=True, text=True,
            timeout=600)
        if not report.check('lighthouse: it runs', run.returncode == 0 and
                            os.path.exists(result), run.stderr.strip()[-300:]):
            return
        with open(result) as f:
            found = json.load(f)
    finally:
        shutil.rmtree(out, ignore_errors=True)
    for key, category in found['categories'].items():
        score = round(100 * (category['score'] or 0))
        lost = [ref['id'] for ref in category['auditRefs'] if ref['weight'] > 0 and
                (found['audits'][ref['id']].get('score') is not None) and
                found['audits'][ref['id']]['score'] < 1]
        if key in LIGHTHOUSE_BARS:
            bar = LIGHTHOUSE_BARS[key]
            report.check('lighthouse: %s %s%d' % (category['title'], 'at least ' if bar < 100 else '',
                                                  bar),
                         score >= bar, '%d%s' % (
                             score, ', short of full marks: ' + ', '.join(lost) if lost else ''))
        else:
            # The game loop on software WebGL, not a phone's: reported, never judged.
            metrics = [found['audits'][a] for a in ('first-contentful-paint',
                                                    'largest-contentful-paint',
                                                    'total-blocking-time', 'speed-index')
                       if a in found['audits']]
            print('figure  lighthouse: %s %s (%s)' % (
                category['title'], score if category['score'] is not None else 'not measured',
                ', '.join('%s %s' % (m['id'], m.get('displayValue') or
                                     'not measured: %s' % m.get('errorMessage', '?'))
                          for m in metrics)))


# ------------------------------------------------------------------------------------ figures

def languages(report, chromium, base):
    """The page speaks the browser's language (navigator.languages), and ?lang= asks for
    another for the visit."""
    cases = [('de-DE,de;q=0.9', '', 'de'), ('pt-PT,pt;q=0.9', '', 'pt_BR'),
             ('ja-JP,ja;q=0.9', '', 'en'), ('de-DE,de;q=0.9', 'ru', 'ru')]
    # The page's own words (its turn screen) come from the catalogue too.
    turn = {'de': 'HALTE DEIN HANDY AUFRECHT', 'pt_BR': 'SEGURE O CELULAR EM PÉ',
            'en': 'TURN YOUR PHONE UPRIGHT', 'ru': 'ДЕРЖИ ТЕЛЕФОН ВЕРТИКАЛЬНО'}
    for accept, asked, expect in cases:
        with fresh_browser(chromium) as browser:
            agent = browser.evaluate('navigator.userAgent')
            browser.call('Emulation.setUserAgentOverride',
                         {'userAgent': agent, 'acceptLanguage': accept})
            query = '?seed=%d' % SEED + ('&lang=' + asked if asked else '')
            browser.navigate(base + 'index.html' + query)
            browser.wait_for('(window.lanefireScenes || []).length', 60)
            said = [line for line in browser.console if 'texts: ' in line]
            report.check('languages: %s%s speaks %s' % (accept.split(',')[0],
                                                        ' with ?lang=' + asked if asked else '',
                                                        expect),
                         any(('texts: %s ' % expect) in line for line in said),
                         said[0] if said else 'no word of the language in the console')
            title = browser.evaluate("document.querySelector('#turn h1').textContent")
            report.check('languages: the page itself speaks %s' % expect, title == turn[expect],
                         title)


def level_fps(browser, seconds=10):
    time.sleep(3)  # past the level's first seconds
    start, t0 = browser.evaluate('Module.lfFrames'), time.monotonic()
    time.sleep(seconds)
    end, t1 = browser.evaluate('Module.lfFrames'), time.monotonic()
    return (end - start) / (t1 - t0)


def shown_at(browser, scene, timeout=120):
    return browser.wait_for("((window.lanefireScenes || []).find(s => s.scene == %s) || {}).at"
                            % json.dumps(scene), timeout)


def measure(chromium, base, page):
    """The figures for the notes (printed, never judged)."""
    for name in sorted(os.listdir(page)):
        if name.endswith(('.br', '.gz')) or not os.path.isfile(os.path.join(page, name)):
            continue
        sizes = [os.path.getsize(os.path.join(page, name + suffix))
                 if os.path.exists(os.path.join(page, name + suffix)) else None
                 for suffix in ('', '.gz', '.br')]
        print('figure  %-28s %8.1f KiB, gzip %s, Brotli %s' % (
            name, sizes[0] / 1024, *('%.1f KiB' % (n / 1024) if n else '-' for n in sizes[1:])))
    profile = tempfile.mkdtemp(prefix='lanefire-chromium-')
    browser = Browser(chromium, profile)
    try:
        browser.open_page()
        browser.navigate(base + 'index.html?autoplay&seed=%d' % SEED)
        for scene in ('Startup', 'Garage', 'Level'):
            print('figure  %s on screen %.2f s after the page began to load (first visit)' %
                  (scene, shown_at(browser, scene) / 1000))
        print('figure  the level at %dx%d, Medium: %.1f frames a second' %
              (SIZE[0], SIZE[1], level_fps(browser)))
        # Another demo on the same page, its quality asked for in the address.
        for quality, name in (('low', 'Low'), ('high', 'High')):
            browser.navigate(base + 'index.html?autoplay&seed=%d&quality=%s' % (SEED, quality))
            garage = shown_at(browser, 'Garage')
            shown_at(browser, 'Level')
            print('figure  the level at %dx%d, %s: %.1f frames a second (garage at %.2f s on a '
                  'second load of the page)' % (SIZE[0], SIZE[1], name, level_fps(browser),
                                                garage / 1000))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument('--page', default=os.path.join(root, 'build-web', 'page'))
    parser.add_argument('--shots', help='folder for the screenshots')
    parser.add_argument('--chromium', default=shutil.which('chromium') or 'chromium')
    parser.add_argument('--frames', type=int, default=480)
    parser.add_argument('--lanefire',
                        default=os.path.join(root, 'build-release', 'src', 'app', 'lanefire'),
                        help="the desktop program, whose summary keys the page's must match")
    parser.add_argument('--golden', default=os.path.join(root, 'build-web', 'golden'),
                        help='the built golden runs (lanefire_golden) of the browser build')
    parser.add_argument('--golden-file',
                        default=os.path.join(root, 'tests', 'scenario', 'determinism_golden.txt'))
    parser.add_argument('--measure', action='store_true')
    parser.add_argument('--lighthouse', help="Lighthouse's command-line script (cli/index.js)")
    parser.add_argument('--only', help='the checks to run, by name, comma-separated: ' +
                        ', '.join(CHECKS))
    options = parser.parse_args()
    if not os.path.exists(os.path.join(options.page, 'sw.js')):
        print('lanefire: %s holds no built page (run scripts/web)' % options.page, file=sys.stderr)
        return 2
    if options.shots:
        os.makedirs(options.shots, exist_ok=True)
    only = options.only.split(',') if options.only else list(CHECKS)
    unknown = [name for name in only if name not in CHECKS]
    if unknown:
        print('lanefire: no check named %s' % ', '.join(unknown), file=sys.stderr)
        return 2
    server = Server(options.page)
    report = Report()
    try:
        if options.measure:
            measure(options.chromium, server.base, options.page)
            return 0
        for name in only:
            CHECKS[name](report, options, server.base)
    finally:
        server.close()
    print('browser: %d passed, %d failed' % (report.passed, report.failed))
    return 0 if report.failed == 0 else 1


# Every check by name, in the order they run.
CHECKS = {
    'autoplay': lambda r, o, base: autoplay_demo(r, o.chromium, base, o.shots, o.frames,
                                                 o.lanefire),
    'reload': lambda r, o, base: play_and_reload(r, o.chromium, base),
    'query': lambda r, o, base: query_limits(r, o.chromium, base, o.shots),
    'tabs': lambda r, o, base: second_tab(r, o.chromium, base, o.shots),
    'layout': lambda r, o, base: layout_and_pause(r, o.chromium, base, o.shots),
    'install': lambda r, o, base: installable_and_offline(r, o.chromium, o.page, o.shots),
    'hidden': lambda r, o, base: hidden_tab(r, o.chromium, base, o.shots),
    'turned': lambda r, o, base: turned_phone(r, o.chromium, base, o.shots),
    'pixels': lambda r, o, base: backing_store(r, o.chromium, base, o.shots),
    'weight': lambda r, o, base: first_visit_bytes(r, o.chromium, o.page),
    'lighthouse': lambda r, o, base: lighthouse(r, o.chromium, base, o.lighthouse),
    'golden': lambda r, o, base: golden_runs(r, o.chromium, o.golden, o.golden_file),
    'languages': lambda r, o, base: languages(r, o.chromium, base),
}


if __name__ == '__main__':
    sys.exit(main())
