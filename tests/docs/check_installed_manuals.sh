#!/usr/bin/env bash
# The manual pages name where the manuals are: an installation (cmake
# --install, the manuals' component) and the build's staged tree must hold
# every manual a page names there, as it stands in docs/.
set -u
build=$1
source=$2
cmake=${3:-cmake}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if ! "$cmake" --install "$build" --prefix "$prefix" --component manuals >/dev/null; then
  echo "cmake --install of the manuals failed"
  exit 1
fi
status=0
count=0
for page in "$prefix"/share/man/man1/*.1; do
  for named in $(sed -n 's/^\.I \(share\/doc\/[^ ]*\.md\)$/\1/p' "$page"); do
    count=$((count + 1))
    manual=$(basename "$named")
    for copy in "$prefix/$named" "$build/stage/$named"; do
      if ! cmp -s "$copy" "$source/docs/$manual"; then
        echo "$(basename "$page") names $named, but $copy is missing or differs from docs/$manual"
        status=1
      fi
    done
  done
done
if [ "$count" -ne 3 ]; then
  echo "expected the three manual pages to name one manual each, found $count"
  status=1
fi
exit $status
