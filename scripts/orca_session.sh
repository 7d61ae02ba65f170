# The private session of the scripts that run Orca over the program (scripts/orca_reads.sh,
# scripts/orca_timing.sh), sourced by them with their arguments: it reads --bin DIR (the
# build's bin folder, $bin) and --keep DIR ($keep); outside the session it starts the script
# again inside one (scripts/on_bus.sh: a private display and accessibility bus); inside it
# makes a HOME naming its user, a copy of the sample ($work/Demo.lvp) and Orca's own
# preferences folder (so that it starts without its setup), and gives the helpers below. The
# script sets its own cleanup (stop what it started, keep what --keep asks, remove $work).
set -u
bin=build/bin keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
bin=$(cd "$bin" 2>/dev/null && pwd) || { echo "no folder $bin: build first" >&2; exit 2; }
[ -x "$bin/lv" ] || { echo "no program at $bin/lv: build first" >&2; exit 2; }
command -v orca >/dev/null || { echo "orca is needed (apt-get install -y orca)" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "xdotool is needed" >&2; exit 2; }

if [ -z "${LV_ORCA_INSIDE:-}" ]; then
  LV_ORCA_INSIDE=1 exec "$(dirname "$0")/on_bus.sh" "$0" --bin "$bin" ${keep:+--keep "$keep"}
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/$(basename "$0" .sh).XXXXXX")
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME/.config/Corvanta/Lumivane" "$XDG_RUNTIME_DIR" "$work/orca" && chmod 700 "$XDG_RUNTIME_DIR"
printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' \
  '<Preferences version="1"><Key name="User"><Item name="Name">Ann Lee</Item></Key></Preferences>' \
  >"$HOME/.config/Corvanta/Lumivane/settings.xml"
cp "$bin/1033/samples/Demo.lvp" "$work/Demo.lvp" || exit 2
log="$work/orca.debug"
orca=""

stop() {  # ends a process the script started, by its id
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null
  for _ in $(seq 20); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$1" 2>/dev/null
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# Starts Orca ($orca its id) with its debug file $log, and waits until it listens. Orca logs
# each utterance before it hands it to a voice; its voice stays off, since the speech server
# waits for ever on a machine without a sound device and Orca with it.
start_orca() {
  orca --disable speech --user-prefs "$work/orca" --debug-file "$log" >"$work/orca.out" 2>&1 &
  orca=$!
  wait_for 60 grep -aqE "Starting (ATSPI )?registry" "$log" || {
    echo "orca did not start" >&2
    cat "$work/orca.out" >&2
    exit 2
  }
  sleep 2
}

# Waits for the window of that title to show and gives it the keys.
activate_window() {
  wait_for 90 xdotool search --name "$1" || { echo "the window \"$1\" did not show" >&2; exit 2; }
  local win
  win=$(xdotool search --name "$1" | head -1)
  timeout 10 xdotool windowactivate --sync "$win" 2>/dev/null || timeout 10 xdotool windowfocus --sync "$win"
}
