#!/usr/bin/env bash
# Simulated instructions per second of Go runs of the processor model next to
# the simulator of Debian's mspdebug package stepping the same programs (its
# fastest mode, "step N"), side by side in one run. Both are pinned to one
# processor, so that a busy machine moves neither between cores, and timed by
# the processor time they use, which such a machine disturbs less than the
# time on the clock; the runs of both alternate, and each figure is the best
# of several rounds.
#
# The three programs are those of bench/RunControlBench.cpp (keep both in
# step): a countdown loop; a copy loop through @Rn+ and an indexed
# destination; a mixed program with CALL, PUSH and POP, byte operations, DADD
# and an absolute store. Each starts over at its end, where the Go runs stop
# at a program-counter breakpoint (one, or sixteen of which fifteen never
# hold, or one and fifteen register breakpoints that never hold). The last
# two columns give what the sixteen breakpoints cost against one.
#
# Usage: bench/compare_mspdebug.sh [path of bench_runcontrol] [steps]
# Environment: RUNS (default 5), CPU (default 0).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bench="${1:-$here/../build/bench/bench_runcontrol}"
steps="${2:-50000000}"
runs="${RUNS:-5}"
pin=()
command -v taskset >/dev/null && pin=(taskset -c "${CPU:-0}")
command -v mspdebug >/dev/null || { echo "mspdebug is not installed (apt-get install mspdebug)" >&2; exit 1; }
[ -x "$bench" ] || { echo "no benchmark program at $bench" >&2; exit 1; }

work="$(mktemp -d)"
[ -n "${KEEP:-}" ] && echo "work folder: $work" >&2 || trap 'rm -rf "$work"' EXIT
names=(countdown copy mixed)
printf '@F000\r\n3E 40 64 00 3F 43 1F 83 FE 23 1E 83 FB 23 F8 3F\r\n@FFFE\r\n00 F0 \r\nq\r\n' >"$work/countdown.txt"
printf '@F000\r\n36 40 50 C3 34 40 00 02 35 40 00 03 B5 44 00 00\r\n25 53 34 90 80 02 FA 23 16 83 F4 23 F1 3F \r\n@FFFE\r\n00 F0 \r\nq\r\n' >"$work/copy.txt"
printf '@F000\r\n31 40 00 0A 3B 40 E8 03 08 43 0A 43 37 40 E8 03\r\nB0 12 40 F0 08 12 58 53 39 41 1A A3 82 4A 00 02\r\n17 83 F6 23 1B 83 F2 23 EB 3F \r\n@F040\r\n59 42 00 02 79 E3 30 41 \r\n@FFFE\r\n00 F0 \r\nq\r\n' >"$work/mixed.txt"

# One run of the reference simulator, its processor time (user and system)
# in seconds; its output is kept to be checked.
run_mspdebug() {
  local times
  times=$( { TIMEFORMAT='%3U %3S'; time (cd "$work" && "${pin[@]}" mspdebug -n sim "prog $1.txt" "step $2" >"$work/$1.log" 2>&1); } 2>&1 )
  awk -v t="$times" 'BEGIN { split(t, part, " "); printf "%.6f\n", part[1] + part[2] }'
}
lower() { awk -v a="$1" -v b="${2:-}" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }'; }

# The best rate of each Go benchmark of one run of the benchmark program
# (breakpoints 0: one PC breakpoint, 1: sixteen PC breakpoints, 2: sixteen
# register breakpoints), as lines "program/breakpoints rate".
go_rates() {
  awk '
    /"name":/ { name = $2; gsub(/[",]/, "", name) }
    /"run_type": "iteration"/ { iteration = 1 }
    /"run_type": "aggregate"/ { iteration = 0 }
    /"instructions\/cpu-s":/ {
      if (!iteration) next
      rate = $2; gsub(/,/, "", rate)
      split(name, part, "/"); sub("program:", "", part[2]); sub("breakpoints:", "", part[3])
      key = part[2] "/" part[3]
      if (rate + 0 > best[key] + 0) best[key] = rate
    }
    END { for (key in best) print key, best[key] }' "$1"
}

# Rounds of one run each, the reference simulator's and ours side by side,
# so that a change in the machine's load touches both alike; each figure is
# the best of the rounds. The reference simulator's rate leaves out the time
# of a run of one step (start-up and loading), so that only stepping counts.
declare -A startup total ours
for round in $(seq "$runs"); do
  for name in "${names[@]}"; do
    startup[$name]=$(lower "$(run_mspdebug "$name" 1)" "${startup[$name]:-}")
    total[$name]=$(lower "$(run_mspdebug "$name" "$steps")" "${total[$name]:-}")
    if grep -qiE 'illegal|invalid|error|unknown' "$work/$name.log"; then
      echo "the reference simulator did not step $name through:" >&2
      cat "$work/$name.log" >&2
      exit 1
    fi
  done
  "${pin[@]}" "$bench" --benchmark_filter='BM_Go/.*/breakpoints:[012]/' \
    --benchmark_format=json 2>/dev/null >"$work/go.json"
  while read -r key rate; do
    [ -n "${ours[$key]:-}" ] && awk -v a="$rate" -v b="${ours[$key]}" 'BEGIN { exit !(a + 0 <= b + 0) }' && continue
    ours[$key]=$rate
  done < <(go_rates "$work/go.json")
done

printf '%-10s %14s %22s %22s %22s %9s %9s\n' program "mspdebug step" "Go, 1 PC breakpoint" \
  "Go, 16 PC breakpoints" "Go, 16 reg. breakpts" "16 PC" "16 reg."
for index in "${!names[@]}"; do
  name=${names[$index]}
  one=${ours[$index/0]:-}
  sixteen=${ours[$index/1]:-}
  registers=${ours[$index/2]:-}
  [ -n "$one" ] && [ -n "$sixteen" ] && [ -n "$registers" ] ||
    { echo "could not read the Go rates of $name" >&2; exit 1; }
  awk -v n="$name" -v s="$steps" -v t="${total[$name]}" -v u="${startup[$name]}" \
      -v a="$one" -v b="$sixteen" -v c="$registers" 'BEGIN {
    m = s / (t - u)
    printf "%-10s %10.1f M/s %9.1f M/s (%5.2fx) %9.1f M/s (%5.2fx) %9.1f M/s (%5.2fx) %8.1f%% %8.1f%%\n",
           n, m / 1e6, a / 1e6, a / m, b / 1e6, b / m, c / 1e6, c / m,
           100 * (b - a) / a, 100 * (c - a) / a
  }'
done
