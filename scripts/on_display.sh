#!/usr/bin/env bash
# Runs a test command on a private virtual X display (1600x1000) with a window manager, as
# on a desktop: what shows only there (window placement, the window manager's hints and
# decorations, painting) is tested under it. The command runs with QT_QPA_PLATFORM=xcb and
# LV_TEST_PLATFORM=xcb (the widget tests' main takes the platform from it); its exit code is
# this script's. Everything started here is stopped at the end.
#
#   scripts/on_display.sh COMMAND [ARGUMENTS...]
set -u
command -v Xvfb >/dev/null && command -v openbox >/dev/null || {
  echo "on_display: Xvfb and openbox are needed (scripts/setup.sh installs them)" >&2
  exit 2
}
work=$(mktemp -d "${TMPDIR:-/tmp}/on_display.XXXXXX")
xvfb="" wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Each wait below ends as soon as what it waits for is there, and is bounded by a minute, so
# that a machine loaded on every core still gets its display.
# The server picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "on_display: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 2; }
export DISPLAY=":$(head -1 "$work/display")"

# The server takes connections once a client can read its root window.
for _ in $(seq 1200); do xprop -root >/dev/null 2>&1 && break; sleep 0.05; done

# The window manager is running once it names itself on the root window. Under a full machine
# it can lose its first connection to a server that has only just started: it is started again
# then, up to three times.
mkdir -p "$work/config/openbox"
managed=0
for _try in 1 2 3; do
  HOME="$work" XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 1200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && { managed=1; break; }
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.05
  done
  [ "$managed" = 1 ] && break
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  wm=""
done
[ "$managed" = 1 ] || { echo "on_display: openbox did not name itself on the root window" >&2; cat "$work/openbox.log" >&2; exit 2; }

export QT_QPA_PLATFORM=xcb LV_TEST_PLATFORM=xcb
"$@"
