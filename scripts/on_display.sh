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
# start_display: the server picks a free display itself and writes its number; it takes
# connections once a client can read its root window; the window manager is running once it
# names itself on the root window. Under a full machine the window manager can lose its first
# connection to a server that has only just started (it is started again then, up to three
# times), and a server started beside others at the same moment can go away as it starts:
# the whole display is then started afresh, up to three times.
start_display() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 1200); do [ -s "$work/display" ] && break; kill -0 "$xvfb" 2>/dev/null || break; sleep 0.05; done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(head -1 "$work/display")"
  for _ in $(seq 1200); do xprop -root >/dev/null 2>&1 && break; kill -0 "$xvfb" 2>/dev/null || return 1; sleep 0.05; done
  mkdir -p "$work/config/openbox"
  for _try in 1 2 3; do
    kill -0 "$xvfb" 2>/dev/null || return 1
    HOME="$work" XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 1200); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.05
    done
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
    wm=""
  done
  return 1
}
managed=0
for _display in 1 2 3; do
  start_display && { managed=1; break; }
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  wm="" xvfb=""
done
[ "$managed" = 1 ] || {
  echo "on_display: no display with its window manager after three starts" >&2
  cat "$work/xvfb.log" "$work/openbox.log" >&2 2>/dev/null
  exit 2
}

export QT_QPA_PLATFORM=xcb LV_TEST_PLATFORM=xcb
"$@"
