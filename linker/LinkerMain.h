#pragma once
// The process entry of the linker: banner, one run over the arguments,
// summary line and exit code (0 without errors, 4 with any).

// Creates the linker, processes argv[1] to argv[argc - 1] and links unless
// argument processing stopped. 1 when the link succeeded, else 0.
int RunLinker(int argc, const char* const argv[]);

// The whole process; returns the exit code.
int LinkerMain(int argc, const char* const argv[]);
