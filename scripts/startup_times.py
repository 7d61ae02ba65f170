#!/usr/bin/python3
"""Times the program's start as a user sees it, on a private virtual display.

    scripts/startup_times.py [--bin build/bin] [--runs 5] [--nosplash] [--pictures DIR]

Each run starts the program with a fresh home (a user name set, nothing else) on a copy of
the sample project, and watches the screen from the moment the process is started:
  window   the main window is mapped and something is drawn in it;
  tree     the project tree at the window's left shows its rows;
  view     the first view's window shows in the window's middle.
The tree and the view are read from the screen (the tree's rows are dark text on the light
panel; a view is a large change in the middle of the window), so the figures are what a
user waits for, not what the program reports. Needs Xvfb, python3-xlib and python3-pil.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay
from PIL import Image

SCREEN = (1600, 1000)
POLL = 0.004  # seconds between looks
GIVE_UP = 10.0


def start_xvfb():
    """A virtual display of its own number (Xvfb picks a free one and says which)."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        xvfb.kill()
        sys.exit("Xvfb did not start")
    return xvfb, number


def grab(root, x, y, w, h):
    raw = root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
    return Image.frombytes("RGB", (w, h), raw.data, "raw", "BGRX")


def dark_pixels(img):
    return sum(1 for p in img.getdata() if p[0] + p[1] + p[2] < 200)


def main_window(disp):
    """The geometry of the program's main window once it is mapped (x, y, w, h), else None."""
    root = disp.screen().root
    for child in root.query_tree().children:
        try:
            attrs = child.get_attributes()
            if attrs.map_state != X.IsViewable:
                continue
            geo = child.get_geometry()
            if geo.width < 600 or geo.height < 400:
                continue  # the splash or a popup
            return geo.x, geo.y, geo.width, geo.height
        except Exception:
            continue
    return None


def one_run(args, env, project, pictures, run):
    disp = xdisplay.Display(env["DISPLAY"])
    root = disp.screen().root
    cmd = [os.path.join(args.bin, "lv")] + (["-nosplash"] if args.nosplash else []) + [project]
    start = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times = {}
    geo = None
    base_middle = None
    try:
        while time.monotonic() - start < GIVE_UP and proc.poll() is None:
            now = time.monotonic() - start
            if geo is None:
                geo = main_window(disp)
            if geo is not None:
                x, y, w, h = geo
                if "window" not in times:
                    img = grab(root, x, y, w, h)
                    if len(set(img.getdata())) > 4:
                        times["window"] = now
                        base_middle = grab(root, x + w // 2 - 150, y + h // 2 - 100, 300, 200)
                elif "tree" not in times:
                    # Rows of the tree, below where the toolbars of a first paint may reach.
                    if dark_pixels(grab(root, x + 20, y + 260, 160, 160)) > 150:
                        times["tree"] = now
                elif "view" not in times:
                    middle = grab(root, x + w // 2 - 150, y + h // 2 - 100, 300, 200)
                    changed = sum(1 for a, b in zip(middle.getdata(), base_middle.getdata()) if a != b)
                    if changed > 300 * 200 // 4:
                        times["view"] = now
                else:
                    break
            time.sleep(POLL)
        if pictures:
            grab(root, 0, 0, *SCREEN).save(os.path.join(pictures, f"run{run}.png"))
    finally:
        proc.kill()
        proc.wait()
        disp.close()
    return times


def user_session(work, tag, number):
    """A fresh home whose settings name the user, a private runtime folder and the program's
    environment on display `number`; returns the environment."""
    home = os.path.join(work, f"home{tag}")
    settings = os.path.join(home, ".config/Corvanta/Lumivane")
    os.makedirs(settings)
    with open(os.path.join(settings, "settings.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Preferences version="1"><Key name="User">'
                '<Item name="Name">Ann Lee</Item></Key></Preferences>\n')
    runtime = os.path.join(work, f"run{tag}")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, DISPLAY=f":{number}", HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
    for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        env.pop(name, None)
    return env


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default="build/bin")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--nosplash", action="store_true")
    parser.add_argument("--pictures")
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    work = tempfile.mkdtemp(prefix="startup-times.")
    xvfb, number = start_xvfb()
    try:
        if args.pictures:
            os.makedirs(args.pictures, exist_ok=True)
        rows = []
        for run in range(args.runs):
            env = user_session(work, run, number)
            project = os.path.join(work, f"Demo{run}.lvp")
            shutil.copy(os.path.join(args.bin, "1033/samples/Demo.lvp"), project)
            times = one_run(args, env, project, args.pictures, run)
            rows.append(times)
            print(f"run {run}: " + "  ".join(f"{k} {times.get(k, float('nan')):.3f} s"
                                              for k in ("window", "tree", "view")), flush=True)
        for key in ("window", "tree", "view"):
            values = sorted(r[key] for r in rows if key in r)
            if values:
                print(f"{key}: min {values[0]:.3f}  median {values[len(values) // 2]:.3f}  max {values[-1]:.3f} s")
    finally:
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
