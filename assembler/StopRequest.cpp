/*
 * The SIGTERM handler only sets a flag; EndIfStopRequested later restores the default action and
 * raises SIGTERM again, so the process ends by that signal.
 */
#include "assembler/StopRequest.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void RequestStop(int) {
    g_stopRequested = 1;
}

} // namespace

void InstallStopRequestHandler() {
    struct sigaction action = {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

bool IsStopRequested() {
    return g_stopRequested != 0;
}

void EndIfStopRequested() {
    if (!IsStopRequested())
        return;
    std::signal(SIGTERM, SIG_DFL);
    std::raise(SIGTERM);
}
