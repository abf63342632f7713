// Replacing a file: files the user may not write, a process killed in the
// last step of a save, and files with more than one hard link.
#include "platform/AtomicFileWriter.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using platform::AtomicFileWriter;
using testsupport::FolderEntries;
using testsupport::TemporaryFolder;

namespace {

bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error) {
    AtomicFileWriter writer;
    const bool ok = writer.Open(path) && writer.Write(bytes) && writer.Commit();
    error = writer.Error();
    return ok;
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

// The rules are those a user has, also when the tests run as root: the mode
// bits of one's own file decide.
TEST(AtomicFileWriter, RefusesAFileTheUserMayNotWriteAndKeepsIt) {
    struct Case {
        mode_t mode;
        bool replaced;
    };
    const Case cases[] = {{0444, false}, {0400, false}, {0464, false},
                          {0644, true},  {0200, true},  {0600, true}};
    for (const Case& c : cases) {
        TemporaryFolder folder;
        folder.WriteFile("mine.txt", "old\n");
        ASSERT_EQ(chmod(folder.File("mine.txt").c_str(), c.mode), 0);
        std::string error;
        EXPECT_EQ(WriteWhole(folder.File("mine.txt"), "new\n", error), c.replaced)
            << std::oct << c.mode;
        if (c.replaced)
            continue;
        EXPECT_EQ(error, "Permission denied") << std::oct << c.mode;
        EXPECT_EQ(ModeOf(folder.File("mine.txt")), c.mode);
        ASSERT_EQ(chmod(folder.File("mine.txt").c_str(), 0600), 0);
        EXPECT_EQ(folder.ReadFile("mine.txt"), "old\n") << std::oct << c.mode;
        EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"mine.txt"});
    }
}

TEST(AtomicFileWriter, ARefusalGoesThroughASymbolicLinkAndANewFileIsStillWritten) {
    TemporaryFolder folder;
    folder.WriteFile("real.txt", "old\n");
    ASSERT_EQ(chmod(folder.File("real.txt").c_str(), 0444), 0);
    ASSERT_EQ(symlink("real.txt", folder.File("link.txt").c_str()), 0);
    std::string error;
    EXPECT_FALSE(WriteWhole(folder.File("link.txt"), "new\n", error));
    EXPECT_EQ(error, "Permission denied");
    // A file that does not exist yet only needs the folder.
    ASSERT_TRUE(WriteWhole(folder.File("fresh.txt"), "x", error)) << error;
    EXPECT_EQ(folder.ReadFile("fresh.txt"), "x");
}

namespace {

// A child process that writes a file and is held by the test on its way
// into the rename that gives the new file its name (ptrace, so the
// writer's code runs unchanged).
class WriterStoppedAtRename {
public:
    WriterStoppedAtRename(const std::string& path, const std::string& bytes) {
        m_child = fork();
        if (m_child == 0) {
            ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            raise(SIGSTOP);
            std::string error;
            _exit(WriteWhole(path, bytes, error) ? 0 : 3);
        }
        int status = 0;
        if (m_child < 0 || waitpid(m_child, &status, 0) != m_child || !WIFSTOPPED(status))
            return;
        ptrace(PTRACE_SETOPTIONS, m_child, nullptr,
               reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
        m_stopped = RunToRenameEntry();
    }
    ~WriterStoppedAtRename() {
        if (m_child > 0 && !m_reaped) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
    }
    WriterStoppedAtRename(const WriterStoppedAtRename&) = delete;
    WriterStoppedAtRename& operator=(const WriterStoppedAtRename&) = delete;

    bool StoppedAtRename() const { return m_stopped; }
    void Kill() {
        kill(m_child, SIGKILL);
        waitpid(m_child, nullptr, 0);
        m_reaped = true;
    }
    // Lets the rename happen; the child's exit code.
    int Resume() {
        ptrace(PTRACE_DETACH, m_child, nullptr, nullptr);
        int status = 0;
        waitpid(m_child, &status, 0);
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    static bool IsRename(long number) {
        return number == SYS_rename || number == SYS_renameat || number == SYS_renameat2;
    }
    bool RunToRenameEntry() {
#if defined(__x86_64__)
        bool inSystemCall = false;
        int pendingSignal = 0;
        for (;;) {
            ptrace(PTRACE_SYSCALL, m_child, nullptr, reinterpret_cast<void*>(long(pendingSignal)));
            pendingSignal = 0;
            int status = 0;
            if (waitpid(m_child, &status, 0) != m_child || !WIFSTOPPED(status)) {
                m_reaped = true;
                return false;
            }
            if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
                pendingSignal = WSTOPSIG(status);
                continue;
            }
            inSystemCall = !inSystemCall;
            user_regs_struct registers {};
            ptrace(PTRACE_GETREGS, m_child, nullptr, &registers);
            if (inSystemCall && IsRename(long(registers.orig_rax)))
                return true;
        }
#else
        return false;
#endif
    }

    pid_t m_child = -1;
    bool m_stopped = false;
    bool m_reaped = false;
};

} // namespace

TEST(AtomicFileWriter, ACopyLeftByAKillBeforeTheRenameGoesAtTheNextWrite) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
#endif
    TemporaryFolder folder;
    folder.WriteFile("save.prj", "old\n");
    {
        WriterStoppedAtRename writer(folder.File("save.prj"), "killed\n");
        ASSERT_TRUE(writer.StoppedAtRename());
        writer.Kill();
    }
    const std::vector<std::string> afterKill = FolderEntries(folder.Path());
    EXPECT_EQ(folder.ReadFile("save.prj"), "old\n");
    ASSERT_EQ(afterKill.size(), 2u) << "the kill leaves the complete copy under a hidden name";
    EXPECT_EQ(afterKill[0].rfind(".save.prj.", 0), 0u) << afterKill[0];

    // Names that are not of the writer's making stay.
    folder.WriteFile(".save.prj.bak", "mine");
    folder.WriteFile(".other.prj.A1B2C3", "mine");
    std::string error;
    ASSERT_TRUE(WriteWhole(folder.File("save.prj"), "next\n", error)) << error;
    EXPECT_EQ(folder.ReadFile("save.prj"), "next\n");
    EXPECT_EQ(FolderEntries(folder.Path()),
              (std::vector<std::string>{".other.prj.A1B2C3", ".save.prj.bak", "save.prj"}));
}

TEST(AtomicFileWriter, AWriterOnItsWayIntoTheRenameKeepsItsFile) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
#endif
    TemporaryFolder folder;
    folder.WriteFile("busy.asm", "old\n");
    WriterStoppedAtRename writer(folder.File("busy.asm"), "theirs\n");
    ASSERT_TRUE(writer.StoppedAtRename());
    std::string error;
    ASSERT_TRUE(WriteWhole(folder.File("busy.asm"), "ours\n", error)) << error;
    EXPECT_EQ(writer.Resume(), 0) << "the other writer's hidden file was taken from it";
    EXPECT_EQ(folder.ReadFile("busy.asm"), "theirs\n");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"busy.asm"});
}

TEST(AtomicFileWriter, EveryHardLinkShowsTheNewBytes) {
    const std::string longer(100000, 'L');
    const std::vector<std::string> contents = {longer, "short\n", "", "again\n"};
    TemporaryFolder folder;
    folder.WriteFile("a.obj", "first\n");
    ASSERT_EQ(chmod(folder.File("a.obj").c_str(), 0640), 0);
    ASSERT_EQ(link(folder.File("a.obj").c_str(), folder.File("b.obj").c_str()), 0);
    struct stat before {};
    ASSERT_EQ(stat(folder.File("a.obj").c_str(), &before), 0);
    for (const std::string& bytes : contents) {
        std::string error;
        ASSERT_TRUE(WriteWhole(folder.File("a.obj"), bytes, error)) << error;
        EXPECT_EQ(folder.ReadFile("a.obj"), bytes);
        EXPECT_EQ(folder.ReadFile("b.obj"), bytes);
    }
    struct stat after {};
    ASSERT_EQ(stat(folder.File("b.obj").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"a.obj", "b.obj"}));
}

TEST(AtomicFileWriter, AFailedWriteLeavesEveryHardLinkWithTheOldBytes) {
    TemporaryFolder folder;
    folder.WriteFile("a.asm", "old\n");
    ASSERT_EQ(link(folder.File("a.asm").c_str(), folder.File("b.asm").c_str()), 0);
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool written = WriteWhole(folder.File("b.asm"), std::string(50000, 'x'), error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(folder.ReadFile("a.asm"), "old\n");
    EXPECT_EQ(folder.ReadFile("b.asm"), "old\n");
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"a.asm", "b.asm"}));
}

TEST(AtomicFileWriter, AHardLinkedFileTheUserMayNotWriteIsRefused) {
    TemporaryFolder folder;
    folder.WriteFile("a.prj", "old\n");
    ASSERT_EQ(link(folder.File("a.prj").c_str(), folder.File("b.prj").c_str()), 0);
    ASSERT_EQ(chmod(folder.File("a.prj").c_str(), 0444), 0);
    std::string error;
    EXPECT_FALSE(WriteWhole(folder.File("b.prj"), "new\n", error));
    EXPECT_EQ(error, "Permission denied");
    EXPECT_EQ(folder.ReadFile("a.prj"), "old\n");
}
