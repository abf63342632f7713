#pragma once
// The keys of the main frame's commands: the frame's accelerators, and what
// a source view must not take as plain keys. The table in CommandKeys.cpp is
// their one source.
#include <QKeySequence>
#include <QList>

namespace cmd {

// The accelerators of command id, the first one first; none for a command
// without a key.
QList<QKeySequence> CommandShortcuts(unsigned id);

} // namespace cmd
