// grisovan: the MSP430 linker.
#include "linker/LinkerMain.h"

int main(int argc, char* argv[]) {
    return LinkerMain(argc, argv);
}
