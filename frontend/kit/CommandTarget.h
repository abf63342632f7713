#pragma once
// A window that handles commands of the main frame's menus, toolbar and
// keys. The frame offers every command first to the window with the focus
// and its parents, then to the active source window, and only then handles
// it itself, so a view answers for its own commands (Undo, Cut, Copy, Paste,
// Print, Save As, the key indicators, ...) and can take over others.
class CCommandTarget {
public:
    virtual ~CCommandTarget() = default;
    // False when this window does not handle id; otherwise enabled (and
    // checked, for items that show a check) give the command's state.
    virtual bool UpdateCommand(unsigned id, bool& enabled, bool& checked) = 0;
    // False when this window does not handle id.
    virtual bool OnCommand(unsigned id) = 0;
};
