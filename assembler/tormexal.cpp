// tormexal: the MSP430 macro assembler.
#include <malloc.h>

#include "assembler/AssemblerProgram.h"
#include "assembler/StopRequest.h"

int main(int argc, char* argv[]) {
    // One run, then the process ends: memory freed on the way (a symbol
    // table outgrown, the room of a sort) is kept for what comes after it
    // rather than handed back to the system and faulted in again page by
    // page. Blocks up to 32 MB come from the heap for that.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    InstallStopRequestHandler();
    const int exitCode = AssemblerProgramMain(argc, argv);
    EndIfStopRequested();
    return exitCode;
}
