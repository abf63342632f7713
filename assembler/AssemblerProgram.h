#pragma once
// The process entry of the assembler, in the library so that tests and the
// fuzz target run exactly what the program runs.

// Resets the run state, prints the banner, assembles as the arguments say
// (argv[0] is the program's name) and prints the summary; answers the exit
// code.
int AssemblerProgramMain(int argc, const char* const* argv);
