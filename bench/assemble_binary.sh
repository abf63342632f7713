#!/usr/bin/env bash
# Nanoseconds per source line of the assembler program as a user runs it: the
# built (or installed) tormexal started from the shell on sources on disk, so
# that process start, page faults and the first touch of every buffer count
# as they do for a user. The sources are those of BM_AssembleLabels and
# BM_AssembleLines in bench/AssemblerBench.cpp (keep both in step): include
# files of 20,000 lines, each its own section, a distinct label on one line in
# N, every eighth line a backward jump to the label of the last line numbered
# a multiple of 256 in the same file, the other lines a mov or an add.
#
# Printed for 200,000 lines with a label on every line and on one line in 256
# (and the ratio of the two), and for 480,000 lines with a label in four:
# the best of RUNS runs, by processor time (user and system) and by wall time.
#
# Usage: bench/assemble_binary.sh [path of tormexal]
# Environment: RUNS (default 5), CPU (default 5), KEEP (keep the sources).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="${1:-$here/../build/stage/BIN/tormexal}"
runs="${RUNS:-5}"
pin=()
command -v taskset >/dev/null && pin=(taskset -c "${CPU:-5}")
[ -x "$program" ] || { echo "no assembler program at $program" >&2; exit 1; }
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"

work="$(mktemp -d)"
[ -n "${KEEP:-}" ] && echo "work folder: $work" >&2 || trap 'rm -rf "$work"' EXIT

# generate folder lines labelEvery: writes folder/main.asm and its include
# files and prints the count of source lines, include lines and section
# lines counted.
generate() {
  mkdir -p "$1"
  awk -v folder="$1" -v lines="$2" -v every="$3" 'BEGIN {
    perFile = 20000; targetEvery = 256; written = 0; count = 0
    main = folder "/main.asm"
    printf "" > main
    for (part = 0; written < lines; ++part) {
      name = "part" part ".inc"; file = folder "/" name
      printf "\t.include \"%s\"\n", name >> main; ++count
      printf "\t.sect \"s%d\"\n", part > file; ++count
      fileStart = written
      for (index_ = 0; index_ < perFile && written < lines; ++index_) {
        text = (written % every == 0) ? "L" written : ""
        target = written - written % targetEvery
        if (written % 8 == 7 && target >= fileStart)
          text = text "\tjmp L" target
        else if (written % 3 == 0)
          text = text "\tmov r5,r6"
        else
          text = text "\tadd #1,r7 ; comment"
        print text >> file; ++count; ++written
      }
      close(file)
    }
    close(main)
    print count
  }'
}

# One run in the source's folder: "cpu wall" in seconds. A run that fails or
# reports anything on stderr ends the script.
run_once() {
  local times
  times=$( { TIMEFORMAT='%3U %3S %3R'; time (cd "$1" && "${pin[@]}" "$program" main.asm main.obj >/dev/null 2>"$1/stderr.txt"); } 2>&1 ) ||
    { echo "tormexal failed in $1:" >&2; cat "$1/stderr.txt" >&2; exit 1; }
  if grep -qv '^0 errors, 0 warnings$' "$1/stderr.txt"; then
    echo "tormexal reported problems in $1:" >&2; cat "$1/stderr.txt" >&2; exit 1
  fi
  awk -v t="$times" 'BEGIN { split(t, part, " "); printf "%.3f %.3f\n", part[1] + part[2], part[3] }'
}

# best folder lines: "cpuNsPerLine wallNsPerLine", the best of the runs.
best() {
  local cpu="" wall="" result c w
  for ((run = 0; run < runs; ++run)); do
    result=$(run_once "$1")
    c=${result% *}; w=${result#* }
    cpu=$(awk -v a="$c" -v b="$cpu" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }')
    wall=$(awk -v a="$w" -v b="$wall" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }')
  done
  awk -v c="$cpu" -v w="$wall" -v n="$2" 'BEGIN { printf "%.1f %.1f\n", c * 1e9 / n, w * 1e9 / n }'
}

labels1=$(generate "$work/labels1" 200000 1)
labels256=$(generate "$work/labels256" 200000 256)
lines480=$(generate "$work/lines480k" 480000 4)

printf '%-30s %8s %12s %12s\n' source lines "cpu ns/line" "wall ns/line"
# report title folder lines: prints one row and leaves the figures in
# cpuFigure and wallFigure.
report() {
  local figures
  figures=$(best "$2" "$3")
  cpuFigure=${figures% *}; wallFigure=${figures#* }
  printf '%-30s %8d %12s %12s\n' "$1" "$3" "$cpuFigure" "$wallFigure"
}
report "200k lines, a label on each" "$work/labels1" "$labels1"
cpuOne=$cpuFigure; wallOne=$wallFigure
report "200k lines, a label in 256" "$work/labels256" "$labels256"
awk -v c1="$cpuOne" -v w1="$wallOne" -v c="$cpuFigure" -v w="$wallFigure" \
  'BEGIN { printf "%-30s %8s %12.2f %12.2f\n", "ratio (each / in 256)", "", c1 / c, w1 / w }'
report "480k lines, a label in 4" "$work/lines480k" "$lines480"
