// Completing a save in place that was interrupted: the complete copy beside
// the file is copied in (or removed when the file holds it already) by
// every open of the file, but only while the file stands as the save left
// it and only from a copy that carries the record of a save of that very
// file; only a copy of the writer's own is taken, a completion killed in its
// turn is finished by the open after, a reader tells the user, and all of
// it holds on a file system without birth times.
#include "platform/AtomicFileWriter.h"
#include "platform/FileDescriptor.h"
#include "platform/InterruptedSave.h"
#include "platform/MessageHook.h"
#include "platform/Path.h"
#include "platform/PrintableText.h"
#include "platform/SaveRecord.h"
#include "platform/TextFileReader.h"
#include "tests/support/FileChangeTracer.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/KillSavesInPlace.h"
#include "tests/support/ReadThroughOurReader.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testsupport::FolderEntries;
using testsupport::TemporaryFolder;

namespace {

constexpr std::size_t kPage = 4096;

std::string Pattern(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char(seed + char(i % 23));
    return bytes;
}

struct stat StatusOf(const std::string& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info;
}

std::string CopyNameOf(const std::string& path) {
    return platform::PathFileName(platform::CompleteCopyPath(path, StatusOf(path)),
                                  platform::Backslash::Character);
}

// A file "a.asm" with a second link "b.asm", and beside them the complete
// copy of a save of it, with the record the writer gives it, as a kill left
// them after the given number of pages of the copy into the file (which is
// grown first when the new content is longer, as the writer grows it).
class InterruptedSave {
public:
    InterruptedSave(const std::string& old, const std::string& complete, std::size_t pagesCopied) {
        m_folder.WriteFile("a.asm", old);
        link(File("a.asm").c_str(), File("b.asm").c_str());
        m_copyName = CopyNameOf(File("a.asm"));
        m_folder.WriteFile("copy.tmp", complete);
        {
            const platform::FileDescriptor copy(open(File("copy.tmp").c_str(), O_RDWR));
            const platform::FileDescriptor target(open(File("a.asm").c_str(), O_RDONLY));
            std::string error;
            m_recorded =
                platform::SaveRecord::Append(copy.Get(), complete.size(), target.Get(), error);
        }
        rename(File("copy.tmp").c_str(), File(m_copyName).c_str());
        const platform::FileDescriptor target(open(File("a.asm").c_str(), O_WRONLY));
        if (complete.size() > old.size())
            m_recorded = m_recorded && ftruncate(target.Get(), off_t(complete.size())) == 0;
        const std::size_t copied = std::min(complete.size(), pagesCopied * kPage);
        m_recorded =
            m_recorded && pwrite(target.Get(), complete.data(), copied, 0) == ssize_t(copied);
        m_torn = Read("a.asm");
    }
    bool Recorded() const { return m_recorded; }
    const TemporaryFolder& Folder() const { return m_folder; }
    std::string File(const std::string& name) const { return m_folder.File(name); }
    std::string Read(const std::string& name) const { return m_folder.ReadFile(name); }
    const std::string& CopyName() const { return m_copyName; }
    const std::string& Torn() const { return m_torn; }
    bool OneFile() const {
        return StatusOf(File("a.asm")).st_ino == StatusOf(File("b.asm")).st_ino &&
               StatusOf(File("a.asm")).st_nlink == 2;
    }
    std::vector<std::string> Entries() const { return FolderEntries(m_folder.Path()); }

private:
    TemporaryFolder m_folder;
    std::string m_copyName;
    std::string m_torn;
    bool m_recorded = false;
};

const std::vector<std::string> kBothNames = {"a.asm", "b.asm"};

std::string CompletedNotice(const std::string& path) {
    return platform::InsertedText(path) +
           " was completed from the copy that an interrupted save left beside it";
}

struct Opener {
    const char* what;
    bool reads;
    std::function<bool(const std::string&)> open;
};

const std::vector<Opener>& OurOpeners() {
    static const std::vector<Opener> openers = {
        {"binary reader", true, testsupport::ReadThroughOurReader},
        {"text reader", true,
         [](const std::string& path) {
             platform::TextFileReader reader;
             return reader.Open(path);
         }},
        {"writer, discarded", false,
         [](const std::string& path) {
             platform::AtomicFileWriter writer;
             return writer.Open(path);
         }},
    };
    return openers;
}

bool SaveWhole(const std::string& path, const std::string& bytes) {
    platform::AtomicFileWriter writer;
    return writer.Open(path, platform::Durability::Rebuilt) && writer.Write(bytes) &&
           writer.Commit();
}

} // namespace

TEST(InterruptedSave, EveryOpenOfOursCompletesTheFileFromItsCopyAndAReaderSaysSo) {
    const std::string old = Pattern(6000, 'o');
    const std::string complete = Pattern(3 * kPage + 100, 'N');
    for (const Opener& opener : OurOpeners()) {
        // Through either name, and through a symbolic link to one; torn
        // before the first page and after it.
        for (const char* name : {"a.asm", "b.asm", "link.asm"}) {
            for (const std::size_t pages : {0u, 1u, 3u}) {
                const std::string what =
                    std::string(opener.what) + " " + name + " " + std::to_string(pages);
                InterruptedSave save(old, complete, pages);
                ASSERT_TRUE(save.Recorded()) << what;
                ASSERT_EQ(symlink("b.asm", save.File("link.asm").c_str()), 0);
                platform::RecordingMessageHook hook;
                const platform::ScopedMessageHook scope(hook);
                ASSERT_TRUE(opener.open(save.File(name))) << what;
                EXPECT_EQ(save.Read("a.asm"), complete) << what;
                EXPECT_EQ(save.Read("b.asm"), complete) << what;
                EXPECT_TRUE(save.OneFile()) << what;
                EXPECT_EQ(save.Entries(), (std::vector<std::string>{"a.asm", "b.asm", "link.asm"}))
                    << what;
                // Said once by a reader; a writer replaces the content at once.
                const auto messages = hook.Messages();
                ASSERT_EQ(messages.size(), opener.reads ? 1u : 0u) << what;
                if (opener.reads) {
                    EXPECT_EQ(messages[0].caption, "Warning");
                    EXPECT_EQ(messages[0].text, CompletedNotice(save.File(name)));
                    EXPECT_EQ(messages[0].icon, platform::MessageIcon::Warning);
                    ASSERT_TRUE(opener.open(save.File(name)));
                    EXPECT_EQ(hook.Messages().size(), 1u) << what;
                }
            }
        }
    }
    // Killed after the copy was in, before it was removed: the copy goes and
    // the file is not written at all, so a read-only one is no obstacle.
    // Killed before the first byte changed: the file keeps its old content.
    {
        const InterruptedSave done(complete, complete, 4);
        const InterruptedSave untouched(old, old.substr(0, 100), 0);
        for (const InterruptedSave* save : {&done, &untouched}) {
            const std::string before = save->Read("a.asm");
            const struct stat status = StatusOf(save->File("a.asm"));
            ASSERT_EQ(chmod(save->File("a.asm").c_str(), 0444), 0);
            platform::RecordingMessageHook hook;
            const platform::ScopedMessageHook scope(hook);
            EXPECT_TRUE(testsupport::ReadThroughOurReader(save->File("b.asm")));
            EXPECT_EQ(save->Entries(), kBothNames);
            EXPECT_EQ(save->Read("a.asm"), before);
            EXPECT_EQ(StatusOf(save->File("a.asm")).st_mtim.tv_nsec, status.st_mtim.tv_nsec);
            EXPECT_TRUE(hook.Messages().empty());
        }
    }
}

// The notice comes once the copy is gone: a box left open while the user
// reads it holds up no other program that opens the file.
TEST(InterruptedSave, TheNoticeComesOnceTheCopyIsGone) {
    InterruptedSave save(Pattern(6000, 'o'), Pattern(3 * kPage + 100, 'N'), 1);
    struct EntriesWhenShown final : platform::MessageHook {
        const InterruptedSave* save = nullptr;
        std::vector<std::vector<std::string>> seen;
        void ShowMessage(std::string_view, std::string_view, platform::MessageIcon) override {
            seen.push_back(save->Entries());
        }
        void Beep() override {}
    } hook;
    hook.save = &save;
    const platform::ScopedMessageHook scope(hook);
    ASSERT_TRUE(testsupport::ReadThroughOurReader(save.File("a.asm")));
    EXPECT_EQ(hook.seen, (std::vector<std::vector<std::string>>{kBothNames}));
}

TEST(InterruptedSave, ACopyThatIsNotTheWritersOwnIsLeftAlone) {
    struct Case {
        const char* what;
        std::function<bool(InterruptedSave&)> spoil;
    };
    const Case cases[] = {
        {"another user's file",
         [](InterruptedSave& save) {
             return chown(save.File(save.CopyName()).c_str(), 4321, 4321) == 0;
         }},
        {"a second name of another file",
         [](InterruptedSave& save) {
             return link(save.File(save.CopyName()).c_str(), save.File("keep.txt").c_str()) == 0;
         }},
        {"a folder",
         [](InterruptedSave& save) {
             return unlink(save.File(save.CopyName()).c_str()) == 0 &&
                    mkdir(save.File(save.CopyName()).c_str(), 0755) == 0;
         }},
        {"a symbolic link",
         [](InterruptedSave& save) {
             save.Folder().WriteFile("keep.txt", "mine\n");
             return unlink(save.File(save.CopyName()).c_str()) == 0 &&
                    symlink("keep.txt", save.File(save.CopyName()).c_str()) == 0;
         }},
    };
    for (const Case& c : cases) {
        InterruptedSave save(Pattern(5000, 'o'), Pattern(9000, 'N'), 1);
        if (!c.spoil(save)) {
            ASSERT_NE(geteuid(), 0u) << c.what; // only a user may not give a file away
            continue;
        }
        const std::vector<std::string> before = save.Entries();
        std::string error;
        EXPECT_TRUE(platform::CompleteInterruptedSave(save.File("a.asm"), error)) << c.what;
        EXPECT_TRUE(testsupport::ReadThroughOurReader(save.File("b.asm"))) << c.what;
        EXPECT_EQ(save.Read("a.asm"), save.Torn()) << c.what;
        EXPECT_EQ(save.Entries(), before) << c.what;
    }
    // A copy names the one file it completes: another file beside it is not
    // touched by it.
    InterruptedSave save(Pattern(5000, 'o'), Pattern(9000, 'N'), 1);
    save.Folder().WriteFile("c.asm", "other\n");
    EXPECT_TRUE(testsupport::ReadThroughOurReader(save.File("c.asm")));
    EXPECT_EQ(save.Read("c.asm"), "other\n");
    EXPECT_EQ(save.Entries().size(), 4u);
}

// A file that only has the name of a copy (an archive, a clone or a copied
// folder can bring one along; the inode number is all it takes) is never
// applied, whatever it holds: nothing ties it to a save of this file. Being
// in the writer's naming and held by no save, it goes.
TEST(InterruptedSave, AFileNamedLikeACopyIsNeverAppliedWithoutTheRecordOfASaveOfThatFile) {
    struct Plant {
        const char* what;
        std::function<bool(const TemporaryFolder&, const std::string&)> make;
    };
    const auto writeAs = [](const std::string& path, const std::string& bytes) {
        return testsupport::detail::WriteRaw(path, bytes);
    };
    const Plant plants[] = {
        {"empty",
         [&](const TemporaryFolder&, const std::string& copy) { return writeAs(copy, ""); }},
        {"3 GB sparse",
         [&](const TemporaryFolder&, const std::string& copy) {
             return writeAs(copy, "") && truncate(copy.c_str(), off_t(3) << 30) == 0;
         }},
        {"a whole file, no record",
         [&](const TemporaryFolder&, const std::string& copy) {
             return writeAs(copy, Pattern(9000, 'P'));
         }},
        // A real copy, but of a save of another file.
        {"the record of another file",
         [&](const TemporaryFolder& folder, const std::string& copy) {
             folder.WriteFile("other.asm", Pattern(9000, 'x'));
             folder.WriteFile("other.tmp", Pattern(9000, 'P'));
             const platform::FileDescriptor copyFile(
                 open(folder.File("other.tmp").c_str(), O_RDWR));
             const platform::FileDescriptor target(
                 open(folder.File("other.asm").c_str(), O_RDONLY));
             std::string error;
             return platform::SaveRecord::Append(copyFile.Get(), 9000, target.Get(), error) &&
                    rename(folder.File("other.tmp").c_str(), copy.c_str()) == 0;
         }},
    };
    for (const Plant& plant : plants) {
        for (const Opener& opener : OurOpeners()) {
            for (const bool linked : {false, true}) {
                const std::string what =
                    std::string(plant.what) + ", " + opener.what + (linked ? ", linked" : "");
                TemporaryFolder folder;
                const std::string source = Pattern(6000, 's');
                folder.WriteFile("main.asm", source);
                if (linked) {
                    ASSERT_EQ(link(folder.File("main.asm").c_str(), folder.File("x.asm").c_str()),
                              0);
                }
                const std::string copy = folder.File(CopyNameOf(folder.File("main.asm")));
                ASSERT_TRUE(plant.make(folder, copy)) << what;
                platform::RecordingMessageHook hook;
                const platform::ScopedMessageHook scope(hook);
                ASSERT_TRUE(opener.open(folder.File("main.asm"))) << what;
                EXPECT_EQ(folder.ReadFile("main.asm"), source) << what;
                EXPECT_EQ(StatusOf(folder.File("main.asm")).st_size, off_t(source.size())) << what;
                EXPECT_FALSE(folder.Exists(CopyNameOf(folder.File("main.asm")))) << what;
                EXPECT_TRUE(hook.Messages().empty()) << what;
            }
        }
    }
    // A copy whose content changed after its record was taken is no longer
    // the save's.
    InterruptedSave damaged(Pattern(5000, 'o'), Pattern(9000, 'N'), 1);
    const platform::FileDescriptor copy(open(damaged.File(damaged.CopyName()).c_str(), O_WRONLY));
    ASSERT_EQ(pwrite(copy.Get(), "x", 1, 100), 1);
    EXPECT_TRUE(testsupport::ReadThroughOurReader(damaged.File("a.asm")));
    EXPECT_EQ(damaged.Read("b.asm"), damaged.Torn());
    EXPECT_EQ(damaged.Entries(), kBothNames);
}

// The completion is itself a copy into the file: a kill at any of its steps
// leaves the copy for the open after, which finishes the job.
TEST(InterruptedSave, ACompletionKilledAtAnyStepIsFinishedByTheOpenAfter) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    const std::string old(200000, 'o');
    const std::string complete(300000, 'N');
    int changes = 0;
    {
        InterruptedSave save(old, complete, 17);
        testsupport::FileChangeTracer whole(
            [&] { return testsupport::ReadThroughOurReader(save.File("a.asm")) ? 0 : 3; });
        changes = whole.CountToEnd();
        EXPECT_TRUE(save.Read("b.asm") == complete);
    }
    ASSERT_GE(changes, 5); // five writes, flush, remove
    for (int point = 0; point < changes; ++point) {
        InterruptedSave save(old, complete, 17);
        {
            testsupport::FileChangeTracer traced(
                [&] { return testsupport::ReadThroughOurReader(save.File("a.asm")) ? 0 : 3; });
            ASSERT_TRUE(traced.RunToChange(point)) << point;
            traced.Kill();
        }
        ASSERT_TRUE(testsupport::ReadThroughOurReader(save.File("b.asm"))) << point;
        EXPECT_TRUE(save.Read("a.asm") == complete) << point;
        EXPECT_TRUE(save.OneFile()) << point;
        EXPECT_EQ(save.Entries(), kBothNames) << point;
    }
}

// Once no name in its folder carries the file a copy completes (the names
// were removed or replaced by other programs), the next save there removes
// it; while one does, the copy waits for that name's next open.
TEST(InterruptedSave, ACopyIsKeptWhileANameInItsFolderNeedsIt) {
    const std::string complete = Pattern(9000, 'N');
    InterruptedSave save(Pattern(5000, 'o'), complete, 1);
    ASSERT_EQ(unlink(save.File("a.asm").c_str()), 0);
    save.Folder().WriteFile("a.asm", "replaced\n");
    platform::AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(save.File("a.asm")) && writer.Write("saved\n") && writer.Commit())
        << writer.Error();
    EXPECT_EQ(save.Entries(), (std::vector<std::string>{save.CopyName(), "a.asm", "b.asm"}));
    EXPECT_TRUE(testsupport::ReadThroughOurReader(save.File("b.asm")));
    EXPECT_EQ(save.Read("b.asm"), complete);
    EXPECT_EQ(save.Read("a.asm"), "saved\n");
    EXPECT_EQ(save.Entries(), kBothNames);

    InterruptedSave orphan(Pattern(5000, 'o'), complete, 1);
    ASSERT_EQ(unlink(orphan.File("b.asm").c_str()), 0);
    ASSERT_EQ(unlink(orphan.File("a.asm").c_str()), 0);
    ASSERT_TRUE(writer.Open(orphan.File("a.asm")) && writer.Write("fresh\n") && writer.Commit())
        << writer.Error();
    EXPECT_EQ(orphan.Read("a.asm"), "fresh\n");
    EXPECT_EQ(orphan.Entries(), std::vector<std::string>{"a.asm"});
}

namespace {

// The two names of one listing in two folders, d1/main.lst and
// d2/main.lst, and a save of it through d1 killed inside its copy.
class KilledLinkedSave {
public:
    KilledLinkedSave(const std::string& root, const std::string& old, const std::string& killed,
                     int writesDone)
        : m_first(root + "/d1/main.lst"), m_second(root + "/d2/main.lst") {
        mkdir((root + "/d1").c_str(), 0755);
        mkdir((root + "/d2").c_str(), 0755);
        m_ready = testsupport::detail::WriteRaw(m_first, old) &&
                  link(m_first.c_str(), m_second.c_str()) == 0 &&
                  testsupport::KillSaveAtWriteInto([&] { return SaveWhole(m_first, killed); },
                                                   m_first, writesDone) &&
                  FolderEntries(root + "/d1").size() == 2;
    }
    bool Ready() const { return m_ready; }
    const std::string& First() const { return m_first; }
    const std::string& Second() const { return m_second; }
    bool OneFile() const {
        return StatusOf(m_first).st_ino == StatusOf(m_second).st_ino &&
               StatusOf(m_first).st_nlink == 2;
    }

private:
    std::string m_first;
    std::string m_second;
    bool m_ready = false;
};

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    testsupport::ReadWholeFile(path, bytes);
    return bytes;
}

// Each way another program can write the file whole after the kill.
struct LaterWrite {
    const char* what;
    std::function<bool(const KilledLinkedSave&, const std::string& later)> write;
};

const std::vector<LaterWrite>& LaterWrites() {
    static const std::vector<LaterWrite> ways = {
        {"cp through the same name",
         [](const KilledLinkedSave& save, const std::string& later) {
             const std::string from = save.First() + ".restored";
             const bool copied =
                 testsupport::detail::WriteRaw(from, later) &&
                 testsupport::RunProgram({"/bin/cp", from, save.First()}).exitCode == 0;
             unlink(from.c_str());
             return copied;
         }},
        {"a save of ours through the other folder",
         [](const KilledLinkedSave& save, const std::string& later) {
             return SaveWhole(save.Second(), later);
         }},
        {"written in place through the other name",
         [](const KilledLinkedSave& save, const std::string& later) {
             return testsupport::detail::WriteRaw(save.Second(), later);
         }},
    };
    return ways;
}

void ExpectLaterWritesAreKept(const std::string& root) {
    const std::string old = Pattern(300000, 'a');
    const std::string killed = Pattern(400000, 'K');
    for (const LaterWrite& way : LaterWrites()) {
        // A new content, and the old one put back.
        for (const std::string& later : {Pattern(250000, 'L'), old}) {
            for (const int writesDone : {0, 1, 3}) {
                const std::string what = std::string(way.what) +
                                         (later == old ? ", old" : ", new") + ", killed after " +
                                         std::to_string(writesDone);
                const std::string folder = root + "/" + std::to_string(writesDone);
                mkdir(folder.c_str(), 0755);
                KilledLinkedSave save(folder, old, killed, writesDone);
                ASSERT_TRUE(save.Ready()) << what;
                ASSERT_TRUE(way.write(save, later)) << what;
                platform::RecordingMessageHook hook;
                const platform::ScopedMessageHook scope(hook);
                ASSERT_TRUE(testsupport::ReadThroughOurReader(save.First())) << what;
                EXPECT_TRUE(ReadBytes(save.First()) == later) << what;
                EXPECT_TRUE(ReadBytes(save.Second()) == later) << what;
                EXPECT_TRUE(save.OneFile()) << what;
                EXPECT_EQ(FolderEntries(folder + "/d1"), std::vector<std::string>{"main.lst"})
                    << what;
                EXPECT_EQ(FolderEntries(folder + "/d2"), std::vector<std::string>{"main.lst"})
                    << what;
                EXPECT_TRUE(hook.Messages().empty()) << what;
                unlink(save.First().c_str());
                unlink(save.Second().c_str());
            }
        }
    }
}

} // namespace

// Content written after the kill, by any program through any name, is
// what the user wants now: the stale copy must never turn it back.
TEST(InterruptedSave, AFileWrittenWholeAfterTheKillIsNeverTurnedBack) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    TemporaryFolder root;
    ExpectLaterWritesAreKept(root.Path());
}

namespace {

// An ext4 file system made with 128-byte inodes, which keep no birth times
// and whole seconds only, on a loop device under a temporary folder; it
// needs a privileged process and the system's tools for it.
class FileSystemWithoutBirthTimes {
public:
    FileSystemWithoutBirthTimes() : m_mountPoint(m_folder.File("mnt")) {
        const std::string makeFs = FirstExisting({"/usr/sbin/mkfs.ext4", "/sbin/mkfs.ext4"});
        const std::string mount = FirstExisting({"/usr/bin/mount", "/bin/mount"});
        const std::string image = m_folder.File("fs.img");
        m_folder.MakeFolder("mnt");
        if (geteuid() != 0 || makeFs.empty() || mount.empty() ||
            !testsupport::detail::WriteRaw(image, "") || truncate(image.c_str(), 64 << 20) != 0 ||
            testsupport::RunProgram({makeFs, "-q", "-F", "-I", "128", image}).exitCode != 0 ||
            testsupport::RunProgram({mount, "-o", "loop", image, m_mountPoint}).exitCode != 0)
            return;
        m_mounted = true;
        struct statx born {};
        m_withoutBirthTimes = statx(AT_FDCWD, m_mountPoint.c_str(), 0, STATX_BTIME, &born) == 0 &&
                              (born.stx_mask & STATX_BTIME) == 0;
    }
    ~FileSystemWithoutBirthTimes() {
        if (m_mounted)
            testsupport::RunProgram(
                {FirstExisting({"/usr/bin/umount", "/bin/umount"}), m_mountPoint});
    }
    FileSystemWithoutBirthTimes(const FileSystemWithoutBirthTimes&) = delete;
    FileSystemWithoutBirthTimes& operator=(const FileSystemWithoutBirthTimes&) = delete;

    bool Ready() const { return m_mounted && m_withoutBirthTimes; }
    const std::string& Path() const { return m_mountPoint; }

private:
    static std::string FirstExisting(const std::vector<std::string>& candidates) {
        for (const std::string& candidate : candidates)
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
        return std::string();
    }

    TemporaryFolder m_folder;
    std::string m_mountPoint;
    bool m_mounted = false;
    bool m_withoutBirthTimes = false;
};

} // namespace

// Nothing in the completion rests on birth times or fine time stamps: on a
// file system with neither, a torn file is completed, content written since
// is kept, and a file made later under the same inode number is not taken
// for the one the copy was made for.
TEST(InterruptedSave, OnAFileSystemWithoutBirthTimesOnlyATornFileIsCompleted) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    const FileSystemWithoutBirthTimes fileSystem;
    if (!fileSystem.Ready())
        GTEST_SKIP() << "no file system without birth times could be mounted here";
    const std::string old = Pattern(300000, 'a');
    const std::string killed = Pattern(400000, 'K');

    const std::string torn = fileSystem.Path() + "/torn";
    mkdir(torn.c_str(), 0755);
    KilledLinkedSave save(torn, old, killed, 2);
    ASSERT_TRUE(save.Ready());
    ASSERT_TRUE(testsupport::ReadThroughOurReader(save.First()));
    EXPECT_TRUE(ReadBytes(save.Second()) == killed);
    EXPECT_EQ(FolderEntries(torn + "/d1"), std::vector<std::string>{"main.lst"});

    ExpectLaterWritesAreKept(fileSystem.Path());

    const std::string reused = fileSystem.Path() + "/reused";
    mkdir(reused.c_str(), 0755);
    KilledLinkedSave gone(reused, old, killed, 2);
    ASSERT_TRUE(gone.Ready());
    const ino_t inode = StatusOf(gone.First()).st_ino;
    ASSERT_EQ(unlink(gone.First().c_str()), 0);
    ASSERT_EQ(unlink(gone.Second().c_str()), 0);
    const std::string later = Pattern(400000, 'L');
    const std::string fresh = reused + "/d1/fresh.lst";
    ASSERT_TRUE(testsupport::detail::WriteRaw(fresh, later));
    ASSERT_EQ(link(fresh.c_str(), (reused + "/d1/again.lst").c_str()), 0);
    const bool inodeReused = StatusOf(fresh).st_ino == inode;
    RecordProperty("InodeReused", inodeReused ? "yes" : "no");
    ASSERT_TRUE(testsupport::ReadThroughOurReader(fresh));
    EXPECT_TRUE(ReadBytes(fresh) == later);
    if (inodeReused) {
        EXPECT_EQ(FolderEntries(reused + "/d1"),
                  (std::vector<std::string>{"again.lst", "fresh.lst"}));
    }
}
