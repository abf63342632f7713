#pragma once
// Starting a console tool without a shell: the command line is split into
// arguments by the rules the tools' command lines were designed for, the
// program runs in a given folder with standard input from /dev/null and both
// output streams into one file, and the caller waits for it to end or stops
// it.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ManualResetEvent;

// Blanks and tabs separate arguments; double quotes group and are removed;
// 2n backslashes before a quote give n backslashes and the quote groups,
// 2n+1 give n backslashes and a literal quote; "" inside a group is a
// literal quote; other backslashes are literal.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
// The argument in double quotes, with backslashes and quotes escaped so that
// SplitCommandLine gives it back exactly, whatever it holds.
std::string QuoteCommandLineArgument(std::string_view argument);

struct ProcessOutcome {
    bool exited = false; // ended normally with exitCode
    int exitCode = -1;
    int signal = 0;       // the signal that ended it, when it did not exit
    bool stopped = false; // ended because the stop event was set
};

// How long a stopped process and what it started may take to end on SIGTERM
// before SIGKILL ends them.
inline constexpr std::chrono::milliseconds kStopGrace{300};

// Runs argv[0] (a path, no PATH search) with argv in workingFolder, both
// output streams written to outputDescriptor, and waits for it to end. The
// process starts in a process group of its own with the default signal
// actions. With a stop event, the wait also ends when the event is set:
// the process and everything it started are sent SIGTERM, then SIGKILL
// after kStopGrace, and outcome.stopped is set. False with error set when
// the process could not be started or waited for.
//
// Thread contract: may be called on any thread (the build thread does);
// the stop event is set from another one.
[[nodiscard]] bool RunProcessAndWait(const std::vector<std::string>& argv,
                                     const std::string& workingFolder, int outputDescriptor,
                                     ProcessOutcome& outcome, std::string& error,
                                     ManualResetEvent* stop = nullptr);

} // namespace platform
