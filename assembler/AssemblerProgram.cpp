/*
 * Resets run state and holds messages before assembling, so the summary prints them sorted by
 * source order.
 */
#include "assembler/AssemblerProgram.h"

#include "assembler/AssemblerMain.h"
#include "assembler/MacroExpander.h"

int AssemblerProgramMain(int argc, const char* const* argv) {
    InitGlobals();
    HoldMessagesInSourceOrder();
    PrintBanner();
    CMacroExpander::Run(argc, argv);
    PrintSummary();
    return GetExitCode();
}
