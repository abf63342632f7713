#include "linker/LinkerMain.h"

#include <new>

#include "linker/LinkerMSP430.h"
#include "linker/LinkerMessages.h"

int RunLinker(int argc, const char* const argv[]) {
    CLinkerMSP430 linker;
    linker.Reset();
    for (int i = 1; i < argc; ++i) {
        // The first stop ends argument processing, and then nothing is linked.
        if (ShouldStop(linker.ProcessArgument(argv[i])))
            return 0;
    }
    return linker.Link() ? 1 : 0;
}

int LinkerMain(int argc, const char* const argv[]) {
    InitGlobals();
    PrintBanner();
    try {
        RunLinker(argc, argv);
    } catch (const std::bad_alloc&) {
        // The readers report their own; whatever else runs out of memory
        // still ends the run with its summary line.
        (void)ReportError(LinkerCode::kLinkHalted, "Not enough memory, link halted");
    }
    PrintSummary();
    return GetExitCode();
}
