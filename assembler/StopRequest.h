#pragma once
// A request to stop the assembly: SIGTERM, which the environment's Stop
// Build sends a running tool. The run then reads no further line, prints the
// messages it has found (it holds them to print them in source order), its
// summary line, and ends by the signal, without writing an object or a
// listing: the messages found so far are not lost with the process.
//
// The request is the one piece of process-wide state a signal handler may
// set; nothing else in the assembler waits for it.

// Installs the handler (the program's main, before the run).
void InstallStopRequestHandler();
// Whether SIGTERM has arrived.
bool IsStopRequested();
// After the summary: a stopped run ends by the signal it was sent.
void EndIfStopRequested();
