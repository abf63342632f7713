#!/usr/bin/env bash
# The layer check passes on this checkout and fails on a tree with an
# include that goes up a layer, one between side-by-side layers, and Qt
# outside the front end.
set -euo pipefail
check="$1/scripts/check-layers.sh"
"$check" "$1"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{platform,engine,linker,project,frontend/{kit,shell,editor,debug,dialogs},bench/frontend}
echo '#include "platform/Format.h"' > "$tree/engine/Good.cpp"
echo '#include "engine/MSP430.h"' > "$tree/project/Good.cpp"
echo '#include <QWidget>' > "$tree/frontend/Good.cpp"
echo '#include "frontend/kit/CommandIds.h"' > "$tree/frontend/editor/Good.cpp"
echo '#include "frontend/debug/MemoryView.h"' > "$tree/frontend/dialogs/Good.cpp"
echo '#include "frontend/editor/SourceView.h"' > "$tree/frontend/shell/Good.cpp"
"$check" "$tree"

expect_failure() {
  local file=$1 text=$2
  echo "$text" > "$tree/$file"
  if "$check" "$tree" 2>/dev/null; then
    echo "not caught: $text in $file" >&2
    exit 1
  fi
  rm "$tree/$file"
}
expect_failure platform/Up.h '#include "engine/MSP430.h"'
expect_failure engine/Side.cpp '#include "linker/ObjectFile.h"'
expect_failure engine/Up.cpp '  #  include "project/ProjectMSP430.h"'
expect_failure project/Top.cpp '#include "frontend/shell/MainFrame.h"'
expect_failure linker/Qt.cpp '#include <QString>'
expect_failure bench/frontend/Qt.cpp '#include <QWidget>'
expect_failure frontend/editor/Room.cpp '#include "frontend/debug/MemoryView.h"'
expect_failure frontend/debug/Room.h '#include "frontend/editor/SourceGlyph.h"'
expect_failure frontend/kit/Up.h '#include "frontend/shell/MainFrame.h"'
expect_failure frontend/editor/Up.cpp '#include "frontend/shell/OutputCtrl.h"'
expect_failure frontend/dialogs/Up.cpp '#include "frontend/shell/MainFrame.h"'
expect_failure frontend/debug/Up.cpp '#include "frontend/dialogs/DlgSection.h"'
expect_failure engine/Climb.cpp '#include "../frontend/kit/CommandIds.h"'
expect_failure project/Climb.h '#include "sub/../../frontend/shell/MainFrame.h"'
echo "layer check: all cases behave"
