#!/usr/bin/env bash
# Runs a test command as a screen reader's user runs the program: on a private session bus,
# on which the desktop's accessibility bus and its registry start when first asked for
# (at-spi2-core), with Qt's accessibility bridge on, on a private virtual X display
# (scripts/on_display.sh). The tests read the program over that bus with pyatspi. The bus
# and everything started on it end with the command; its exit code is this script's.
#
#   scripts/on_bus.sh COMMAND [ARGUMENTS...]
set -u
command -v dbus-run-session >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ] || {
  echo "on_bus: dbus-run-session and at-spi2-core are needed (scripts/setup.sh installs them)" >&2
  exit 2
}
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || {
  echo "on_bus: python3-pyatspi is needed (scripts/setup.sh installs it)" >&2
  exit 2
}
if [ -z "${LV_ON_BUS:-}" ]; then
  # A runtime folder of the session's own: the accessibility bus puts its socket there, so
  # that sessions run side by side never take each other's bus.
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/on_bus.XXXXXX") && chmod 700 "$runtime" || exit 2
  XDG_RUNTIME_DIR="$runtime" LV_ON_BUS=1 dbus-run-session -- "$0" "$@"
  code=$?
  rm -rf "$runtime"
  exit $code
fi
# Inside the session: the accessibility bus starts as a desktop session starts it (programs
# only watch for it), and the command runs with the bridge on.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null || {
  echo "on_bus: the accessibility bus did not start" >&2
  exit 2
}
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec "$(dirname "$0")/on_display.sh" "$@"
