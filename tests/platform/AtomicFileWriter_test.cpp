// Replacing a file: files and folders the user may not write, a process
// killed in the last step of a save, files with more than one hard link and
// saves of them killed at any step, and what is flushed to disk.
#include "platform/AtomicFileWriter.h"
#include "platform/BinaryIO.h"
#include "platform/InterruptedSave.h"
#include "tests/support/FileChangeTracer.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/KillSavesInPlace.h"
#include "tests/support/ReadThroughOurReader.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <thread>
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

namespace {

std::string Pattern(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char(seed + char(i % 23));
    return bytes;
}

} // namespace

// Every step of a save in place, and every write of its copy into the file,
// can be where the process dies: the next open of the file by a program of
// ours finds each name with the old or the new content, and nothing beside.
TEST(AtomicFileWriter, ASaveInPlaceKilledAtAnyStepIsOldOrNewAfterTheNextOpen) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    struct Case {
        const char* what;
        std::size_t oldSize;
        std::size_t newSize;
        platform::Durability durability;
    };
    const Case cases[] = {
        {"growing, flushed", 150000, 330000, platform::Durability::Flushed},
        {"shrinking, flushed", 330000, 70000, platform::Durability::Flushed},
        {"growing, rebuilt", 100000, 200000, platform::Durability::Rebuilt},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        testsupport::KillSavesInPlaceSetup setup;
        setup.folder = folder.Path();
        setup.name = "main.asm";
        setup.otherName = "link.asm";
        setup.oldBytes = Pattern(c.oldSize, 'a');
        setup.newBytes = Pattern(c.newSize, 'A');
        setup.save = [&] {
            AtomicFileWriter writer;
            return writer.Open(folder.File("main.asm"), c.durability) &&
                   writer.Write(setup.newBytes) && writer.Commit();
        };
        setup.open = [&] { return testsupport::ReadThroughOurReader(folder.File("main.asm")); };
        const testsupport::KillSavesInPlaceResult result = testsupport::KillSavesInPlace(setup);
        EXPECT_EQ(result.faults, std::vector<std::string>()) << c.what;
        EXPECT_EQ(result.kills, result.changes) << c.what;
        // The kills inside the copy tore the file until it was opened.
        EXPECT_GE(result.tornUntilOpened, 2) << c.what;
        EXPECT_GT(result.leftOld, 0) << c.what;
        EXPECT_GT(result.leftNew, 0) << c.what;
        RecordProperty(std::string("Kills ") + c.what, result.kills);
        RecordProperty(std::string("TornUntilOpened ") + c.what, result.tornUntilOpened);
    }
}

// The promise of the header: the user's own files are flushed before they
// take the target's name (in place: before the file's first byte changes)
// and the folder after; what a build makes again is never flushed.
TEST(AtomicFileWriter, TheUsersFilesAreFlushedBeforeTheyTakeTheNameAndTheFolderAfter) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    const auto calls = [](const std::string& path, platform::Durability durability) {
        testsupport::FileChangeTracer traced([&] {
            AtomicFileWriter writer;
            return writer.Open(path, durability) && writer.Write("new\n") && writer.Commit() ? 0
                                                                                             : 3;
        });
        EXPECT_GT(traced.CountToEnd(), 0);
        std::string names;
        for (const long call : traced.Calls()) {
            switch (call) {
            case SYS_fsync:
            case SYS_fdatasync:
                names += "flush ";
                break;
            case SYS_rename:
            case SYS_renameat:
            case SYS_renameat2:
                names += "rename ";
                break;
            case SYS_link:
            case SYS_linkat:
                names += "link ";
                break;
            case SYS_unlink:
            case SYS_unlinkat:
                names += "remove ";
                break;
            case SYS_pwrite64:
                names += "copy ";
                break;
            default:
                names += "write ";
                break;
            }
        }
        return names;
    };
    TemporaryFolder folder;
    folder.WriteFile("one.prj", "old\n");
    EXPECT_EQ(calls(folder.File("one.prj"), platform::Durability::Flushed),
              "write flush link rename flush ");
    EXPECT_EQ(calls(folder.File("one.prj"), platform::Durability::Rebuilt), "write link rename ");
    ASSERT_EQ(link(folder.File("one.prj").c_str(), folder.File("two.prj").c_str()), 0);
    // Written with the record of the save after it, flushed, named
    // complete, the name flushed; copied in and flushed; the copy removed.
    EXPECT_EQ(calls(folder.File("one.prj"), platform::Durability::Flushed),
              "write write flush link flush copy flush remove ");
    EXPECT_EQ(calls(folder.File("one.prj"), platform::Durability::Rebuilt),
              "write write link copy remove ");
    EXPECT_EQ(folder.ReadFile("two.prj"), "new\n");
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"one.prj", "two.prj"}));
}

// The system lets a privileged process create files in any folder: the
// folder's mode bits then decide as they would for a user (here the tests
// usually run as root; as a user, the system itself refuses the same). A
// file the user may write is refused for its folder, and the refusal says
// so of the folder.
TEST(AtomicFileWriter, ASaveIntoAFolderTheUserMayNotWriteIsRefused) {
    RecordProperty("RunAsRoot", geteuid() == 0 ? "yes" : "no");
    struct Case {
        mode_t folderMode;
        bool saved;
    };
    for (const Case& c : {Case{0555, false}, Case{0500, false}, Case{0755, true}}) {
        for (const bool existing : {false, true}) {
            for (const bool linked : {false, true}) {
                if (linked && !existing)
                    continue;
                TemporaryFolder top;
                top.MakeFolder("ro");
                if (existing)
                    top.WriteFile("ro/a.asm", "old\n");
                if (linked) {
                    ASSERT_EQ(link(top.File("ro/a.asm").c_str(), top.File("ro/b.asm").c_str()), 0);
                }
                const std::vector<std::string> before = FolderEntries(top.File("ro"));
                ASSERT_EQ(chmod(top.File("ro").c_str(), c.folderMode), 0);
                std::string error;
                const bool saved = WriteWhole(top.File("ro/a.asm"), "new\n", error);
                ASSERT_EQ(chmod(top.File("ro").c_str(), 0755), 0);
                const std::string what = std::to_string(c.folderMode) +
                                         (existing ? " existing" : " new") +
                                         (linked ? " linked" : "");
                EXPECT_EQ(saved, c.saved) << what;
                if (c.saved)
                    continue;
                EXPECT_EQ(error, "The folder " + top.File("ro") +
                                     " does not allow the new file that a safe save needs: "
                                     "Permission denied")
                    << what;
                EXPECT_EQ(FolderEntries(top.File("ro")), before) << what;
                if (existing) {
                    EXPECT_EQ(top.ReadFile("ro/a.asm"), "old\n") << what;
                }
            }
        }
    }
}

// A save still running holds its complete copy: no other save takes it,
// a reader waits for the save to end and reads what it wrote, and the
// running save ends as it would alone.
TEST(AtomicFileWriter, ACopyHeldByASaveStillRunningIsLeftToItAndWaitedFor) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    TemporaryFolder folder;
    const std::string oldBytes = Pattern(200000, 'a');
    const std::string newBytes = Pattern(300000, 'A');
    folder.WriteFile("a.lst", oldBytes);
    ASSERT_EQ(link(folder.File("a.lst").c_str(), folder.File("b.lst").c_str()), 0);
    testsupport::FileChangeTracer running([&] {
        AtomicFileWriter writer;
        return writer.Open(folder.File("a.lst")) && writer.Write(newBytes) && writer.Commit() ? 0
                                                                                            : 3;
    });
    // Stopped in the middle of its copy into the file.
    ASSERT_TRUE(running.RunToWriteInto(folder.File("a.lst"), 2));
    const std::vector<std::string> during = FolderEntries(folder.Path());
    ASSERT_EQ(during.size(), 3u);
    EXPECT_TRUE(platform::IsCompleteCopyName(during[0])) << during[0];

    std::string error;
    EXPECT_FALSE(WriteWhole(folder.File("a.lst"), "mine\n", error));
    EXPECT_EQ(error, "The file is being saved by another program");
    EXPECT_EQ(FolderEntries(folder.Path()), during);

    std::atomic<bool> started{false};
    std::atomic<bool> read{false};
    std::vector<uint8_t> bytes;
    std::thread reader([&] {
        started = true;
        std::string readError;
        read = platform::ReadBinaryFile(folder.File("b.lst"), bytes, readError);
    });
    while (!started)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(read) << "the reader did not wait for the save";
    EXPECT_EQ(running.Finish(), 0);
    reader.join();
    EXPECT_TRUE(read);
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == newBytes);
    EXPECT_TRUE(folder.ReadFile("a.lst") == newBytes);
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"a.lst", "b.lst"}));
}

// A save that holds its copy for longer (stopped, say) is waited for a
// bounded time only: then the file is read as it stands, and the copy is
// left to the save.
TEST(AtomicFileWriter, AReaderWaitsForASaveStillRunningAtMostFiveSeconds) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    TemporaryFolder folder;
    const std::string oldBytes = Pattern(200000, 'a');
    folder.WriteFile("a.lst", oldBytes);
    ASSERT_EQ(link(folder.File("a.lst").c_str(), folder.File("b.lst").c_str()), 0);
    testsupport::FileChangeTracer running([&] {
        AtomicFileWriter writer;
        return writer.Open(folder.File("a.lst")) && writer.Write(Pattern(300000, 'A')) &&
                       writer.Commit()
                   ? 0
                   : 3;
    });
    ASSERT_TRUE(running.RunToWriteInto(folder.File("a.lst"), 2));
    const std::string torn = folder.ReadFile("a.lst");
    const std::vector<std::string> during = FolderEntries(folder.Path());
    const auto begin = std::chrono::steady_clock::now();
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(platform::ReadBinaryFile(folder.File("b.lst"), bytes, error)) << error;
    const auto waited = std::chrono::steady_clock::now() - begin;
    EXPECT_GE(waited, platform::kSaveInProgressWait);
    EXPECT_LT(waited, platform::kSaveInProgressWait + std::chrono::seconds(5));
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == torn);
    EXPECT_EQ(FolderEntries(folder.Path()), during);
}

namespace {

// Runs work in a child process in which fallocate fails for lack of room
// and ftruncate to the given length fails too (a seccomp filter, so the
// code under test runs unchanged); work's answer becomes the exit code, 99
// when the filter could not be installed.
int RunWhereTheRoomAndTheShrinkFail(off_t shrinkLength, const std::function<int()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        const auto low = std::uint32_t(std::uint64_t(shrinkLength) & 0xFFFFFFFFu);
        const auto high = std::uint32_t(std::uint64_t(shrinkLength) >> 32);
        sock_filter program[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fallocate, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSPC),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_ftruncate, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, low, 0, 3),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1]) + 4),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, high, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog filter = {static_cast<unsigned short>(std::size(program)), program};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
            _exit(99);
        _exit(work());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// A full disk found while the room for a longer content is taken: when the
// file cannot be put back to its old size either, it was changed (it
// holds zeros at its end), so the save says so and keeps the complete copy,
// from which the next open completes the file.
TEST(AtomicFileWriter, AGrownFileThatCannotBeShrunkBackIsTornAndKeepsItsCopy) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
#endif
    TemporaryFolder folder;
    const std::string oldBytes = Pattern(10000, 'a');
    const std::string newBytes = Pattern(30000, 'A');
    folder.WriteFile("a.obj", oldBytes);
    ASSERT_EQ(link(folder.File("a.obj").c_str(), folder.File("b.obj").c_str()), 0);
    const int answer = RunWhereTheRoomAndTheShrinkFail(off_t(oldBytes.size()), [&] {
        std::string error;
        const bool saved = WriteWhole(folder.File("a.obj"), newBytes, error);
        return saved ? 0 : error == "No space left on device" ? 1 : 2;
    });
    if (answer == 99)
        GTEST_SKIP() << "no seccomp filter could be installed here";
    EXPECT_EQ(answer, 1);
    const std::vector<std::string> entries = FolderEntries(folder.Path());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(platform::IsCompleteCopyName(entries[0])) << entries[0];
    EXPECT_EQ(folder.ReadFile("b.obj"),
              oldBytes + std::string(newBytes.size() - oldBytes.size(), '\0'));

    EXPECT_TRUE(testsupport::ReadThroughOurReader(folder.File("b.obj")));
    EXPECT_EQ(folder.ReadFile("a.obj"), newBytes);
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"a.obj", "b.obj"}));
}
