#!/usr/bin/python3
# Usage: /work/shared/tools/xsession /usr/bin/python3 tools/check-termination.py GAME
#
# Sends SIGTERM to the real game while the editor opens a large list, while New vocabulary
# loads one, and as the editor saves a large list over its file, driving the windows as a user
# does (tools/gui/driver.py). Prints for each how long the run took to end after the signal,
# its exit status and the settings written; for the save, whether the file is whole (the same
# words, never cut off) and no temporary file was left. Exits non-zero when a run took 1 s or more, ended
# with another status than 0, or left no settings.
import os
import random
import re
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.environ.get("GUI_DRIVER_DIR", "/work/shared/tools/gui"))
import driver as gui  # noqa: E402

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
    app = gui.launch([game], cwd=here)
    win = app.wait_for_window(re.compile(r"Jorvaste 95$"), role="frame")
    steps(app, win)
    start = time.monotonic()
    os.kill(app.proc.pid, signal.SIGTERM)
    status = app.wait_exit(30)
    took = time.monotonic() - start
    settings = open(ini, "rb").read() if os.path.exists(ini) else b""
    ok = took < 1 and status == 0 and settings.startswith(b"[Main]\r\n")
    failed += not ok
    print(f"{name}: exit {status} after {took:.3f} s, settings {settings!r}", "ok" if ok else "FAIL")


def editor_open(app, win):
    gui.menu(win, "&Sanasto", "&Editori")
    editor = app.wait_for_window(re.compile(r"Sanastoeditori"), role="frame")
    gui.menu(editor, "&Tiedosto", "&Avaa...")
    app.file_dialog(os.path.join(here, "suuri.sto"))
    gui.wait_until(lambda: not editor.enabled, 10, "the editor to read")


def new_vocabulary(app, win):
    gui.menu(win, "&Sanasto", "&Uusi sanasto...")
    app.file_dialog(os.path.join(here, "suuri.sto"))


def editor_save(app, win):
    with open(os.path.join(here, "oma.sto"), "wb") as f:
        f.write(listing)
    gui.menu(win, "&Sanasto", "&Editori")
    editor = app.wait_for_window(re.compile(r"Sanastoeditori"), role="frame")
    gui.menu(editor, "&Tiedosto", "&Avaa...")
    app.file_dialog(os.path.join(here, "oma.sto"))
    gui.wait_until(lambda: editor.enabled and "oma" in editor.name, 120, "the list to load")
    # Not through the menu: the driver would walk the million items of the list. The save
    # takes some tens of milliseconds; the signal may come during it or just after.
    gui.key("ctrl+s")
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
