#include "platform/Process.h"

#include "platform/ManualResetEvent.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        std::string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !isBlank(line[i]))) {
            if (line[i] == '\\') {
                std::size_t backslashes = 0;
                while (i < line.size() && line[i] == '\\') {
                    ++backslashes;
                    ++i;
                }
                if (i < line.size() && line[i] == '"') {
                    argument.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    argument.append(backslashes, '\\');
                }
                continue;
            }
            if (line[i] == '"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            argument += line[i++];
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::string QuoteCommandLineArgument(std::string_view argument) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only where a quote follows them: there each one
        // is doubled and the quote is escaped by one more.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');
    quoted += '"';
    return quoted;
}

namespace {

class SpawnActions {
public:
    SpawnActions() { m_ok = posix_spawn_file_actions_init(&m_actions) == 0; }
    ~SpawnActions() {
        if (m_ok)
            posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    bool Prepare(const std::string& workingFolder, int output) {
        return m_ok &&
               posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_adddup2(&m_actions, output, 1) == 0 &&
               posix_spawn_file_actions_adddup2(&m_actions, output, 2) == 0 &&
               (workingFolder.empty() ||
                posix_spawn_file_actions_addchdir_np(&m_actions, workingFolder.c_str()) == 0);
    }
    const posix_spawn_file_actions_t* Get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions{};
    bool m_ok = false;
};

// A process group of the child's own, so that a stop reaches whatever the
// tool started too; no blocked signals and the default actions, whatever
// the starting thread had.
class SpawnAttributes {
public:
    SpawnAttributes() {
        m_ok = posix_spawnattr_init(&m_attributes) == 0;
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        m_ok =
            m_ok && posix_spawnattr_setpgroup(&m_attributes, 0) == 0 &&
            posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
            posix_spawnattr_setsigdefault(&m_attributes, &all) == 0 &&
            posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                        POSIX_SPAWN_SETSIGDEF) == 0;
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    bool IsReady() const { return m_ok; }
    const posix_spawnattr_t* Get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes{};
    bool m_ok = false;
};

// A descriptor that becomes readable when the child ends (close-on-exec, as
// every pidfd is); -1 where the kernel has none. Called through syscall: the C
// library's declaration is not usable from C++ in every version.
int OpenPidDescriptor(pid_t child) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, child, 0));
#else
    (void)child;
    return -1;
#endif
}

// Whether the child has ended, without reaping it: while it is unreaped its
// process group cannot go to another process, so signalling the group stays safe.
bool HasEnded(pid_t child) {
    siginfo_t info{};
    int result;
    do {
        result = waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (result < 0 && errno == EINTR);
    return result < 0 || info.si_pid == child;
}

// Waits for the child to end or the stop event to be set; true when stopped.
bool WaitForEndOrStop(pid_t child, int& pidDescriptor, ManualResetEvent& stop) {
    for (;;) {
        // Without a pidfd the child is looked at every slice of the wait.
        const auto slice =
            pidDescriptor >= 0 ? std::chrono::milliseconds(-1) : std::chrono::milliseconds(20);
        if (stop.WaitForEventOrReadable(pidDescriptor, slice))
            return true;
        if (HasEnded(child))
            return false;
        // Readable without an end (an error on the descriptor): slices from now on.
        if (pidDescriptor >= 0) {
            close(pidDescriptor);
            pidDescriptor = -1;
        }
    }
}

// TERM to the whole group, a grace for it to end, then KILL to whatever is
// left of it; the child itself is reaped by the caller.
void StopGroup(pid_t child, int pidDescriptor) {
    kill(-child, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    while (!HasEnded(child)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        if (pidDescriptor >= 0) {
            pollfd ended{pidDescriptor, POLLIN, 0};
            poll(&ended, 1, static_cast<int>(left.count()));
        } else {
            usleep(10000);
        }
    }
    kill(-child, SIGKILL);
}

} // namespace

bool RunProcessAndWait(const std::vector<std::string>& argv, const std::string& workingFolder,
                       int outputDescriptor, ProcessOutcome& outcome, std::string& error,
                       ManualResetEvent* stop) {
    outcome = ProcessOutcome{};
    if (argv.empty() || argv[0].empty()) {
        error = "No program to start";
        return false;
    }
    SpawnActions actions;
    SpawnAttributes attributes;
    if (!actions.Prepare(workingFolder, outputDescriptor) || !attributes.IsReady()) {
        error = SystemErrorText(errno);
        return false;
    }
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0].c_str(), actions.Get(), attributes.Get(),
                                    pointers.data(), environ);
    if (started != 0) {
        error = SystemErrorText(started);
        return false;
    }
    if (stop != nullptr) {
        int pidDescriptor = OpenPidDescriptor(child);
        if (WaitForEndOrStop(child, pidDescriptor, *stop)) {
            StopGroup(child, pidDescriptor);
            outcome.stopped = true;
        }
        if (pidDescriptor >= 0)
            close(pidDescriptor);
    }
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0) {
        error = SystemErrorText(errno);
        return false;
    }
    if (WIFEXITED(status)) {
        outcome.exited = true;
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return true;
}

} // namespace platform
