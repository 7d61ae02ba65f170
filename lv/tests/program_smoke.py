#!/usr/bin/env python3
"""Starts the built program offscreen as a user would and ends it from outside.

usage: program_smoke.py [--platform xcb] <path of build/bin/lv> <sample project>

Offscreen by default; with "--platform xcb" on the X server of DISPLAY (xvfb-run), as on
a desktop.

1. The program starts with a copy of the sample for a user who gave their name on an earlier
   start (a first start asks for it in a dialog), opens it (its lock file "~<name>" appears)
   and releases the start-up mutex once its main window has started; SIGTERM then closes
   it as File > Exit does: exit code 0, the lock file gone, the project unchanged and the
   window placement saved under General\Windows\Main of settings.xml; on xcb its window
   shows the program's icon.
2. A copy started while another holds the start-up mutex for longer than its ten seconds
   of tries ends with exit code 1 and one line on stderr.
"""
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

STARTUP_LOCK = "LV2%20Startup.mutex"


PLATFORM = "offscreen"


def environment(root):
    runtime = os.path.join(root, "runtime")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ)
    env.update(QT_QPA_PLATFORM=PLATFORM, XDG_RUNTIME_DIR=runtime, HOME=root,
               XDG_CONFIG_HOME=os.path.join(root, "config"), XDG_DATA_HOME=os.path.join(root, "data"))
    return env, os.path.join(runtime, "lumivane", STARTUP_LOCK)


def lock_is_free(path):
    if not os.path.exists(path):
        return False
    with open(path, "rb") as f:
        try:
            fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            return False
        fcntl.flock(f, fcntl.LOCK_UN)
        return True


def wait_until(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.05)
    return False


def write_user_name(settings):
    os.makedirs(os.path.dirname(settings))
    with open(settings, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Preferences version="1">'
                '<Key name="User"><Item name="Name">Ann Lee</Item></Key></Preferences>\n')


def check_window_icon(pid):
    """The main window names its icon to the window manager (_NET_WM_ICON, with a 48 pixel
    picture among its sizes)."""
    windows = []
    wait_until(lambda: windows.extend(subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                                                     capture_output=True, text=True).stdout.split()) or windows, 30)
    for window in windows:
        icon = subprocess.run(["xprop", "-id", window, "-notype", "_NET_WM_ICON"], capture_output=True,
                              text=True).stdout
        if "Icon (48 x 48)" in icon:
            return
    raise AssertionError("no window of the program shows its icon: %r" % windows)


def start_and_terminate(program, sample, root):
    env, lock = environment(root)
    settings = os.path.join(root, "config", "Corvanta", "Lumivane", "settings.xml")
    write_user_name(settings)
    project = os.path.join(root, "Demo copy.lvp")
    project_lock = os.path.join(root, "~Demo copy.lvp")
    shutil.copyfile(sample, project)
    child = subprocess.Popen([program, "-nosplash", project], env=env, stderr=subprocess.PIPE)
    try:
        started = lambda: lock_is_free(lock) and os.path.exists(project_lock)
        if not wait_until(lambda: child.poll() is not None or started(), 60):
            raise AssertionError("the program did not open the project")
        if child.poll() is not None:
            raise AssertionError("the program ended by itself: %s" % child.stderr.read().decode())
        if PLATFORM == "xcb":
            check_window_icon(child.pid)
        child.send_signal(signal.SIGTERM)
        code = child.wait(timeout=30)
    finally:
        if child.poll() is None:
            child.kill()
    if code != 0:
        raise AssertionError("exit code %d after SIGTERM" % code)
    with open(sample, "rb") as a, open(project, "rb") as b:
        if a.read() != b.read():
            raise AssertionError("the opened project changed")
    if os.path.exists(project_lock):
        raise AssertionError("the project's lock file stayed")
    check_saved_placement(settings)


def check_saved_placement(settings):
    keys = ElementTree.parse(settings).getroot()
    for name in ("General", "Windows", "Main"):
        keys = keys.find("Key[@name='%s']" % name)
        if keys is None:
            raise AssertionError("no key %s in %s" % (name, settings))
    items = {item.get("name") for item in keys.findall("Item")}
    if not {"Width", "Height", "Top", "Left", "Maximized"} <= items:
        raise AssertionError("the placement lacks items: %r" % items)


def second_copy_gives_up(program, root):
    env, lock = environment(root)
    os.makedirs(os.path.dirname(lock), mode=0o700)
    with open(lock, "wb") as held:
        fcntl.flock(held, fcntl.LOCK_EX)
        result = subprocess.run([program, "-nosplash"], env=env, capture_output=True, timeout=60)
    if result.returncode != 1:
        raise AssertionError("exit code %d of a copy that could not start" % result.returncode)
    lines = result.stderr.decode().strip().splitlines()
    if len(lines) != 1:
        raise AssertionError("expected one line on stderr, got %r" % lines)


def main():
    global PLATFORM
    args = sys.argv[1:]
    if args[:1] == ["--platform"]:
        PLATFORM, args = args[1], args[2:]
    program, sample = args
    with tempfile.TemporaryDirectory() as root:
        start_and_terminate(program, sample, os.path.join(root, "first"))
        second_copy_gives_up(program, os.path.join(root, "second"))
    print("ok")


if __name__ == "__main__":
    main()
