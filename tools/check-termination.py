#!/usr/bin/python3
# Usage: tools/session python3 tools/check-termination.py GAME
#
# Sends SIGTERM to the real game while the editor opens a large list, while New vocabulary
# loads one, and as the editor saves a large list over its file, driving the windows from the
# keyboard as a user does (xdotool presses the keys through the X server; windows are found by
# their titles). Prints for each how long the run took to end after the signal, its exit status
# and the settings written; for the save, whether the file is whole (the same words, never cut
# off) and no temporary file was left. Exits non-zero when a run took 1 s or more, ended with
# another status than 0, or left no settings.
# Needs an X session with a window manager (tools/session) and xdotool
# (JORVASTE_SESSION_PACKAGES of scripts/lib/setup.sh).
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout


def wait_until(test, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        found = test()
        if found:
            return found
        if time.monotonic() > deadline:
            raise SystemExit(f"check-termination: waited {timeout} s for {what}")
        time.sleep(0.05)


def window(title, min_width=0):
    """A shown window whose title matches the pattern, and is at least min_width wide."""
    for wid in reversed(xdotool("search", "--onlyvisible", "--name", title).split()):
        width = re.search(r"Geometry: (\d+)x", xdotool("getwindowgeometry", wid))
        if width and int(width.group(1)) >= min_width:
            return wid
    return None


def keys(wid, *names):
    xdotool("windowactivate", "--sync", wid)
    for name in names:
        xdotool("key", "--clearmodifiers", name)
        time.sleep(0.1)


def menu(wid, *letters):
    """Opens a menu by its access key and picks an item by its own."""
    keys(wid, "alt+" + letters[0], *letters[1:])


def file_dialog(path):
    """Types the path into the Open dialog that comes up, and accepts it."""
    dialog = wait_until(lambda: window("^Avaa$"), 10, "the Open dialog")
    xdotool("windowactivate", "--sync", dialog)
    time.sleep(0.2)
    xdotool("type", "--delay", "2", path)
    xdotool("key", "Return")
    wait_until(lambda: not window("^Avaa$"), 10, "the Open dialog to close")


game = os.path.abspath(sys.argv[1])
here = tempfile.mkdtemp(prefix="termination-")
shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../data/jorva95.dic"), here)
with open(os.path.join(here, "suuri.sto"), "wb") as f:
    f.write(b"sana\r\n" * 20000000)
random.seed(1)
words = set()
while len(words) < 1000000:
    words.add("".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(8)))
listing = b"".join(w.encode() + b"\r\n" for w in sorted(words))
failed = 0


def run(name, steps):
    global failed
    ini = os.path.join(here, "jorva95.ini")
    if os.path.exists(ini):
        os.remove(ini)
    proc = subprocess.Popen([game], cwd=here, env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    # The game window, wider than the splash window of the same title.
    win = wait_until(lambda: window("Jorvaste 95$", 400), 30, "the game window")
    steps(win)
    start = time.monotonic()
    os.kill(proc.pid, signal.SIGTERM)
    try:
        status = proc.wait(30)
    except subprocess.TimeoutExpired:
        proc.kill()
        status = proc.wait()
    took = time.monotonic() - start
    settings = open(ini, "rb").read() if os.path.exists(ini) else b""
    ok = took < 1 and status == 0 and settings.startswith(b"[Main]\r\n")
    failed += not ok
    print(f"{name}: exit {status} after {took:.3f} s, settings {settings!r}", "ok" if ok else "FAIL")


def editor_open(win):
    menu(win, "s", "e")
    editor = wait_until(lambda: window("Sanastoeditori$"), 10, "the editor")
    menu(editor, "t", "a")
    file_dialog(os.path.join(here, "suuri.sto"))
    # Reading 20 million lines takes seconds: the signal comes while the editor reads.
    time.sleep(0.3)


def new_vocabulary(win):
    menu(win, "s", "u")
    file_dialog(os.path.join(here, "suuri.sto"))


def editor_save(win):
    with open(os.path.join(here, "oma.sto"), "wb") as f:
        f.write(listing)
    menu(win, "s", "e")
    editor = wait_until(lambda: window("Sanastoeditori$"), 10, "the editor")
    menu(editor, "t", "a")
    file_dialog(os.path.join(here, "oma.sto"))
    editor = wait_until(lambda: window("^oma\\.sto - Sanastoeditori$"), 120, "the list to load")
    # The save takes some tens of milliseconds; the signal may come during it or just after.
    keys(editor, "ctrl+s")
    time.sleep(0.02)


run("editor's Open", editor_open)
run("New vocabulary", new_vocabulary)
run("editor's Save", editor_save)
whole = open(os.path.join(here, "oma.sto"), "rb").read() == listing
left = sorted(n for n in os.listdir(here) if n not in ("jorva95.dic", "jorva95.ini", "suuri.sto", "oma.sto"))
print("earlier file whole:", whole, "; other files left:", left)
failed += not whole or bool(left)
shutil.rmtree(here)
sys.exit(1 if failed else 0)
