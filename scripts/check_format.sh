#!/usr/bin/env bash
# Checks that the tracked C++ sources keep the layout of .clang-format and that every
# argument comment ("/*escape=*/true") names the parameter it stands at (clang-tidy's
# bugprone-argument-comment, names compared as written). Prints each break and exits 1 when
# there is one.
#
# Usage: scripts/check_format.sh [--all] [build folder]   (default: build)
#
# The layout half runs clang-format over every tracked C++ source (*.cpp *.cc *.h *.hpp
# *.inc, nothing else: never Markdown, CMake or scripts); it takes seconds.
#
# The argument-comment half parses sources with clang-tidy, seconds each, so by default it
# looks only at the sources a change touches, together with every source that includes
# (directly or through other headers) a header the change touches:
#   - With a remote main branch (origin/main, else origin/master or origin/HEAD): the sources
#     that differ, in the working tree, from the merge base of HEAD with it. When HEAD is that
#     branch itself (a clone of main), the base is HEAD's first parent: the sources the last
#     commit (for a merge, the whole merged branch) and the working tree changed.
#   - Without a remote: the sources whose content is not in the cache of checked sources,
#     <build>/argument-comments.cache (lines "<git blob id> <path>"). Without a cache, as on
#     a fresh clone, the cache starts from the tree of HEAD's first parent, which the run of
#     that commit checked: again what the last commit and the working tree changed.
#   Both modes skip a source whose content the cache already holds. After a run, the cache
#   holds every source and header that the run checked or found unchanged, less those it
#   found breaks in. A clone without HEAD's parent (a shallow clone of depth 1) has nothing
#   to compare with and checks everything.
# --all checks every source the build compiles, whatever the cache says: run it before
# resolving a change that renames parameters of functions many sources call.
#
# The build folder's compile_commands.json gives clang-tidy the flags of each source (a test
# source compiled in a unit of several gets the unit's); the sources it does not list (headers, bench/ and fuzz/ without their targets) are checked
# through the sources that include them. JOBS sets the number of parallel runs (all
# processors by default). CHECK_FORMAT_ONLY=layout or =comments runs one half.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
all=0
if [[ "${1:-}" == --all ]]; then
  all=1
  shift
fi
build="${1:-build}"
jobs="${JOBS:-$(nproc)}"
only="${CHECK_FORMAT_ONLY:-}"
status=0

# The tracked C++ sources, selected by their names' endings alone: no other file can be
# passed to clang-format.
cxx_sources() {
  git ls-files -z -- '*.cpp' '*.cc' '*.h' '*.hpp' '*.inc' | grep -zE '\.(cpp|cc|h|hpp|inc)$' || true
}

if [[ "$only" != comments ]]; then
  # Layout: clang-format in dry-run mode, each break reported as an error. Each batch
  # prints its report at once, so that parallel reports do not interleave.
  if ! cxx_sources |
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
  cache="$build/argument-comments.cache"
  base=""
  for remote in origin/main origin/master origin/HEAD; do
    if git rev-parse --verify -q "$remote^{commit}" >/dev/null; then
      base="$(git merge-base HEAD "$remote" || true)"
      break
    fi
  done
  parent="$(git rev-parse --verify -q 'HEAD^1^{commit}' || true)"
  if [[ -n "$base" && "$base" == "$(git rev-parse HEAD)" ]]; then
    base="$parent"
  fi
  # The sources to check, one a line: the tracked sources the build compiles, chosen as the
  # opening comment says. State files: the selection writes the current content ids to
  # $state.now, the sources to check to $state.check.
  state="$(mktemp -d)"
  trap 'rm -rf "$state"' EXIT
  python3 - "$build/compile_commands.json" "$cache" "$all" "$base" "$parent" "$state" <<'PY'
import json, os, re, subprocess, sys

commands, cache_path, check_all, base, parent, state = sys.argv[1:7]
root = os.getcwd()
suffixes = (".cpp", ".cc", ".h", ".hpp", ".inc")
def git(*args, input=None):
    return subprocess.run(["git", *args], input=input, capture_output=True, text=True, check=True).stdout

tracked = [p for p in git("ls-files").split("\n") if p.endswith(suffixes)]
tracked_set = set(tracked)
compiled = []
seen = set()
entries = json.load(open(commands))
# A test binary compiles its sources in generated units of several files (lv_test_units in
# cmake/Lumivane.cmake): each source of a unit is checked on its own, with the unit's flags.
unit_mark = "// Test sources compiled as one unit"
unit_include = re.compile(r'^#include "([^"]+)"$', re.M)
expanded = []
for entry in entries:
    unit = os.path.join(entry["directory"], entry["file"])
    text = ""
    if os.path.relpath(unit, root) not in tracked_set and os.path.isfile(unit):
        text = open(unit, encoding="utf-8", errors="replace").read()
    if not text.startswith(unit_mark):
        expanded.append(entry)
        continue
    for member in unit_include.findall(text):
        source = os.path.join(root, member)
        copy = dict(entry, file=source)
        if "command" in copy:
            copy["command"] = copy["command"].replace(entry["file"], source)
        if "arguments" in copy:
            copy["arguments"] = [source if argument == entry["file"] else argument for argument in copy["arguments"]]
        expanded.append(copy)
entries = expanded
for entry in entries:
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if path in tracked_set and path not in seen:
        seen.add(path)
        compiled.append(path)
# clang-tidy gets the compile lines without the build's precompiled headers, which its own
# frontend cannot read (gcc wrote them); the sources include what they use.
pch = re.compile(r"(^|\s)(-include\s+\S*cmake_pch\.hxx|-Winvalid-pch|-fpch-preprocess)(?=\s|$)")
for entry in entries:
    if "command" in entry:
        entry["command"] = pch.sub(" ", entry["command"])
    if "arguments" in entry:
        kept = []
        for argument in entry["arguments"]:
            if kept and kept[-1] == "-include" and argument.endswith("cmake_pch.hxx"):
                kept.pop()
            elif argument not in ("-Winvalid-pch", "-fpch-preprocess"):
                kept.append(argument)
        entry["arguments"] = kept
with open(os.path.join(state, "compile_commands.json"), "w") as out:
    json.dump(entries, out)

present = [p for p in tracked if os.path.isfile(p)]
ids = git("hash-object", "--stdin-paths", input="\n".join(present) + "\n").split() if present else []
now = dict(zip(present, ids))
with open(os.path.join(state, "now"), "w") as out:
    for path, blob in now.items():
        out.write(f"{blob} {path}\n")

def read_pairs(text):
    pairs = set()
    for line in text.splitlines():
        blob, _, path = line.partition(" ")
        if path:
            pairs.add((blob, path))
    return pairs

if check_all == "1":
    selected = compiled
    reason = "every source (--all)"
else:
    known = set()
    if os.path.isfile(cache_path):
        known = read_pairs(open(cache_path, encoding="utf-8", errors="replace").read())
    if base:
        changed = set(p for p in git("diff", "--name-only", "--no-renames", base, "--").split("\n") if p)
        changed = {p for p in changed if p in now and (now[p], p) not in known}
        reason = f"the sources changed since {base[:12]}"
    else:
        if not known and parent:
            for line in git("ls-tree", "-r", "--full-tree", parent).splitlines():
                meta, _, path = line.partition("\t")
                fields = meta.split()
                if len(fields) == 3 and fields[1] == "blob" and path.endswith(suffixes):
                    known.add((fields[2], path))
            reason = "the sources changed since HEAD's parent (no cache yet)"
        elif not known:
            reason = "every source (no remote, no cache and no parent commit)"
        else:
            reason = "the sources not in the cache"
        changed = {p for p in now if (now[p], p) not in known}
    # The includers of each header, through the include lines (written from the root or
    # beside the including file), followed up to the sources.
    include = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
    includers = {}
    for path in present:
        try:
            text = open(path, encoding="utf-8", errors="replace").read()
        except OSError:
            continue
        folder = os.path.dirname(path)
        for name in include.findall(text):
            for candidate in (name, os.path.normpath(os.path.join(folder, name))):
                if candidate in now:
                    includers.setdefault(candidate, set()).add(path)
                    break
    touched = set(changed)
    todo = [p for p in changed if not p.endswith((".cpp", ".cc"))]
    while todo:
        for includer in includers.get(todo.pop(), ()):
            if includer not in touched:
                touched.add(includer)
                if not includer.endswith((".cpp", ".cc")):
                    todo.append(includer)
    selected = [p for p in compiled if p in touched]
with open(os.path.join(state, "check"), "w") as out:
    out.write("".join(p + "\n" for p in selected))
print(f"Argument comments: {len(selected)} of {len(compiled)} sources, {reason}.", file=sys.stderr)
PY
  folders="$(git ls-files | awk -F/ 'NF > 1 {print $1}' | sort -u | paste -sd'|')"
  config="{Checks: '-*,bugprone-argument-comment',
           CheckOptions: [{key: bugprone-argument-comment.StrictMode, value: false}]}"
  # clang-tidy's own frontend (clang 14) does not parse every construct g++ 12 takes (such
  # as std::source_location and aggregates built with parentheses); such a source still
  # has its argument comments checked as far as it is parsed, and only those breaks count.
  # One source a run, so that a few sources spread over the processors. A clang-tidy that
  # stops on a signal checked nothing: its source counts as a break.
  run='out="$(clang-tidy "$@" 2>/dev/null)"; rc=$?
       printf "%s\n" "$out" | grep -F "[bugprone-argument-comment]"
       if [ "$rc" -gt 128 ]; then
         for f in "$@"; do case $f in -*) ;; *) echo "$f:1:1: error: clang-tidy stopped on signal $((rc - 128)) [clang-tidy]" ;; esac; done
       fi
       true'
  breaks="$(xargs -r -P "$jobs" -n 1 sh -c "$run" _ \
        -p="$state" --quiet --config="$config" --header-filter="^$root/($folders)/" < "$state/check" |
      sed "s|^$root/||" | sort -u)"
  # The cache: what was checked or found unchanged, less what breaks (the files named in the
  # breaks, and on a break every source checked this time, so that the next run looks again).
  : > "$state/broken"
  if [[ -n "$breaks" ]]; then
    printf '%s\n' "$breaks" | sed 's/:.*//' > "$state/broken"
    cat "$state/check" >> "$state/broken"
  fi
  { [[ -f "$cache" ]] && cat "$cache"; cat "$state/now"; } |
    awk 'FILENAME == ARGV[1] { broken[$0] = 1; next } !(substr($0, index($0, " ") + 1) in broken)' "$state/broken" - |
    sort -u > "$state/cache"
  mv "$state/cache" "$cache"
  if [[ -n "$breaks" ]]; then
    printf '%s\n' "$breaks" >&2
    echo "Argument comment check failed: each /*name=*/ must name the parameter it stands at." >&2
    status=1
  fi
fi
exit "$status"
