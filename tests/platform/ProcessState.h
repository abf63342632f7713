#pragma once
// The state letter of a process as /proc shows it ("S", "R", "Z", ...), or
// empty when there is no such process: for checking that a stopped tool's
// children are gone.
#include <fstream>
#include <sstream>
#include <string>
#include <sys/types.h>

namespace testsupport {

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

// Gone, or ended and only waiting to be reaped by whoever adopted it.
inline bool ProcessIsGone(pid_t pid) {
    const std::string state = ProcessState(pid);
    return state.empty() || state == "Z" || state == "X";
}

} // namespace testsupport
