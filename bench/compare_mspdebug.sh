#!/usr/bin/env bash
# Simulated instructions per second of the processor model next to the
# simulator of Debian's mspdebug package, on the same countdown loop:
#   mov #1000,r14 / clr r15 / l: dec r15 / jnz l / dec r14 / jnz l / jmp $
# Usage: bench/compare_mspdebug.sh [path of bench_processor] [steps]
# With bench_runcontrol beside it, a Go run with one breakpoint is compared too.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bench="${1:-$here/../build/bench/bench_processor}"
steps="${2:-100000000}"
runs="${RUNS:-5}"
# Both run on one processor, so that a busy machine moves neither between cores.
pin=()
command -v taskset >/dev/null && pin=(taskset -c "${CPU:-0}")
command -v mspdebug >/dev/null || { echo "mspdebug is not installed (apt-get install mspdebug)" >&2; exit 1; }
[ -x "$bench" ] || { echo "no benchmark program at $bench" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '@F000\r\n3E 40 E8 03 0F 43 1F 83 FE 23 1E 83 FC 23 FF 3F\r\n@FFFE\r\n00 F0 \r\nq\r\n' >"$work/loop.txt"

seconds() { date +%s.%N; }
run_mspdebug() {
  local start end
  start=$(seconds)
  (cd "$work" && "${pin[@]}" mspdebug -n -q sim "prog loop.txt" "step $1" >/dev/null 2>&1)
  end=$(seconds)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }' 
}

# The best of several runs each, less the time of a run of one step
# (start-up and loading), so that only stepping is counted.
best() { sort -g | head -n 1; }
startup=$(for _ in $(seq "$runs"); do run_mspdebug 1; done | best)
total=$(for _ in $(seq "$runs"); do run_mspdebug "$steps"; done | best)
mspdebug_rate=$(awk -v n="$steps" -v t="$total" -v s="$startup" 'BEGIN { printf "%.0f\n", n / (t - s) }')

ours_rate=$("${pin[@]}" "$bench" --benchmark_filter='BM_StepBatchUnderLock$' --benchmark_repetitions="$runs" \
              --benchmark_format=csv 2>/dev/null |
            awk -F, '/^"BM_StepBatchUnderLock"/ { print $(NF-3) }' | sort -g | tail -n 1)
# Column layout of the csv: name,iterations,real_time,cpu_time,time_unit,
# bytes_per_second,items_per_second,label,error_occurred,error_message
[ -n "$ours_rate" ] || { echo "could not read the benchmark's rate" >&2; exit 1; }

awk -v m="$mspdebug_rate" -v o="$ours_rate" 'BEGIN {
  printf "mspdebug sim:    %6.1f M instructions/s\n", m / 1e6
  printf "processor model: %6.1f M instructions/s\n", o / 1e6
  printf "ratio:           %6.2f\n", o / m
}'

# The same against a Go run on the run thread with one breakpoint set.
runcontrol="${RUNCONTROL_BENCH:-$(dirname "$bench")/bench_runcontrol}"
if [ -x "$runcontrol" ]; then
  go_rate=$("${pin[@]}" "$runcontrol" --benchmark_filter='BM_GoWithBreakpoints/1/' \
              --benchmark_repetitions="$runs" --benchmark_format=json 2>/dev/null |
            sed -n 's/.*"instructions\/s": \([0-9.e+]*\).*/\1/p' | sort -g | tail -n 1)
  [ -n "$go_rate" ] && awk -v m="$mspdebug_rate" -v g="$go_rate" 'BEGIN {
    printf "Go, 1 breakpoint: %5.1f M instructions/s\n", g / 1e6
    printf "ratio:           %6.2f\n", g / m
  }'
fi
