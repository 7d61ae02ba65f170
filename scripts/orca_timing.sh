#!/usr/bin/env bash
# How soon Orca speaks after a key in a grid, the program's task grid beside a bare
# QTableView of the same rows and columns (bench/TableViewFloorWindow.cpp, the floor): on a
# private display and accessibility bus (scripts/on_bus.sh) Orca starts with its debug file
# and dbus-monitor records the accessibility bus. The program opens a copy of the sample and
# the keys open Tasks from the project tree; then in each table the arrows move up and down
# its rows (Orca reads the whole row) and along a row (Orca reads the cell with its header),
# two seconds apart. For each key it prints, in ms after the key (xdotool's):
#   event   the focus event leaves the program
#   speech  Orca speaks (its debug file's time of the first utterance)
#   calls   the calls on the bus between the event and the speech (Orca asks one at a time)
#   trips   their round trips over the bus, summed (the program's answers and the bus)
#   orca    the rest: Orca's own work between the event and its speech
# then each table's medians. A benchmark row, not a test: it fails only when a table is not
# heard. Needs orca, xdotool and dbus-monitor.
#
#   scripts/orca_timing.sh [--bin DIR] [--keep DIR]
#     --bin DIR   the build's bin folder (default: build/bin), with table_view_floor_window
#     --keep DIR  also keep Orca's debug file, the bus record and the keys' times in DIR
. "$(dirname "$0")/orca_session.sh" "$@"
[ -x "$bin/table_view_floor_window" ] || { echo "no program at $bin/table_view_floor_window: build first" >&2; exit 2; }
command -v dbus-monitor >/dev/null || { echo "dbus-monitor is needed" >&2; exit 2; }

bus="$work/bus.log" keys="$work/keys.log"
monitor="" shown=""
cleanup() {
  stop "$shown"
  stop "$orca"
  stop "$monitor"
  [ -n "$keep" ] && mkdir -p "$keep" && cp "$log" "$bus" "$keys" "$work"/*.out "$keep"/ 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# One key: its time (seconds since the epoch) goes to the keys' file with the table's name
# ("-" for a key that only gets there), then time for Orca to speak.
table="-"
key() {
  echo "$table $1 $(date +%s.%N)" >>"$keys"
  timeout 10 xdotool key --clearmodifiers "$1"
  sleep "${2:-2}"
}
# Orca writes its debug file in blocks and the last one is lost as it is ended: one more key,
# not timed, has it write out what it spoke after the last timed one.
last_key() {
  table="-"
  key Down
}
# Times keys in a table: starts the program (the arguments after the first five), waits for
# its window (of title $2) and $3 seconds for it to settle, presses the keys $4 that go to
# the table, then the timed keys $5 as the table named $1, one more key for Orca's file,
# and ends the program.
time_table() {
  local name=$1 title=$2 settle=$3 to=$4 timed=$5
  shift 5
  "$@" >"$work/shown.out" 2>&1 &
  shown=$!
  activate_window "$title"
  sleep "$settle"
  table="-"
  for k in $to; do key "$k"; done
  table=$name
  for k in $timed; do key "$k"; done
  last_key
  stop "$shown"
  shown=""
  sleep 2
}

start_orca
address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | tr -d ' ')
dbus-monitor --address "$address" >"$bus" 2>&1 &
monitor=$!
sleep 2

# The program: Tasks from the project tree (its fourth node), where the grid's current cell
# is the input row's. The floor: its first task's Priority is current.
time_table program "Demo.lvp - Lumivane" 12 "shift+F6 Home Down Down Down Down Return" \
  "Up Up Up Down Down Right Right Left Left" "$bin/lv" -nosplash "$work/Demo.lvp"
time_table QTableView "Table floor" 3 "" "Down Down Up Up Down Right Right Left Left" "$bin/table_view_floor_window"
# Orca writes the rest of its debug file as it ends.
stop "$orca"
orca=""
stop "$monitor"
monitor=""

/usr/bin/python3 - "$keys" "$log" "$bus" <<'PY'
import datetime
import re
import statistics
import sys

keys_file, log_file, bus_file = sys.argv[1:4]
keys = [(table, key, float(at)) for table, key, at in (line.split() for line in open(keys_file))]
day = datetime.datetime.fromtimestamp(keys[0][2], datetime.timezone.utc).date()

# Orca's utterances, by its debug file's times (the local clock's; the session's is UTC).
speech = []
midnight = datetime.datetime.combine(day, datetime.time(), datetime.timezone.utc).timestamp()
for line in open(log_file, errors="replace"):
    m = re.match(r"(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT", line)
    if m:
        speech.append(midnight + int(m[1]) * 3600 + int(m[2]) * 60 + float(m[3]))

# The bus: each call with its round trip, each focus event.
head = re.compile(r"(method call|method return|signal|error) time=(\d+\.\d+) sender=(\S+) -> "
                  r"destination=(\(null destination\)|\S+) serial=(\d+)(?: reply_serial=(\d+))?"
                  r"(?: path=[^;]*; interface=([^;]*); member=(\S+))?")
calls, focus, waiting = [], [], {}
for line in open(bus_file, errors="replace"):
    m = head.match(line)
    if not m:
        continue
    kind, at, sender, dest, serial, reply_to, interface, member = m.groups()
    at = float(at)
    if kind == "method call":
        call = {"at": at, "interface": interface or "", "member": member}
        waiting[(sender, serial)] = call
        calls.append(call)
    elif kind in ("method return", "error") and (dest, reply_to) in waiting:
        call = waiting.pop((dest, reply_to))
        call["trip"] = at - call["at"]
    elif kind == "signal" and member == "Focus":
        focus.append(at)

rows = {}
print(f"{'table':10} {'key':6} {'event':>7} {'speech':>7} {'calls':>6} {'trips':>7} {'orca':>7}")
for i, (table, key, at) in enumerate(keys):
    if table == "-":
        continue
    until = keys[i + 1][2] if i + 1 < len(keys) else at + 5
    spoken = [s for s in speech if at < s < until]
    told = [f for f in focus if at <= f < until]
    if not spoken or not told:
        print(f"{table:10} {key:6} not heard")
        continue
    said = spoken[0]
    # The registry's own calls that hand a key to Orca overlap Orca's questions.
    asked = [c for c in calls if told[0] <= c["at"] < said and "trip" in c and "DeviceEvent" not in c["interface"]]
    trips = sum(c["trip"] for c in asked) * 1000
    event, heard = (told[0] - at) * 1000, (said - at) * 1000
    print(f"{table:10} {key:6} {event:7.1f} {heard:7.1f} {len(asked):6d} {trips:7.1f} {heard - event - trips:7.1f}")
    rows.setdefault((table, "row" if key in ("Up", "Down") else "cell"), []).append(
        (heard, len(asked), trips))

print()
print(f"{'medians':17} {'speech':>7} {'calls':>6} {'trips':>7}")
for (table, move), seen in sorted(rows.items()):
    print(f"{table:10} {move:6} {statistics.median(s[0] for s in seen):7.1f} "
          f"{statistics.median(s[1] for s in seen):6.0f} {statistics.median(s[2] for s in seen):7.1f}")
sys.exit(0 if len(rows) == 4 else 1)
PY
