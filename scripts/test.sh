#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   scripts/test.sh              optimised build with debug information (RelWithDebInfo: -O2 -g, NDEBUG set, so
#                                assert() is compiled out; the tests' own checks all run), in build/
#   scripts/test.sh --sanitize   the same build type under AddressSanitizer and UndefinedBehaviorSanitizer, in
#                                build-asan/; with SENDRIC_FUZZ_SECONDS set, then also every fuzz target for that
#                                many seconds (scripts/fuzz.sh; needs clang, skipped without it)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/install-deps.sh"
build="$top/build"
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  build="$top/build-asan"
  extra=(-DSENDRIC_SANITIZE=ON)
  # What Qt keeps to the end of a process is not ours to free (Qt's own frames only).
  export LSAN_OPTIONS="suppressions=$top/scripts/lsan-qt.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
if [ "${1:-}" = "--sanitize" ] && [ -n "${SENDRIC_FUZZ_SECONDS:-}" ]; then
  bash "$top/scripts/fuzz.sh" "$SENDRIC_FUZZ_SECONDS"
fi
