#!/usr/bin/env bash
# The README's install command and PATH line, run as they stand with a
# scratch home: the three programs are links in the prefix's bin/, reached on
# the PATH from any folder; the tools build the bundled example, and the
# environment finds its installation (the prefix, made its current folder at
# start) from its own real path, through those links and through a link of
# the user's elsewhere.
set -u
build=$1
source=$2
cmake=${3:-cmake}
scratch=$(mktemp -d)
valdirek_pid=
cleanup() {
  [ -n "$valdirek_pid" ] && kill "$valdirek_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
status=0
fail() {
  echo "$1"
  status=1
}

install_line=$(sed -n 's/^    \(cmake --install build --prefix [^ ]*\).*$/\1/p' "$source/README.md")
path_line=$(sed -n 's/^    \(export PATH=[^ ]*\).*$/\1/p' "$source/README.md")
if [ -z "$install_line" ] || [ -z "$path_line" ]; then
  echo "the README gives no install command or no PATH line"
  exit 1
fi

home="$scratch/home"
mkdir -p "$home"
# The README's build folder is this build.
install_command=${install_line/cmake --install build/\"\$cmake\" --install \"\$build\"}
if ! HOME="$home" cmake="$cmake" build="$build" bash -c "$install_command" >/dev/null; then
  echo "failed: $install_line"
  exit 1
fi
prefix="$home/.local"
PATH=$(HOME="$home" bash -c "$path_line; printf '%s' \"\$PATH\"")

programs="tormexal grisovan"
[ -e "$build/stage/BIN/valdirek" ] && programs="valdirek $programs"
for program in $programs; do
  link="$prefix/bin/$program"
  if [ ! -L "$link" ] || [ "$(readlink "$link")" != "../BIN/$program" ]; then
    fail "$link is no link to ../BIN/$program"
  fi
  if [ "$(command -v "$program")" != "$link" ]; then
    fail "$program on the README's PATH is $(command -v "$program"), not $link"
  fi
done

# The tools from the PATH, in a folder of the user's.
work="$scratch/blink"
cp -r "$source/examples/blink" "$work"
if ! (cd "$work" && tormexal blink.asm -l && tormexal timer.asm -l &&
      grisovan -g -m -t -x blink.cmd blink.obj timer.obj -oblink.out) >"$scratch/tools.log" 2>&1; then
  cat "$scratch/tools.log"
  fail "the installed tools did not build the example"
fi
for output in blink.lst blink.txt blink.hex blink.map blink.dbg; do
  [ -s "$work/$output" ] || fail "the installed tools wrote no $output"
done

# The environment makes its installation's folder current at start (no
# settings name another): wait for that, then end it.
installed_in() {
  local link=$1
  (cd / && VALDIREK_PROFILE="$scratch/VALDIREK.ini" QT_QPA_PLATFORM=offscreen exec "$link") \
    >"$scratch/valdirek.log" 2>&1 &
  valdirek_pid=$!
  local cwd=
  for _ in $(seq 1 200); do
    cwd=$(readlink "/proc/$valdirek_pid/cwd" 2>/dev/null) || break
    [ "$cwd" = "$(cd "$prefix" && pwd -P)" ] && break
    sleep 0.1
  done
  kill "$valdirek_pid" 2>/dev/null
  wait "$valdirek_pid" 2>/dev/null
  valdirek_pid=
  printf '%s' "$cwd"
}
if [[ " $programs " == *" valdirek "* ]]; then
  mkdir -p "$scratch/elsewhere"
  ln -s "$prefix/bin/valdirek" "$scratch/elsewhere/valdirek"
  for link in "$(command -v valdirek)" "$scratch/elsewhere/valdirek"; do
    found=$(installed_in "$link")
    if [ "$found" != "$(cd "$prefix" && pwd -P)" ]; then
      cat "$scratch/valdirek.log"
      fail "valdirek started as $link took ${found:-nothing} for its installation, not $prefix"
    fi
  done
fi
exit $status
