#!/usr/bin/env bash
# Builds and runs every test: the release build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a
# short bounded time from its fixed seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
jobs=$(nproc)
cmake --build build -j "$jobs"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# ctest's own counts, kept so the run can end with one summary line.
run_ctest() {
  local log="$logs/$1"; shift
  ctest "$@" --output-on-failure 2>&1 | tee "$log"
}

echo "== Layers"
scripts/check-layers.sh

echo "== Tests (release build)"
run_ctest release --test-dir build -j "$jobs" --timeout 300 --no-tests=error

# The checking builds keep line tables only (-g1): a report still names file
# and line, and on two cores the full debug information costs minutes.
echo "== Tests (AddressSanitizer and UndefinedBehaviorSanitizer)"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMSP_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DMSP_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_ctest sanitize --test-dir build-sanitize -j "$jobs" --timeout 600 --no-tests=error

echo "== Threaded tests (ThreadSanitizer)"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DMSP_SANITIZE_THREAD=ON \
      -DMSP_BUILD_BENCH=OFF -DMSP_BUILD_GUI=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target thread_tests
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
run_ctest tsan --test-dir build-tsan -j "$jobs" --timeout 600 -L threads --no-tests=ignore

echo "== Fuzz targets"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
      -DCMAKE_CXX_COMPILER=clang++ -DMSP_BUILD_FUZZ=ON -DMSP_BUILD_TESTS=OFF \
      -DMSP_BUILD_BENCH=OFF -DMSP_BUILD_GUI=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
fuzz_seconds=${FUZZ_SECONDS:-30}
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds="fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] && cp "$seeds"/* "$corpus"/ 2>/dev/null || true
  echo "-- $name for ${fuzz_seconds}s"
  # A hang or a memory blow-up fails the run instead of slowing it down.
  "$target" -seed=1 -max_total_time="$fuzz_seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    "$corpus" 2>&1 | tail -n 3
  rm -rf "$corpus"
done
total=0
for log in "$logs"/*; do
  count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  total=$((total + ${count:-0}))
done
echo "Tests: $total passed, 0 failed"
