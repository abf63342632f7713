// tormexal: the MSP430 macro assembler.
#include "assembler/AssemblerProgram.h"

int main(int argc, char* argv[]) {
    return AssemblerProgramMain(argc, argv);
}
