#!/bin/sh
# Runs a widget test binary on an X server of its own (Xvfb, Qt's xcb platform), for what
# shows only on a real display: the window system then paints only the dirty parts of a
# window, where Qt's offscreen platform paints everything.
#
#   on_display.sh <test binary> <gtest filter>
#
# Without xvfb-run the run is skipped (exit 77) with a message, except for continuous
# integration (CI set): there a missing X server is a failure. scripts/setup.sh installs it.
binary=$1 filter=$2
if ! command -v xvfb-run >/dev/null 2>&1; then
  case "${CI:-}" in
    ""|0|false|FALSE|False) echo "skipped: xvfb-run is not installed (scripts/setup.sh installs xvfb)"; exit 77 ;;
    *) echo "xvfb-run is not installed: the display tests cannot run (scripts/setup.sh installs xvfb)" >&2; exit 1 ;;
  esac
fi
LV_TEST_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" "$binary" --gtest_filter="$filter"
