#!/usr/bin/python3
"""Times the open of a Y Metrics view as a user sees it, on a private virtual display.

    scripts/metric_open_times.py [--bin build/bin] [--runs 5] [--sizes 1000,2000,4000] [--perf FILE] [--stat NAME]

For each size, each run starts the program with a fresh home on a copy of the sample
project whose metric holds that many measurements, waits for its tree, double-clicks
"Y Metrics" in the tree (xdotool) and watches the middle of the window from that moment
until the view shows there (a large change). Prints each run and the median. Needs Xvfb,
xdotool, python3-xlib and python3-pil.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup_times as st  # noqa: E402

Y_METRICS = (401, 339)  # the tree's "Y Metrics" row on the 1600x1000 screen
GIVE_UP = 60.0


def project_with(sample, n, path):
    """The sample project, its metric holding n measurements (a decimal value each)."""
    with zipfile.ZipFile(sample) as z:
        contents = z.read("Contents.xml").decode("utf-8")
    item = re.search(r'<item id="([^"]+)" value="6.8"/>', contents).group(1)
    rows = []
    for i in range(n):
        year, month = 2000 + i // 12, i % 12 + 1
        rows.append(f'    <measurement id="M{i:06d}" date="{year}-{month:02d}-28" name="" type="dynamic">\n'
                    f'      <item id="{item}" value="{3 + (i * 37 % 41) / 10:.1f}"/>\n    </measurement>\n')
    contents = re.sub(r'    <measurement id="[^"]+" date="2026-[^>]*type="dynamic">.*?</measurement>\n', "",
                      contents, flags=re.S)
    contents = contents.replace("    <variable id=", "".join(rows) + "    <variable id=", 1)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("Contents.xml", contents)


def one_open(args, env, project, count=""):
    disp = st.xdisplay.Display(env["DISPLAY"])
    root = disp.screen().root
    proc = subprocess.Popen([os.path.join(args.bin, "lv"), "-nosplash", project], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        start = time.monotonic()
        geo = None
        while time.monotonic() - start < GIVE_UP and proc.poll() is None:
            geo = geo or st.main_window(disp)
            if geo and st.dark_pixels(st.grab(root, geo[0] + 20, geo[1] + 260, 160, 160)) > 150:
                break
            time.sleep(0.05)
        time.sleep(2.0)  # the first view settles
        x, y, w, h = geo
        region = (x + w // 2 - 150, y + h // 2 - 100, 300, 200)
        base = st.grab(root, *region)
        perf = None
        if args.perf:  # the open profiled, from just before the click (the program keeps no frame
            # pointers: its callers come from the stack's copy)
            perf = subprocess.Popen(["perf", "record", "-F", "3999", "--call-graph", "dwarf,32768", "-o", args.perf,
                                     "-p", str(proc.pid)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
        elif args.stat:  # the open counted, thread by thread, from just before the click
            perf = subprocess.Popen(["perf", "stat", "-e", "task-clock,page-faults,context-switches", "-x", ",",
                                     "--per-thread", "-o", f"{args.stat}.{count}", "-p", str(proc.pid)],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
        # The open starts at the second click, and the clock with it: xdotool returns just
        # after that click only when no delay follows it (a click waits its delay after itself,
        # 80 ms in a "--repeat 2 --delay 80" click, which left that much of the open untimed).
        subprocess.run(["xdotool", "mousemove", str(Y_METRICS[0]), str(Y_METRICS[1]), "click", "--delay", "0", "1",
                        "sleep", "0.08", "click", "--delay", "0", "1"], env=env, check=True)
        clicked = time.monotonic()
        while time.monotonic() - clicked < GIVE_UP and proc.poll() is None:
            now = st.grab(root, *region)
            if sum(1 for a, b in zip(now.getdata(), base.getdata()) if a != b) > 300 * 200 // 4:
                took = time.monotonic() - clicked
                if perf:
                    perf.send_signal(2)
                    perf.wait()
                return took
            time.sleep(st.POLL)
        return float("nan")
    finally:
        proc.kill()
        proc.wait()
        disp.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default="build/bin")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--sizes", default="1000,2000,4000")
    parser.add_argument("--perf", help="a perf.data file: the last run's open is profiled into it")
    parser.add_argument("--stat", help="a file name: each open's perf counts go to NAME.<size>-<run>")
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    work = tempfile.mkdtemp(prefix="metric-open.")
    xvfb, number = st.start_xvfb()
    try:
        for n in (int(s) for s in args.sizes.split(",")):
            sample = os.path.join(work, f"metric{n}.lvp")
            project_with(os.path.join(args.bin, "1033/samples/Demo.lvp"), n, sample)
            times = []
            for run in range(args.runs):
                env = st.user_session(work, f"{n}-{run}", number)
                project = os.path.join(work, f"metric{n}-{run}.lvp")
                shutil.copy(sample, project)
                times.append(one_open(args, env, project, f"{n}-{run}"))
                print(f"{n} measurements, run {run}: open {times[-1]:.3f} s", flush=True)
            ordered = sorted(times)
            print(f"{n} measurements: median {ordered[len(ordered) // 2]:.3f} s "
                  f"(min {ordered[0]:.3f}, max {ordered[-1]:.3f})", flush=True)
    finally:
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
