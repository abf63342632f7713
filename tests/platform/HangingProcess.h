#pragma once
// Processes that hang, for the tests of stopping them: a shell command that
// starts a child sleeping for a minute and waits for it, and a look at
// whether a process is gone.
#include <fstream>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace testsupport {

// One that ends on the polite signal, and one that ignores it (and so does
// its child, which inherits the ignored signal).
struct HangingKind {
    const char* name;
    const char* prelude;
};
inline constexpr HangingKind kHangingKinds[] = {
    {"ends on SIGTERM", ""},
    {"ignores SIGTERM", "trap '' TERM; "},
};

// Starts "sleep 60" in the background, writes its process number to marker
// (whole, through a rename) and waits.
inline std::string HangingCommand(const HangingKind& kind, const std::string& marker) {
    return std::string(kind.prelude) + "sleep 60 & echo $! > '" + marker + ".new'; mv '" + marker +
           ".new' '" + marker + "'; wait; wait";
}

// The state letter of a process as /proc shows it ("S", "R", "Z", ...), or
// empty when there is no such process.
inline std::string ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::stringstream text;
    text << stat.rdbuf();
    const std::string line = text.str();
    // "pid (name) state ...": the name may hold blanks and parentheses.
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return std::string();
    return line.substr(close + 2, 1);
}

// Gone, or ended and only waiting to be reaped by whoever adopted it. A
// signal is delivered after kill returns, so this waits a little for it.
inline bool ProcessIsGone(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        const std::string state = ProcessState(pid);
        if (state.empty() || state == "Z" || state == "X")
            return true;
        usleep(10000);
    }
    return false;
}

} // namespace testsupport
