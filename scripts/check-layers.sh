#!/usr/bin/env bash
# Checks the layering of the sources under a tree (default: this checkout).
# Bottom up: platform; engine, assembler and linker side by side; project;
# frontend. A file in a layer folder may include headers of its own folder
# and of lower layers only, and nothing outside frontend/ may include Qt.
# Inside frontend/ the rooms keep the same rule, bottom up: kit; editor and
# debug side by side; dialogs; shell. No include climbs out of its folder with "../": every header is
# named from the top of its layer.
# Prints every offending include and fails when there is one.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

declare -A rank=([platform]=0 [engine]=1 [assembler]=1 [linker]=1 [project]=2 [frontend]=3)
declare -A room_rank=([kit]=0 [editor]=1 [debug]=1 [dialogs]=2 [shell]=3)
failures=0

report() {
  echo "$1: $2" >&2
  failures=$((failures + 1))
}

# One pass over every include line: "file:line:text".
while IFS= read -r hit; do
  file=${hit%%:*}
  text=${hit#*:*:}
  top=${file%%/*}
  if [[ $text =~ \<Q ]]; then
    case "$file" in
      frontend/* | tests/frontend/*) ;;
      *) report "$file" "only frontend/ may include Qt: $text" ;;
    esac
    continue
  fi
  [ -n "${rank[$top]+set}" ] || continue
  folder=${text#*\"}
  folder=${folder%%/*}
  [ -n "${rank[$folder]+set}" ] || continue
  if [ "$folder" != "$top" ] && [ "${rank[$folder]}" -ge "${rank[$top]}" ]; then
    report "$file" "$top may not include $folder: $text"
  fi
  if [ "$top" = frontend ]; then
    room=${file#frontend/}
    room=${room%%/*}
    included=${text#*\"frontend/}
    included=${included%%/*}
    if [ -n "${room_rank[$room]+set}" ] && [ -n "${room_rank[$included]+set}" ] &&
       [ "$room" != "$included" ] && [ "${room_rank[$included]}" -ge "${room_rank[$room]}" ]; then
      report "$file" "the $room room may not include the $included room: $text"
    fi
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[a-z]+/|<Q)' \
              --include='*.h' --include='*.cpp' \
              platform engine assembler linker project frontend tests bench fuzz 2>/dev/null || true)

while IFS= read -r hit; do
  file=${hit%%:*}
  report "$file" "an include may not climb out of its folder: ${hit#*:*:}"
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*/)?\.\./' \
              --include='*.h' --include='*.cpp' \
              platform engine assembler linker project frontend tests bench fuzz 2>/dev/null || true)

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) cross the layers" >&2
  exit 1
fi
echo "check-layers: every include keeps to its layer"
