#!/usr/bin/python3
"""The browser test: the web build in Debian's headless chromium, driven by
its DevTools protocol, served from 127.0.0.1.

  browser_test.py WEB_FOLDER [--korvel KORVEL] [--games SHARED_GAMES]

The demo's first room must appear in the canvas (at least 8 colours) and
match the desktop build's headless shot of the room; "look" and Enter must
bring up a message box; a saved game must survive a reload; a version 2
game zipped beside index.html must play through ?game=, the same zip
opened through the page's file input and its folder through Open folder;
the audio context must rest in the silent room and wake for a sound;
the settings screen's scale must size the canvas at once and be kept over
the reload, and its full screen must put the page's stage in full screen;
a ?game= file that is missing or on another site, a zip without a game, a
200 MB upload and a truncated korvel.wasm must each say so on the page. Ends with 0 when all pass, 1 when one fails, 77 when
chromium is missing."""

import argparse
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "..", "tools"))
import devtools  # noqa: E402
from web_server import Server  # noqa: E402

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
    # Chromium reads a chosen folder's files by their path, which must hold no "..".
    game = os.path.realpath(os.path.join(args.games, "demoquest")) if args.games else None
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


# The pixels of an image the page fetches, as CANVAS_PIXELS gives the canvas's.
IMAGE_PIXELS = """new Promise((done, failed) => {
  const image = new Image();
  image.onload = () => {
    const c = document.createElement('canvas'); c.width = 320; c.height = 200;
    const x = c.getContext('2d'); x.drawImage(image, 0, 0);
    const d = x.getImageData(0, 0, 320, 200).data;
    let s = ''; for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    done(btoa(s));
  };
  image.onerror = () => failed(new Error('cannot load %s'));
  image.src = '%s';
})"""

PLAY_AREA = range(8, 176)  # the frame rows of the room's picture


def pixels(page, expression=CANVAS_PIXELS):
    return base64.b64decode(page.evaluate(expression))


def same_share(a, b, rows=PLAY_AREA):
    """The share of the play area's pixels that are the same in both."""
    same = sum(1 for y in rows for x in range(320) if a[(y * 320 + x) * 3:(y * 320 + x) * 3 + 3] ==
               b[(y * 320 + x) * 3:(y * 320 + x) * 3 + 3])
    return same / (len(rows) * 320)


# A message box's background is the light grey of colour 7; the rooms
# have far less of it than a box covers.
GREY = str(188 << 16 | 188 << 8 | 188)
BOX_GREY = 8000


def grey_pixels(page):
    return colours_in_canvas(page).get(GREY, 0)


def box_shown(page, seconds=5):
    return page.wait_for("(%s[%s] || 0) > %d" % (CANVAS_COLOURS, GREY, BOX_GREY), seconds)


def box_gone(page, seconds=5):
    return page.wait_for("(%s[%s] || 0) < %d" % (CANVAS_COLOURS, GREY, BOX_GREY), seconds)


# The demo opens with its message boxes; Enter closes each, until the room
# stands alone.
def pass_the_opening(page):
    box_shown(page)
    for _ in range(5):
        if grey_pixels(page) < BOX_GREY:
            break
        page.enter()
        time.sleep(0.4)
    time.sleep(0.3)


def first_room(page, url, what, seconds=10):
    """The room drawn in the canvas of the page at url (of the page as it
    loads, without a url)."""
    if url:
        page.navigate(url)
    shown = page.wait_for("window.korvelPage && korvelPage.firstFrameMs > 0 && "
                          "Object.keys(%s).length >= 8" % CANVAS_COLOURS, seconds)
    check(what, bool(shown), "colours: %d, page: %s" % (
        len(colours_in_canvas(page)), page.evaluate("JSON.stringify(window.korvelPage)")))
    return shown


def run_checks(page, browser, url, game, served, korvel, scratch):
    loaded = time.time()
    if first_room(page, url + "index.html", "the demo's first room appears in the canvas with at least 8 colours"):
        print("measure: the room in the canvas %.2f s after the page was asked for (goal 1 s)" % (time.time() - loaded))
    pass_the_opening(page)
    room = pixels(page)
    check("the opening's boxes close", grey_pixels(page) < BOX_GREY)
    if korvel:
        shot = os.path.join(served, "desktop-room.png")
        subprocess.run([korvel, "--headless", "--demo", "--keys", "wait 10;key Enter;wait 2;key Enter;wait 5",
                        "--shot", shot], check=True, env=dict(os.environ, HOME=scratch, XDG_CONFIG_HOME=scratch),
                       stdout=subprocess.DEVNULL)
        desktop = pixels(page, IMAGE_PIXELS % ("desktop-room.png", "desktop-room.png"))
        share = same_share(room, desktop)
        check("the room's picture area is the desktop build's headless shot", share >= 0.98,
              "%.1f %% of its pixels the same" % (share * 100))

    before = browser.cpu_seconds()
    time.sleep(3)
    print("measure: chromium CPU while ego stands in the room: %.1f %% of one core (goal 5 %%)" % (
        (browser.cpu_seconds() - before) / 3 * 100))

    check_audio_rests(page)

    greys = grey_pixels(page)
    page.type_text("look")
    page.enter()
    box = box_shown(page, 3)
    check("typing look and Enter brings up a message box", bool(box) and greys < BOX_GREY,
          "grey pixels %d, then %d" % (greys, grey_pixels(page)))
    page.enter()
    box_gone(page)

    check_settings(page)
    check_saves(page, url)
    check("the scale chosen on the settings screen is kept over a reload",
          page.evaluate(CANVAS_SIZE) == "320x200", "canvas: %s" % page.evaluate(CANVAS_SIZE))

    page.navigate(url + "index.html?game=missing.zip")
    said = page.wait_for("window.korvelPage && korvelPage.error", 5)
    check("?game= with a missing file says so on the page", bool(said) and "missing.zip" in said and "404" in said,
          "said: %r" % said)
    huge = os.path.join(served, "huge.zip")
    with open(huge, "wb") as f:
        f.truncate(200 * 1024 * 1024)  # sparse: nothing is written
    page.navigate(url + "index.html")
    page.wait_for("window.korvelPage && korvelPage.state === 'running'", 5)
    choose_file(page, huge)
    said = page.wait_for("window.korvelPage && korvelPage.error", 5)
    check("a 200 MB upload is refused with a message, the game playing on", bool(said) and "200 MB" in said and
          page.evaluate("korvelPage.state") == "running", "said: %r" % said)
    os.remove(huge)

    page.navigate(url + "index.html?game=http://example.invalid/x.zip")
    said = page.wait_for("window.korvelPage && korvelPage.error", 5)
    check("?game= on another site is refused", bool(said) and "this site" in said, "said: %r" % said)

    check_truncated_wasm(page, url, served)

    if game:
        first_room(page, url + "index.html?game=demoquest.zip", "?game=demoquest.zip plays the zipped game")
        check("the page names the linked game", "demoquest.zip" in page.evaluate("document.getElementById('message').textContent"))
        bad = os.path.join(served, "not-a-game.zip")
        with zipfile.ZipFile(bad, "w") as archive:
            archive.writestr("README.TXT", "no game here")
        page.navigate(url + "index.html?game=not-a-game.zip")
        said = page.wait_for("window.korvelPage && korvelPage.state === 'ended' && korvelPage.error", 8)
        check("a zip that holds no game gives a message on the page", bool(said) and "not-a-game.zip" in said,
              "said: %r, page: %s" % (said, page.evaluate("JSON.stringify(window.korvelPage)")))
        page.navigate(url + "index.html")
        page.wait_for("window.korvelPage && korvelPage.state === 'running'", 5)
        choose_file(page, os.path.join(served, "demoquest.zip"))
        opened_plays(page, "?opened=demoquest.zip", "a zip opened through the page's file input plays")
        choose_file(page, game, "#open-folder")
        opened_plays(page, "?opened=demoquest", "a folder opened through the page plays")
        check("the page names the opened folder",
              page.evaluate("document.getElementById('message').textContent") == "Playing demoquest")


# The page keeps what the player opened and reloads itself to play it,
# once the browser's storage holds it.
def opened_plays(page, search, what):
    if not page.wait_for("location.search === '%s'" % search, 30):
        check(what, False, "the page did not reload to play it: %s" % page.evaluate("JSON.stringify(window.korvelPage)"))
        return
    first_room(page, None, what)


def choose_file(page, path, selector="#open-game"):
    """The player picks a file (or a folder) in one of the page's inputs."""
    node = page.send("DOM.querySelector", nodeId=page.send("DOM.getDocument")["root"]["nodeId"],
                     selector=selector)["nodeId"]
    page.send("DOM.setFileInputFiles", nodeId=node, files=[path])


def check_truncated_wasm(page, url, served):
    broken = os.path.join(served, "broken")
    os.mkdir(broken)
    for name in os.listdir(served):
        if os.path.isfile(os.path.join(served, name)) and not name.endswith(".zip") and not name.endswith(".png"):
            shutil.copy(os.path.join(served, name), broken)
    with open(os.path.join(broken, "korvel.wasm"), "r+b") as f:
        f.truncate(os.path.getsize(f.name) // 2)
    page.navigate(url + "broken/index.html")
    said = page.wait_for("window.korvelPage && korvelPage.error", 10)
    check("a truncated korvel.wasm gives a message on the page", bool(said) and "reload" in said, "said: %r" % said)


# The buffers the page schedules from now on, and how many hold sound.
COUNT_BUFFERS = """(() => {
  const audio = Module.korvelAudio, make = audio.createBuffer.bind(audio);
  window.scheduled = [];
  audio.createBuffer = function () { const b = make.apply(null, arguments); scheduled.push(b); return b; };
})()"""
HEARD = "scheduled.filter(b => b.getChannelData(0).some(v => v !== 0)).length"


def console_command(page, command):
    page.key("`", "Backquote", "`", 192)
    time.sleep(0.3)
    page.type_text(command)
    page.enter()
    time.sleep(0.2)
    page.key("`", "Backquote", "`", 192)
    time.sleep(0.2)


# The room is silent: the audio context rests, and a sound (the demo's
# tune, started from the console) wakes it and is scheduled.
def check_audio_rests(page):
    rested = page.evaluate("Module.korvelAudio && Module.korvelAudio.state")
    page.evaluate(COUNT_BUFFERS)
    console_command(page, "load.sound 1")
    console_command(page, "sound 1 250")
    heard = page.wait_for("Module.korvelAudio.state === 'running' && %s > 0" % HEARD, 3)
    check("the audio context rests in the silent room and a sound wakes it", rested == "suspended" and bool(heard),
          "state %r, then %r with %s buffers of sound" % (rested, page.evaluate("Module.korvelAudio.state"),
                                                           page.evaluate(HEARD)))
    console_command(page, "stop.sound")


CANVAS_SIZE = "(s => s.width.replace('px', '') + 'x' + s.height.replace('px', ''))(document.getElementById('canvas').style)"


def arrow(page, name, vk):
    page.key("Arrow" + name, "Arrow" + name, vk=vk)
    time.sleep(0.15)


# Ctrl+O, then the scale row (the fifth) one step down, to 1, sizes the
# canvas at once; the full screen row below it puts the canvas's stage in
# the browser's full screen and takes it out again.
def check_settings(page):
    fitted = page.evaluate(CANVAS_SIZE)
    page.key("o", "KeyO", None, 79, page.CTRL)
    time.sleep(0.5)
    for _ in range(4):
        arrow(page, "Down", 40)
    arrow(page, "Left", 37)
    resized = page.wait_for("%s === '320x200'" % CANVAS_SIZE, 3)
    check("the settings screen's scale 1 makes the canvas 320x200 at once", fitted != "320x200" and bool(resized),
          "canvas: %s, then %s" % (fitted, page.evaluate(CANVAS_SIZE)))
    arrow(page, "Down", 40)
    arrow(page, "Right", 39)
    full = page.wait_for("document.fullscreenElement && document.fullscreenElement.id", 3)
    arrow(page, "Left", 37)
    left = page.wait_for("!document.fullscreenElement", 3)
    check("the settings screen's full screen puts the stage in full screen and takes it out",
          full == "stage" and bool(left), "full screen element: %r, then left: %r" % (full, left))
    # The renderer row below has nothing to choose in the page.
    arrow(page, "Down", 40)
    arrow(page, "Right", 39)
    page.enter()
    page.key("Escape", "Escape", vk=27)
    time.sleep(0.3)
    written = page.evaluate("FS.readFile('/home/web_user/.config/korvel/settings', {encoding: 'utf8'})") or ""
    check("the settings keep Scale=1 and no renderer", "\nScale=1\n" in written and "\nRenderer=" not in written,
          "settings: %r" % written)


# A save into a slot, a reload and a restore put ego back where it stood.
def check_saves(page, url):
    page.key("ArrowRight", "ArrowRight", vk=39)
    time.sleep(0.8)
    page.key("ArrowRight", "ArrowRight", vk=39)
    time.sleep(0.5)
    for key, pause in (("F5", 0.8), ("Enter", 0.8), ("Enter", 0.8), ("Enter", 1.2)):
        page.key(key, key, "\r" if key == "Enter" else None, 13 if key == "Enter" else 116)
        time.sleep(pause)
    box_gone(page)
    time.sleep(0.3)
    saved = pixels(page)
    files = page.evaluate("JSON.stringify(FS.readdir('/home/web_user/.korvel').filter(n => n[0] !== '.'))")
    page.navigate(url + "index.html")
    page.wait_for("window.korvelPage && korvelPage.firstFrameMs > 0", 10)
    kept = page.evaluate("""(() => { const found = [];
        for (const g of FS.readdir('/home/web_user/.korvel')) if (g[0] !== '.')
          for (const f of FS.readdir('/home/web_user/.korvel/' + g)) if (/[.]sav$/.test(f)) found.push(g + '/' + f);
        return found.join(' '); })()""")
    check("the saved game is in the browser's storage after a reload", "00000000.sav" in kept,
          "folders before %s, files after: %r" % (files, kept))
    page.evaluate("document.getElementById('saves-button').click()")
    links = page.evaluate("Array.from(document.querySelectorAll('#save-list a')).map(a => a.download + ' ' + "
                          "(a.href.indexOf('blob:') === 0)).join(',')")
    check("the saves panel offers the slot's file to download", "00000000.sav true" in (links or ""),
          "links: %r" % links)
    page.evaluate("document.getElementById('saves-close').click()")
    pass_the_opening(page)
    fresh = same_share(pixels(page), saved)
    # The dialog lists the autosave first, then the slots.
    page.key("F7", "F7", vk=118)
    time.sleep(0.8)
    page.key("ArrowDown", "ArrowDown", vk=40)
    time.sleep(0.4)
    page.enter()
    time.sleep(0.8)
    page.enter()
    deadline = time.time() + 8
    restored = 0
    while restored < 0.995 and time.time() < deadline:
        time.sleep(0.3)
        restored = same_share(pixels(page), saved)
    check("a restore after the reload puts ego back where it stood", restored >= 0.995 and restored > fresh,
          "%.2f %% of the room as saved (%.2f %% before the restore)" % (restored * 100, fresh * 100))


if __name__ == "__main__":
    sys.exit(main())
