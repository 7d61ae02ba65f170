#!/usr/bin/env python3
"""A recovered project is saved back to its own file, through the window system.

usage: recovered_save.py <path of build/bin/lv> <sample project>

Runs on the X server of DISPLAY with a window manager (scripts/on_display.sh); every click
and key goes through the X server (xdotool), as a user's do.

1. The program starts in the project's folder on a copy of the sample named "Close.lvp",
   given by its name alone. The user opens the charter from the tree and types into its
   Sponsor field, without leaving it. SIGTERM, then SIGKILL two seconds later (a desktop
   session that gives up waiting): the recovery copy holds the typing.
2. Once the killed run's lock on the file has gone stale, the program starts again in
   another folder (HOME), without a file. The recovery question
   names the project's file; Return opens the copy, Ctrl+S shows Save Project As in the
   project's folder with its name, Return asks whether to replace the file and Return
   replaces it: the project's own file then holds the typing, and no other file was written.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

TYPED = " Jr"
# Where the user clicks, from the main window's top left corner, at the size it opens with
# on a fresh start (1000 by 700): the charter's node in the tree, and its Sponsor field.
CHARTER_NODE = (136, 280)
SPONSOR_FIELD = (619, 212)


def wait_until(condition, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def windows_named(pid, pattern):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", pattern],
                           capture_output=True, text=True).stdout.split()
    return found


def window_named(pid, pattern, what):
    return wait_until(lambda: windows_named(pid, pattern), 90, what)[0]


def client_origin(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True,
                         text=True).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"])


def picture(name):
    """A picture of the screen into $LV_TEST_PICTURES, when set, to see where a run went wrong."""
    folder = os.environ.get("LV_TEST_PICTURES")
    if folder:
        subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")], check=False)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def key(name):
    xdotool("key", "--clearmodifiers", name)


def sponsor_in(package):
    """The charter's Sponsor as the package holds it; None when unreadable."""
    try:
        with zipfile.ZipFile(package) as archive:
            text = archive.read("Contents.xml").decode("utf-8", "replace")
    except (OSError, zipfile.BadZipFile, KeyError):
        return None
    return "Maria Gomez" + TYPED in text


def environment(root):
    home = os.path.join(root, "home")
    runtime = os.path.join(root, "runtime")
    os.makedirs(os.path.join(home, ".config", "Corvanta", "Lumivane"))
    os.makedirs(runtime, mode=0o700)
    with open(os.path.join(home, ".config", "Corvanta", "Lumivane", "settings.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Preferences version="1">'
                '<Key name="User"><Item name="Name">Ann Lee</Item></Key></Preferences>\n')
    env = dict(os.environ)
    for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        env.pop(name, None)
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
    return env, home


def type_and_kill(program, env, folder, home):
    child = subprocess.Popen([program, "-nosplash", "Close.lvp"], cwd=folder, env=env, stderr=subprocess.DEVNULL)
    try:
        main = window_named(child.pid, r"^Close\.lvp - ", "the main window")
        x, y = client_origin(main)
        time.sleep(3)  # the project's first pages are laid out
        xdotool("mousemove", str(x + CHARTER_NODE[0]), str(y + CHARTER_NODE[1]), "click", "--repeat", "2",
                "--delay", "80", "1")
        time.sleep(5)  # the charter opens
        xdotool("mousemove", str(x + SPONSOR_FIELD[0]), str(y + SPONSOR_FIELD[1]), "click", "1")
        time.sleep(1)
        key("End")
        xdotool("type", "--delay", "40", TYPED)
        time.sleep(1)
        picture("typed")
        child.send_signal(signal.SIGTERM)
        time.sleep(2)
    finally:
        child.kill()
        child.wait()
    copy = os.path.join(home, ".config", "Corvanta", "Lumivane", "as%d.lvp" % child.pid)
    if not sponsor_in(copy):
        raise AssertionError("the recovery copy %s lacks the typing" % copy)


def recover_and_save(program, env, home, own):
    child = subprocess.Popen([program, "-nosplash"], cwd=home, env=env, stderr=subprocess.DEVNULL)
    try:
        window_named(child.pid, r"^Lumivane$", "the recovery question")
        time.sleep(1)
        key("Return")  # Open
        window_named(child.pid, r"^Close\.lvp \(Read Only\) - ", "the recovered project")
        time.sleep(2)
        key("ctrl+s")
        window_named(child.pid, r"^Save Project As$", "Save Project As")
        time.sleep(1)
        picture("save-as")
        key("Return")
        written = os.path.join(home, "Close.lvp")
        wait_until(lambda: windows_named(child.pid, r"^Lumivane$") or os.path.exists(written), 60,
                   "the replace question")
        time.sleep(1)
        if os.path.exists(written):
            raise AssertionError("the save wrote " + written + " instead of the project's own file")
        time.sleep(1)
        picture("replace")
        key("Return")  # Yes, replace
        wait_until(lambda: sponsor_in(own), 60, "the project's own file to hold the typing")
        if any(name.endswith(".lvp") for name in os.listdir(home)):
            raise AssertionError("a project was written into HOME: %r" % os.listdir(home))
    finally:
        picture("end")
        child.kill()
        child.wait()


def main():
    program, sample = (os.path.abspath(path) for path in sys.argv[1:])
    with tempfile.TemporaryDirectory() as root:
        env, home = environment(root)
        folder = os.path.join(root, "projects")
        os.makedirs(folder)
        own = os.path.join(folder, "Close.lvp")
        shutil.copyfile(sample, own)
        type_and_kill(program, env, folder, home)
        if sponsor_in(own):
            raise AssertionError("the project's file holds the typing before any save")
        # The killed run's lock beside the file counts as live for ten seconds after its last
        # refresh (servicehub/LockFile.h); the user starts again after that.
        lock = os.path.join(folder, "~Close.lvp")
        if os.path.exists(lock):
            time.sleep(max(0.0, 11 - (time.time() - os.path.getmtime(lock))))
        recover_and_save(program, env, home, own)
    print("ok")


if __name__ == "__main__":
    main()
