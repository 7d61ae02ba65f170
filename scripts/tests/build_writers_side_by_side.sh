#!/bin/bash
# The build's template writer run again and again while other programs of the system start
# beside it, as a parallel build and other builds' tests start them: each start sweeps the
# private temporary folder that they all share. Every run must write every template.
#
#   scripts/tests/build_writers_side_by_side.sh <build folder> [runs]
set -u
build=${1:?usage: $0 <build folder> [runs]}
runs=${2:-30}
bin="$build/bin"
sources="$(cd "$(dirname "$0")/../.." && pwd)/resources"
work=$(mktemp -d)
trap 'touch "$work/stop"; wait; rm -rf "$work"' EXIT
(
  while [ ! -e "$work/stop" ]; do
    for i in 1 2 3 4; do
      "$bin/lv_make_sample" "$work/Demo$i.lvp" "$sources/templates" "$sources/1033/Page Gallery" >/dev/null 2>&1 &
    done
    wait
  done
) &
failed=0
for run in $(seq "$runs"); do
  if ! "$bin/lv_make_templates" "$sources/templates" "$sources/1033/Page Gallery" "$work/Templates" \
      >"$work/run.log" 2>&1; then
    failed=$((failed + 1))
    grep lv_make_templates "$work/run.log"
  fi
done
echo "$failed of $runs runs failed"
[ "$failed" -eq 0 ]
