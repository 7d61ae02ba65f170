#!/usr/bin/env bash
# Runs fuzz targets of a clang fuzz build for a while each, a few at a time, and merges
# what they found into a minimal set beside their seeds.
#
#   fuzz/campaign.sh [-b build-fuzz] [-t seconds] [-j parallel] [-o out] [target...]
#
# Each target fuzzes into <out>/<target>/grown (starting from a copy of its seeds) with
# its dictionary, the leak suppressions of fuzz/lsan.supp and the sanitizer options that
# stop an input at its first report. It runs in fork mode with one worker, so that a
# failing input is kept and the campaign goes on: the log is <out>/<target>/log and the
# inputs that failed are <out>/<target>/crash-*, leak-*, timeout-* and oom-*. Afterwards the
# grown corpus is merged (-merge=1, also inside <out>/<target>/) into <out>/<target>/merged,
# the smallest set with the same coverage;
# copy from there into fuzz/corpus/<target>/ what is worth keeping. Without targets, all of
# them run.
set -uo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
seconds=600
parallel=6
out=fuzz-out
while getopts "b:t:j:o:" option; do
  case $option in
    b) build=$OPTARG ;;
    t) seconds=$OPTARG ;;
    j) parallel=$OPTARG ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0}"
export LV_LOCALE="${LV_LOCALE:-en-US}"
export QT_QPA_PLATFORM=offscreen

root=$PWD
case $out in /*) ;; *) out="$root/$out" ;; esac
run() {
  local target=$1 folder="$out/$1"
  local binary="$root/$build/bin/$target"
  [ -x "$binary" ] || { echo "$target: no binary at $binary" >&2; return 1; }
  mkdir -p "$folder/grown" "$folder/merged"
  cp -n "$root/fuzz/corpus/$target"/* "$folder/grown/" 2>/dev/null
  local dict=()
  [ -f "$root/fuzz/dict/$target.dict" ] && dict=(-dict="$root/fuzz/dict/$target.dict")
  # One worker in fork mode: a failing input is kept as an artifact and the run goes on.
  (cd "$folder" && "$binary" "${dict[@]}" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
     -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 grown > log 2>&1)
  # The merge runs inside the target's folder too: an input that fails during the merge is
  # kept there (crash-*, ...), never in the checkout.
  (cd "$folder" && "$binary" -merge=1 -rss_limit_mb=2048 -timeout=10 merged grown > merge.log 2>&1)
  echo "$target: $(grep -a 'cov: ' "$folder/log" | tail -1)"
}

mkdir -p "$out"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
  run "$target" &
done
wait
