#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, under AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-fuzz/, and runs each for SECONDS (60 when not given) over its seed corpus (fuzz/corpus/<target>, when there
# is one), at most three at a time and at low priority. New inputs go to build-fuzz/corpus/<target>, logs to
# build-fuzz/logs, crashes to build-fuzz/artifacts.
#   scripts/fuzz.sh [SECONDS [TARGET...]]   TARGET: the name of a target fuzz_<name> of fuzz/CMakeLists.txt
#                                           (every one of them when none is given)
# SECONDS 0 only replays the seed corpora. Does nothing, successfully, when clang or its libFuzzer runtime is
# missing; fails when a target finds a crash, a leak, a hang or a broken invariant, or when a named target is not
# built.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
case $seconds in
  '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS [TARGET...]]" >&2; exit 2 ;;
esac
targets=("${@:2}")

cxx=$(command -v clang++ || command -v clang++-14 || true)
cc=$(command -v clang || command -v clang-14 || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "fuzz: skipped, clang is not installed"
  exit 0
fi
if [ ! -e "$("$cxx" -print-runtime-dir)/libclang_rt.fuzzer-x86_64.a" ] &&
   [ ! -e "$("$cxx" -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then
  echo "fuzz: skipped, clang's libFuzzer runtime is not installed (libclang-rt-dev)"
  exit 0
fi

build="$top/build-fuzz"
CC="$cc" CXX="$cxx" cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSENDRIC_SANITIZE=ON \
  -DSENDRIC_FUZZ=ON -DSENDRIC_BENCHMARKS=OFF > /dev/null
cmake --build "$build" -j "$(nproc)" --target sendric_fuzzers
mkdir -p "$build/logs" "$build/artifacts"
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/fuzz/fuzz_*; do
    [ -x "$program" ] && targets+=("${program##*/fuzz_}")
  done
fi
for name in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$name" ]; then
    echo "fuzz: no target fuzz_$name was built"
    exit 1
  fi
done

run_one() {
  local name=$1 seconds=$2 top=$3 build=$4
  mkdir -p "$build/corpus/$name"
  local limit=(-max_total_time="$seconds")
  if [ "$seconds" = 0 ]; then limit=(-runs=0); fi
  local corpora=("$build/corpus/$name")
  if [ -d "$top/fuzz/corpus/$name" ]; then corpora+=("$top/fuzz/corpus/$name"); fi
  # Memory that Qt and the libraries below it keep until the process ends is no leak of ours (the tests' list).
  if LSAN_OPTIONS="suppressions=$top/scripts/lsan-qt.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
      nice "$build/fuzz/fuzz_$name" "${limit[@]}" -timeout=25 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$name-" "${corpora[@]}" > "$build/logs/$name.log" 2>&1; then
    echo "fuzz $name: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$') runs," \
      "$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$build/logs/$name.log" | tail -1)"
    return 0
  fi
  echo "fuzz $name: FAILED, see $build/logs/$name.log"
  grep -E '^==[0-9]+==|SUMMARY|Test unit written|broken invariant' "$build/logs/$name.log" | head -5 || true
  return 1
}
export -f run_one

printf '%s\n' "${targets[@]}" | xargs -P 3 -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$top" "$build"
