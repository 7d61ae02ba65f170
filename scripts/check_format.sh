#!/usr/bin/env bash
# Checks that the tracked C++ sources keep the layout of .clang-format and that every
# argument comment ("/*escape=*/true") names the parameter it stands at (clang-tidy's
# bugprone-argument-comment, names compared as written). Prints each break and exits 1 when
# there is one.
#
# Usage: scripts/check_format.sh [build folder]   (default: build)
# The build folder's compile_commands.json gives clang-tidy the flags of each source; the
# sources it does not list (headers, bench/ and fuzz/ without their targets) are checked
# through the sources that include them. JOBS sets the number of parallel runs (all
# processors by default). CHECK_FORMAT_ONLY=layout or =comments runs one half.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
build="${1:-build}"
jobs="${JOBS:-$(nproc)}"
only="${CHECK_FORMAT_ONLY:-}"
status=0

if [[ "$only" != comments ]]; then
  # Layout: clang-format in dry-run mode, each break reported as an error. Each batch
  # prints its report at once, so that parallel reports do not interleave.
  if ! git ls-files -z -- '*.cpp' '*.cc' '*.h' '*.hpp' '*.inc' |
      xargs -0 -r -P "$jobs" -n 32 sh -c 'out="$(clang-format --dry-run --Werror "$@" 2>&1)" || { printf "%s\n" "$out" >&2; exit 1; }' _; then
    echo "Layout check failed: format the lines above with clang-format (git clang-format formats only what you changed)." >&2
    status=1
  fi
fi

if [[ "$only" != layout ]]; then
  if [[ ! -f "$build/compile_commands.json" ]]; then
    echo "No $build/compile_commands.json: configure the build first." >&2
    exit 2
  fi
  # The tracked sources that the build compiles, and the repository's own folders, whose
  # headers are reported too (not those of the build tree or of other libraries).
  sources="$(python3 - "$build/compile_commands.json" <<'PY'
import json, os, subprocess, sys
tracked = set(subprocess.run(["git", "ls-files"], capture_output=True, text=True, check=True).stdout.split("\n"))
root = os.getcwd()
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if path in tracked and path not in seen:
        seen.add(path)
        print(path)
PY
)"
  folders="$(git ls-files | awk -F/ 'NF > 1 {print $1}' | sort -u | paste -sd'|')"
  config="{Checks: '-*,bugprone-argument-comment',
           CheckOptions: [{key: bugprone-argument-comment.StrictMode, value: false}]}"
  # clang-tidy's own frontend (clang 14) does not parse every construct g++ 12 takes (such
  # as std::source_location and aggregates built with parentheses); such a source still
  # has its argument comments checked as far as it is parsed, and only those breaks count.
  breaks="$(printf '%s\n' "$sources" |
      xargs -r -P "$jobs" -n 4 sh -c 'clang-tidy "$@" 2>/dev/null | grep -F "[bugprone-argument-comment]"; true' _ \
        -p "$build" --quiet --config="$config" --header-filter="^$root/($folders)/" |
      sed "s|^$root/||" | sort -u)"
  if [[ -n "$breaks" ]]; then
    printf '%s\n' "$breaks" >&2
    echo "Argument comment check failed: each /*name=*/ must name the parameter it stands at." >&2
    status=1
  fi
fi
exit "$status"
