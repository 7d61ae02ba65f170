#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (LV_SANITIZE) in a
# build folder of its own and runs every test entry under them: a use of freed or unowned
# memory, a leak of our own code or any undefined behaviour fails its test.
#
#   scripts/sanitize.sh [-B <folder>] [-j <jobs>] [<cmake options>...]
#
# -B  the build folder (build-asan); -j  compiles and tests at once (all cores); further
# options go to the configuration (e.g. -DLV_BUILD_BENCH=OFF, or the compiler launchers).
# The build compiles with -O1 -g1: half the compile time of -O2 -g, with the line numbers the
# reports need.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build-asan
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case $1 in
    -B) dir=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    *) break ;;
  esac
done

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_SANITIZE=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "$@"
# Every report ends its process with an error (the build's own tools, that make the templates
# and the sample, run instrumented too); leaks of the libraries we do not own are
# suppressed, each with its reason, in fuzz/lsan.supp.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0}"
cmake --build "$dir" --parallel "$jobs"
# The instrumented tests run several times slower than the release build's.
ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 3600
