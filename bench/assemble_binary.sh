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
# Given several programs (a base build and a changed one), every run of a
# source runs each of them in turn, so that a change in the machine's load
# falls on all of them alike, and each gets rows of its own.
#
# Usage: bench/assemble_binary.sh [path of tormexal]...
# Environment: RUNS (default 5), CPU (default 5), KEEP (keep the sources).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
[ $# -gt 0 ] || set -- "$here/../build/stage/BIN/tormexal"
programs=()
for program in "$@"; do
  [ -x "$program" ] || { echo "no assembler program at $program" >&2; exit 1; }
  programs+=("$(cd "$(dirname "$program")" && pwd)/$(basename "$program")")
done
runs="${RUNS:-5}"
pin=()
command -v taskset >/dev/null && pin=(taskset -c "${CPU:-5}")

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

# run_once program folder: one run in the source's folder, "cpu wall" in
# seconds. A run that fails or reports anything on stderr ends the script.
run_once() {
  local program=$1 folder=$2 times
  times=$( { TIMEFORMAT='%3U %3S %3R'; time (cd "$folder" && "${pin[@]}" "$program" main.asm main.obj >/dev/null 2>"$folder/stderr.txt"); } 2>&1 ) ||
    { echo "$program failed in $folder:" >&2; cat "$folder/stderr.txt" >&2; exit 1; }
  if grep -qv '^0 errors, 0 warnings$' "$folder/stderr.txt"; then
    echo "$program reported problems in $folder:" >&2; cat "$folder/stderr.txt" >&2; exit 1
  fi
  awk -v t="$times" 'BEGIN { split(t, part, " "); printf "%.3f %.3f\n", part[1] + part[2], part[3] }'
}

# best folder lines: for each program a line "cpuNsPerLine wallNsPerLine",
# the best of the runs; each run goes through the programs in turn.
best() {
  local cpu=() wall=() result c w p
  for ((run = 0; run < runs; ++run)); do
    for ((p = 0; p < ${#programs[@]}; ++p)); do
      result=$(run_once "${programs[p]}" "$1")
      c=${result% *}; w=${result#* }
      cpu[p]=$(awk -v a="$c" -v b="${cpu[p]:-}" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }')
      wall[p]=$(awk -v a="$w" -v b="${wall[p]:-}" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }')
    done
  done
  for ((p = 0; p < ${#programs[@]}; ++p)); do
    awk -v c="${cpu[p]}" -v w="${wall[p]}" -v n="$2" 'BEGIN { printf "%.1f %.1f\n", c * 1e9 / n, w * 1e9 / n }'
  done
}

labels1=$(generate "$work/labels1" 200000 1)
labels256=$(generate "$work/labels256" 200000 256)
lines480=$(generate "$work/lines480k" 480000 4)

# The rows of every program, a figure for each source and program kept in
# cpuFigures[source * count + program] and wallFigures alike.
count=${#programs[@]}
cpuFigures=(); wallFigures=()
measure() {
  local source=$1 p=0 figures line
  figures=$(best "$2" "$3")
  while read -r line; do
    cpuFigures[source * count + p]=${line% *}
    wallFigures[source * count + p]=${line#* }
    p=$((p + 1))
  done <<<"$figures"
}
measure 0 "$work/labels1" "$labels1"
measure 1 "$work/labels256" "$labels256"
measure 2 "$work/lines480k" "$lines480"

for ((p = 0; p < count; ++p)); do
  if [ "$count" -gt 1 ]; then printf '%s\n' "${programs[p]}"; fi
  printf '%-30s %8s %12s %12s\n' source lines "cpu ns/line" "wall ns/line"
  row() { printf '%-30s %8d %12s %12s\n' "$1" "$2" "${cpuFigures[$3 * count + p]}" "${wallFigures[$3 * count + p]}"; }
  row "200k lines, a label on each" "$labels1" 0
  row "200k lines, a label in 256" "$labels256" 1
  awk -v c1="${cpuFigures[p]}" -v w1="${wallFigures[p]}" \
    -v c="${cpuFigures[count + p]}" -v w="${wallFigures[count + p]}" \
    'BEGIN { printf "%-30s %8s %12.2f %12.2f\n", "ratio (each / in 256)", "", c1 / c, w1 / w }'
  row "480k lines, a label in 4" "$lines480" 2
  if [ "$p" -lt $((count - 1)) ]; then echo; fi
done
