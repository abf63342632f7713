/*
 * Looks up a command's accelerators by a linear search through a fixed table and turns the row's
 * text into key sequences, in the order they are written.
 */
#include "frontend/kit/CommandKeys.h"

#include "frontend/kit/CommandIds.h"

#include <QString>

namespace cmd {

namespace {

struct CommandKeys {
    unsigned id;
    const char* keys; // accelerators, "|" between two
};

// The commands that have keys; every other command has none.
const CommandKeys kCommandKeys[] = {
    {ID_FILE_NEW, "Ctrl+N"},
    {ID_FILE_OPEN, "Ctrl+O"},
    {ID_FILE_SAVE, "Ctrl+S"},
    {ID_FILE_PRINT, "Ctrl+P"},
    {ID_EDIT_UNDO, "Ctrl+Z|Alt+Backspace"},
    {ID_EDIT_CUT, "Ctrl+X|Shift+Del"},
    {ID_EDIT_COPY, "Ctrl+C|Ctrl+Ins"},
    {ID_EDIT_PASTE, "Ctrl+V|Shift+Ins"},
    {ID_PROJECT_ASSEMBLE, "Alt+F7"},
    {ID_PROJECT_REBUILD_ALL, "F7"},
    {ID_DEBUG_RESET, "F8"},
    {ID_DEBUG_STEP_INTO, "F11"},
    {ID_DEBUG_STEP_OUT, "Shift+F11"},
    {ID_DEBUG_STEP_OVER, "F10"},
    {ID_DEBUG_GO, "F5"},
    {ID_DEBUG_RUN_TO_CURSOR, "Ctrl+F10"},
    {ID_DEBUG_STOP, "Esc"},
    {ID_NEXT_PANE, "F6"},
    {ID_PREV_PANE, "Shift+F6"},
};

} // namespace

QList<QKeySequence> CommandShortcuts(unsigned id) {
    QList<QKeySequence> shortcuts;
    for (const CommandKeys& command : kCommandKeys) {
        if (command.id != id)
            continue;
        // Empty parts are skipped, so a stray "|" adds no empty key. "Ctrl+Z|Alt+Backspace" gives
        // two sequences, with Ctrl+Z first.
        for (const QString& key :
             QString::fromUtf8(command.keys).split(QLatin1Char('|'), Qt::SkipEmptyParts))
            shortcuts << QKeySequence(key);
        // Only the first row with the id counts, so a later row with the same id would be ignored.
        break;
    }
    return shortcuts;
}

} // namespace cmd
