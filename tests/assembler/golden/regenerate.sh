#!/usr/bin/env bash
# Renews the golden corpus: writes the cases' sources from make_corpus.py,
# then stores what the given tormexal (by default the build's staged one)
# makes of every case, blink/ included, as its expected files. Run it after
# a deliberate change of the assembler's output and review the diff
# (git diff --stat tests/assembler/golden, then the listings and messages).
#
# Usage: tests/assembler/golden/regenerate.sh [path of tormexal]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="${1:-$here/../../../build/stage/BIN/tormexal}"
python3 "$here/make_corpus.py"
python3 "$here/corpus.py" write "$program"
