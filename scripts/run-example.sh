#!/usr/bin/env bash
# Builds the system and runs its main job on the bundled example: the
# environment valdirek starts on a copy of the blink project, ready for
# Rebuild All (F7), which assembles and links it and loads the program into
# the simulator. Without a display the command-line tools assemble and link
# the example instead, and what they produced is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Only what the example runs: the three programs and the staged installation
# tree (data, configuration and include files); scripts/test.sh builds the rest.
cmake --build build -j "$(nproc)" --target valdirek tormexal grisovan stage

bin="$PWD/build/stage/BIN"
work="$PWD/build/example/blink"
rm -rf "$work"
mkdir -p "$work"
cp examples/blink/* "$work"/

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # A profile of the example's own, so the user's settings stay as they are:
  # its last project is the copy, the installation is the build's staged tree.
  profile="$PWD/build/example/VALDIREK.ini"
  printf '[Projects]\nLastProject=%s\n' "$work/blink.prj" >"$profile"
  echo "== valdirek on $work/blink.prj (settings in $profile)"
  echo "   Project > Rebuild All (F7) builds it; the output pane shows the tools' lines."
  VALDIREK_PROFILE="$profile" exec "$bin/valdirek"
fi

echo "No display (\$DISPLAY and \$WAYLAND_DISPLAY are unset): valdirek needs one,"
echo "so the command-line tools assemble and link the example instead."
echo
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
