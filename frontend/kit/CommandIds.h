/*
 * Gives each command of the environment one fixed unsigned number. The key table in
 * CommandKeys.cpp and the command targets' UpdateCommand and OnCommand take a command by this
 * number alone, so a value must stay as it is once it is in use. Two commands must never share a
 * number.
 */
#pragma once
// The environment's command numbers: menu items, toolbar buttons, keys and
// status-bar panes. The numbers are the commands' established values.
namespace cmd {

// The numbers in a group are not consecutive, so a new command must take a number that no constant
// in this file uses.
inline constexpr unsigned ID_FILE_NEW = 57600;
inline constexpr unsigned ID_FILE_OPEN = 57601;
inline constexpr unsigned ID_FILE_CLOSE = 57602;
inline constexpr unsigned ID_FILE_SAVE = 57603;
inline constexpr unsigned ID_FILE_SAVE_AS = 57604;
inline constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
inline constexpr unsigned ID_FILE_PRINT = 57607;
inline constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr unsigned ID_FILE_MRU_FILE1 = 57616;
inline constexpr unsigned ID_APP_EXIT = 57665;
inline constexpr unsigned ID_APP_ABOUT = 57664;

inline constexpr unsigned ID_EDIT_COPY = 57634;
inline constexpr unsigned ID_EDIT_CUT = 57635;
inline constexpr unsigned ID_EDIT_PASTE = 57637;
inline constexpr unsigned ID_EDIT_UNDO = 57643;

inline constexpr unsigned ID_VIEW_TOOLBAR = 59392;
inline constexpr unsigned ID_VIEW_STATUS_BAR = 59393;
// Numbers from 32773 to 32809 are spread over the view, project, debug, tools and indicator
// groups, so a new one must be checked against every group and not only its own.
inline constexpr unsigned ID_VIEW_WORKSPACE = 32790;
inline constexpr unsigned ID_VIEW_OUTPUT = 32791;

inline constexpr unsigned ID_PROJECT_NEW = 32779;
inline constexpr unsigned ID_PROJECT_ASSEMBLE = 32781;
inline constexpr unsigned ID_PROJECT_BUILD = 32782;
inline constexpr unsigned ID_PROJECT_CLOSE = 32783;
inline constexpr unsigned ID_PROJECT_OPEN = 32784;
inline constexpr unsigned ID_PROJECT_EDIT = 32792;
inline constexpr unsigned ID_PROJECT_BURN = 32797;
inline constexpr unsigned ID_PROJECT_REBUILD_ALL = 32803;
inline constexpr unsigned ID_PROJECT_STOP_BUILD = 32804;

inline constexpr unsigned ID_DEBUG_STEP_INTO = 32773;
inline constexpr unsigned ID_DEBUG_RESET = 32774;
inline constexpr unsigned ID_DEBUG_GO = 32775;
inline constexpr unsigned ID_DEBUG_INTERRUPT = 32776;
inline constexpr unsigned ID_DEBUG_STEP_OVER = 32786;
inline constexpr unsigned ID_DEBUG_STEP_OUT = 32787;
inline constexpr unsigned ID_DEBUG_SET_BREAKPOINT = 32798;
inline constexpr unsigned ID_DEBUG_CLEAR_BREAKPOINT = 32799;
inline constexpr unsigned ID_DEBUG_CLEAR_ALL_BREAKPOINTS = 32800;
inline constexpr unsigned ID_DEBUG_STOP = 32805;
inline constexpr unsigned ID_DEBUG_RUN_TO_CURSOR = 32808;
inline constexpr unsigned ID_DEBUG_ADD_WATCH = 32809;

inline constexpr unsigned ID_TOOLS_ASSEMBLER = 32793;
inline constexpr unsigned ID_TOOLS_LINKER = 32794;
inline constexpr unsigned ID_TOOLS_EDITOR = 32795;
inline constexpr unsigned ID_TOOLS_PROGRAMMER = 32796;

inline constexpr unsigned ID_WINDOW_NEW = 57648;
inline constexpr unsigned ID_WINDOW_CASCADE = 57650;
inline constexpr unsigned ID_WINDOW_TILE_HORZ = 57651;
inline constexpr unsigned ID_WINDOW_SPLIT = 57653;
// These two are reached by F6 and Shift+F6 through the key table.
inline constexpr unsigned ID_NEXT_PANE = 57680;
inline constexpr unsigned ID_PREV_PANE = 57681;

// Status-bar panes after the message pane; a command target answers the
// key indicators' state through UpdateCommand.
inline constexpr unsigned ID_INDICATOR_LINECOLUMN = 32778;
// The key indicators' numbers lie well apart from the line-and-column pane's.
inline constexpr unsigned ID_INDICATOR_CAPS = 59137;
inline constexpr unsigned ID_INDICATOR_NUM = 59138;
inline constexpr unsigned ID_INDICATOR_OVR = 59140;

} // namespace cmd
