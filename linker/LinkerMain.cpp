#include "linker/LinkerMain.h"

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
    RunLinker(argc, argv);
    PrintSummary();
    return GetExitCode();
}
