#pragma once
// Runs work in a child process traced by ptrace and stops it on its way into
// a chosen one of its system calls that change files (writes, flushes,
// truncations, links, renames, removals), so that a test can kill a save at
// every step and at every write inside a copy, exactly and without timing,
// with the code under test unchanged. Only writes into regular files are
// counted: not those to the standard handles, nor those to the pipe through
// which the sanitizers' runtime tests whether memory can be read (it does so
// on some calls only, so counting them would make a save's steps vary). x86-64 only (the system-call numbers are read from its
// registers): Supported() says so.
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class FileChangeTracer {
public:
    static constexpr bool Supported() {
#if defined(__x86_64__)
        return true;
#else
        return false;
#endif
    }

    // The child starts stopped; work's answer becomes its exit code.
    explicit FileChangeTracer(const std::function<int()>& work) {
        m_child = fork();
        if (m_child == 0) {
            ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            raise(SIGSTOP);
            _exit(work());
        }
        int status = 0;
        if (m_child < 0 || waitpid(m_child, &status, 0) != m_child || !WIFSTOPPED(status)) {
            m_ended = true;
            return;
        }
        ptrace(PTRACE_SETOPTIONS, m_child, nullptr,
               reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL |
                                       PTRACE_O_TRACEEXEC));
    }
    ~FileChangeTracer() { Kill(); }
    FileChangeTracer(const FileChangeTracer&) = delete;
    FileChangeTracer& operator=(const FileChangeTracer&) = delete;

    // Runs the child to the entry of its file change number index (counted
    // from 0 since it started), which has not happened yet. False when the
    // child ended first.
    bool RunToChange(int index) {
        while (!m_ended && m_changes <= index) {
            if (!NextChangeEntry())
                return false;
            ++m_changes;
        }
        return !m_ended && m_changes == index + 1;
    }
    // The changes the child has entered so far, and their system calls.
    int Changes() const { return m_changes; }
    const std::vector<long>& Calls() const { return m_calls; }

    // Runs the child to the entry of its write number index (counted from
    // 0) into the file at path, whichever descriptor or name it writes
    // through; that write has not happened yet. False when the child ended
    // first.
    bool RunToWriteInto(const std::string& path, int index) {
        struct stat file {};
        if (stat(path.c_str(), &file) != 0)
            return false;
        for (int writes = 0; RunToChange(m_changes);) {
            if (!IsWrite(m_calls.back()))
                continue;
            struct stat written {};
            const std::string descriptor =
                "/proc/" + std::to_string(m_child) + "/fd/" + std::to_string(m_lastDescriptor);
            if (stat(descriptor.c_str(), &written) == 0 && written.st_dev == file.st_dev &&
                written.st_ino == file.st_ino && writes++ == index)
                return true;
        }
        return false;
    }

    void Kill() {
        if (m_ended)
            return;
        kill(m_child, SIGKILL);
        waitpid(m_child, nullptr, 0);
        m_ended = true;
    }
    // Lets the child run to its end untraced; its exit code (-1 when killed).
    int Finish() {
        if (m_ended)
            return m_exitCode;
        ptrace(PTRACE_DETACH, m_child, nullptr, nullptr);
        int status = 0;
        waitpid(m_child, &status, 0);
        m_ended = true;
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_exitCode;
    }
    // Runs the child to its end, counting; the number of file changes it
    // made, -1 when it failed.
    int CountToEnd() {
        while (NextChangeEntry())
            ++m_changes;
        return m_exitCode == 0 ? m_changes : -1;
    }

private:
    static bool IsWrite(long call) {
#if defined(__x86_64__)
        return call == SYS_write || call == SYS_pwrite64 || call == SYS_writev ||
               call == SYS_pwritev || call == SYS_pwritev2;
#else
        return false;
#endif
    }
#if defined(__x86_64__)
    bool WritesIntoAFile(unsigned long long descriptor) const {
        struct stat written {};
        const std::string name =
            "/proc/" + std::to_string(m_child) + "/fd/" + std::to_string(descriptor);
        return descriptor > 2 && stat(name.c_str(), &written) == 0 && S_ISREG(written.st_mode);
    }
    bool ChangesFiles(const user_regs_struct& registers) const {
        switch (registers.orig_rax) {
        case SYS_write:
        case SYS_pwrite64:
        case SYS_writev:
        case SYS_pwritev:
        case SYS_pwritev2:
            return WritesIntoAFile(registers.rdi);
        case SYS_fsync:
        case SYS_fdatasync:
        case SYS_ftruncate:
        case SYS_truncate:
        case SYS_fallocate:
        case SYS_link:
        case SYS_linkat:
        case SYS_rename:
        case SYS_renameat:
        case SYS_renameat2:
        case SYS_unlink:
        case SYS_unlinkat:
            return true;
        default:
            return false;
        }
    }
#endif

    // Resumes the child to the entry of its next file change; false (and
    // the exit code kept) when it ended first.
    bool NextChangeEntry() {
#if defined(__x86_64__)
        int pendingSignal = 0;
        while (!m_ended) {
            ptrace(PTRACE_SYSCALL, m_child, nullptr, reinterpret_cast<void*>(long(pendingSignal)));
            pendingSignal = 0;
            int status = 0;
            if (waitpid(m_child, &status, 0) != m_child || !WIFSTOPPED(status)) {
                m_ended = true;
                m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return false;
            }
            if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXEC << 8)))
                continue; // a program started in the child: trace it on
            if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
                pendingSignal = WSTOPSIG(status);
                continue;
            }
            m_inSystemCall = !m_inSystemCall;
            if (!m_inSystemCall)
                continue;
            user_regs_struct registers {};
            ptrace(PTRACE_GETREGS, m_child, nullptr, &registers);
            if (ChangesFiles(registers)) {
                m_calls.push_back(long(registers.orig_rax));
                m_lastDescriptor = long(registers.rdi);
                return true;
            }
        }
#endif
        return false;
    }

    pid_t m_child = -1;
    bool m_ended = false;
    bool m_inSystemCall = false;
    int m_changes = 0;
    int m_exitCode = -1;
    std::vector<long> m_calls;
    long m_lastDescriptor = -1; // the first argument of the last change
};

// Where to kill a save of the given number of file changes: at each of
// them when there are at most most, else at most of them spread evenly, the
// first and the last among them.
inline std::vector<int> KillPoints(int changes, int most) {
    std::vector<int> points;
    if (changes <= 0)
        return points;
    if (changes <= most || most < 2) {
        for (int i = 0; i < changes; ++i)
            points.push_back(i);
        return points;
    }
    for (int i = 0; i < most; ++i)
        points.push_back(int((long long)(changes - 1) * i / (most - 1)));
    return points;
}

} // namespace testsupport
