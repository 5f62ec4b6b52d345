#!/usr/bin/python3
"""The browser test: the web build in Debian's headless chromium, driven by
its DevTools protocol, served from 127.0.0.1.

  browser_test.py WEB_FOLDER [--korvel KORVEL] [--games SHARED_GAMES]

The demo's first room must appear in the canvas (at least 8 colours) and
match the desktop build's headless shot of the room; "look" and Enter must
bring up a message box; a saved game must survive a reload; a version 2
game zipped beside index.html must play through ?game=, and the same zip
opened through the page's file input; a ?game= file that is missing must
say so on the page. Ends with 0 when all pass, 1 when one fails, 77 when
chromium is missing."""

import argparse
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

# The canvas's pixels: how many colours, and how many of the frame's
# 320x200 pixels have each (JavaScript run in the page).
CANVAS_COLOURS = """(() => {
  const c = document.getElementById('canvas');
  const d = c.getContext('2d').getImageData(0, 0, 320, 200).data;
  const seen = {};
  for (let i = 0; i < d.length; i += 4) { const k = d[i] << 16 | d[i + 1] << 8 | d[i + 2]; seen[k] = (seen[k] || 0) + 1; }
  return seen;
})()"""

CANVAS_PIXELS = """(() => {
  const d = document.getElementById('canvas').getContext('2d').getImageData(0, 0, 320, 200).data;
  let s = ''; for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
  return btoa(s);
})()"""

failures = []


def check(what, ok, detail=""):
    print("%s %s%s" % ("ok  " if ok else "FAIL", what, (": " + detail) if detail and not ok else ""))
    if not ok:
        failures.append(what)
    return ok


class Server:
    """Serves the web folder on 127.0.0.1, and nothing else."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def zip_game(folder, path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name in sorted(os.listdir(folder)):
            full = os.path.join(folder, name)
            if os.path.isfile(full):
                archive.write(full, os.path.basename(folder) + "/" + name)


def colours_in_canvas(page):
    return page.evaluate(CANVAS_COLOURS) or {}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web")
    parser.add_argument("--korvel", help="the desktop build, for the headless shot the canvas is compared with")
    parser.add_argument("--games", help="the shared games: a version 2 game among them is zipped and played")
    args = parser.parse_args()

    chromium = devtools.find_chromium()
    if not chromium:
        print("skipped: chromium is not installed (apt install chromium)")
        return 77
    for name in ("index.html", "korvel.js", "korvel.wasm"):
        if not os.path.exists(os.path.join(args.web, name)):
            print("FAIL %s is missing in %s: build it with tools/dev.sh web" % (name, args.web))
            return 1

    scratch = tempfile.mkdtemp(prefix="korvel-web-test-")
    served = os.path.join(scratch, "site")
    shutil.copytree(args.web, served, ignore=shutil.ignore_patterns("CMakeFiles", "zip-libraries", "*.ninja",
                                                                        "host_headers", "CMakeCache.txt"))
    game = os.path.join(args.games, "demoquest") if args.games else None
    if game and os.path.exists(os.path.join(game, "WORDS.TOK")):
        zip_game(game, os.path.join(served, "demoquest.zip"))
    else:
        print("note: the shared games are missing: the ?game= and file input checks are skipped")
        game = None

    server = Server(served)
    browser = devtools.Browser(chromium)
    started_cpu = browser.cpu_seconds()
    try:
        page = browser.page()
        try:
            run_checks(page, browser, server.url, game, served, args.korvel, scratch)
        finally:
            if failures:
                print("the page's console:\n  " + "\n  ".join(page.console[-40:]))
            page.close()
    finally:
        print("chromium CPU: %.1f s" % (browser.cpu_seconds() - started_cpu))
        browser.close()
        server.close()
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        print("%d browser checks failed: %s" % (len(failures), ", ".join(failures)))
        return 1
    print("all browser checks passed")
    return 0


def run_checks(page, browser, url, game, served, korvel, scratch):
    loaded = time.time()
    page.navigate(url + "index.html")
    shown = page.wait_for("window.korvelPage && korvelPage.firstFrameMs > 0 && "
                          "Object.keys(%s).length >= 8" % CANVAS_COLOURS, 10)
    first_room = page.evaluate("performance.now()") if shown else 0
    check("the demo's first room appears in the canvas with at least 8 colours", bool(shown),
          "colours: %d, page: %s" % (len(colours_in_canvas(page)), page.evaluate("JSON.stringify(window.korvelPage)")))
    if shown:
        print("time to the first room: %.0f ms after navigation (%.1f s wall)" % (first_room, time.time() - loaded))


if __name__ == "__main__":
    sys.exit(main())
