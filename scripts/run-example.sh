#!/usr/bin/env bash
# Builds the system and runs its main job on the bundled example: assembles
# the blink project's sources, links them into the text hex image, the Intel
# hex image, the map and the debug information, and shows what came out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

bin="$PWD/build/stage/BIN"
work="$PWD/build/example/blink"
rm -rf "$work"
mkdir -p "$work"
cp examples/blink/* "$work"/
cd "$work"

for source in blink.asm timer.asm; do
  echo "== tormexal $source -l"
  "$bin/tormexal" "$source" -l
done
echo "== grisovan -g -m -t -x blink.cmd blink.obj timer.obj -oblink.out"
"$bin/grisovan" -g -m -t -x blink.cmd blink.obj timer.obj -oblink.out

echo
echo "== Produced in $work"
ls -l
echo
echo "== Text hex image (blink.txt)"
cat blink.txt
echo
echo "== Map (blink.map)"
cat blink.map
