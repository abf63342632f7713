// Completing a save in place that was interrupted: the complete copy beside
// the file is copied in (or removed when the file holds it already) by
// every open of the file, only a copy of the writer's own is taken, and a
// completion killed in its turn is finished by the open after.
#include "platform/AtomicFileWriter.h"
#include "platform/InterruptedSave.h"
#include "platform/Path.h"
#include "platform/TextFileReader.h"
#include "tests/support/FileChangeTracer.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/ReadThroughOurReader.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testsupport::FolderEntries;
using testsupport::TemporaryFolder;

namespace {

// A file "a.asm" with a second link "b.asm", and beside them the complete
// copy of a save of it that was killed while copying.
class InterruptedSave {
public:
    InterruptedSave(const std::string& current, const std::string& complete) {
        m_folder.WriteFile("a.asm", current);
        link(File("a.asm").c_str(), File("b.asm").c_str());
        m_copyName = platform::PathFileName(
            platform::CompleteCopyPath(File("a.asm"), Status("a.asm")),
            platform::Backslash::Character);
        m_folder.WriteFile(m_copyName, complete);
    }
    const TemporaryFolder& Folder() const { return m_folder; }
    std::string File(const std::string& name) const { return m_folder.File(name); }
    std::string Read(const std::string& name) const { return m_folder.ReadFile(name); }
    const std::string& CopyName() const { return m_copyName; }
    struct stat Status(const std::string& name) const {
        struct stat info {};
        lstat(File(name).c_str(), &info);
        return info;
    }
    bool OneFile() const {
        return Status("a.asm").st_ino == Status("b.asm").st_ino && Status("a.asm").st_nlink == 2;
    }
    std::vector<std::string> Entries() const { return FolderEntries(m_folder.Path()); }

private:
    TemporaryFolder m_folder;
    std::string m_copyName;
};

const std::vector<std::string> kBothNames = {"a.asm", "b.asm"};

} // namespace

TEST(InterruptedSave, EveryOpenOfOursCompletesTheFileFromItsCopy) {
    struct Opener {
        const char* what;
        std::function<bool(const std::string&)> open;
    };
    const Opener openers[] = {
        {"binary reader", testsupport::ReadThroughOurReader},
        {"text reader",
         [](const std::string& path) {
             platform::TextFileReader reader;
             return reader.Open(path);
         }},
        {"writer, discarded",
         [](const std::string& path) {
             platform::AtomicFileWriter writer;
             return writer.Open(path);
         }},
    };
    for (const Opener& opener : openers) {
        // Through either name, and through a symbolic link to one.
        for (const char* name : {"a.asm", "b.asm", "link.asm"}) {
            const std::string what = std::string(opener.what) + " " + name;
            InterruptedSave save("NEW PART|old part\n", "NEW PART|NEW END\n");
            ASSERT_EQ(symlink("b.asm", save.File("link.asm").c_str()), 0);
            ASSERT_TRUE(opener.open(save.File(name))) << what;
            EXPECT_EQ(save.Read("a.asm"), "NEW PART|NEW END\n") << what;
            EXPECT_EQ(save.Read("b.asm"), "NEW PART|NEW END\n") << what;
            EXPECT_TRUE(save.OneFile()) << what;
            EXPECT_EQ(save.Entries(), (std::vector<std::string>{"a.asm", "b.asm", "link.asm"}))
                << what;
        }
    }
    // Killed after the copy was in, before it was removed: the copy goes and
    // the file is not written at all, so a read-only one is no obstacle.
    InterruptedSave done("same\n", "same\n");
    const struct stat before = done.Status("a.asm");
    ASSERT_EQ(chmod(done.File("a.asm").c_str(), 0444), 0);
    std::string error;
    EXPECT_TRUE(platform::CompleteInterruptedSave(done.File("b.asm"), error)) << error;
    EXPECT_EQ(done.Entries(), kBothNames);
    EXPECT_EQ(done.Status("a.asm").st_mtim.tv_nsec, before.st_mtim.tv_nsec);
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
        InterruptedSave save("old\n", "theirs\n");
        if (!c.spoil(save)) {
            ASSERT_NE(geteuid(), 0u) << c.what; // only a user may not give a file away
            continue;
        }
        const std::vector<std::string> before = save.Entries();
        std::string error;
        EXPECT_TRUE(platform::CompleteInterruptedSave(save.File("a.asm"), error)) << c.what;
        EXPECT_TRUE(testsupport::ReadThroughOurReader(save.File("b.asm"))) << c.what;
        EXPECT_EQ(save.Read("a.asm"), "old\n") << c.what;
        EXPECT_EQ(save.Entries(), before) << c.what;
    }
    // A copy names the one file it completes: another file beside it is not
    // touched by it.
    InterruptedSave save("old\n", "NEW\n");
    save.Folder().WriteFile("c.asm", "other\n");
    EXPECT_TRUE(testsupport::ReadThroughOurReader(save.File("c.asm")));
    EXPECT_EQ(save.Read("c.asm"), "other\n");
    EXPECT_EQ(save.Entries().size(), 4u);
}

// The completion is itself a copy into the file: a kill at any of its steps
// leaves the copy for the open after, which finishes the job.
TEST(InterruptedSave, ACompletionKilledAtAnyStepIsFinishedByTheOpenAfter) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    const std::string complete(300000, 'N');
    const std::string torn = std::string(70000, 'N') + std::string(130000, 'o');
    int changes = 0;
    {
        InterruptedSave save(torn, complete);
        testsupport::FileChangeTracer whole([&] { return testsupport::ReadThroughOurReader(save.File("a.asm")) ? 0 : 3; });
        changes = whole.CountToEnd();
        EXPECT_EQ(save.Read("b.asm"), complete);
    }
    ASSERT_GE(changes, 5); // grow, reserve, five writes, flush, remove
    for (int point = 0; point < changes; ++point) {
        InterruptedSave save(torn, complete);
        {
            testsupport::FileChangeTracer traced(
                [&] { return testsupport::ReadThroughOurReader(save.File("a.asm")) ? 0 : 3; });
            ASSERT_TRUE(traced.RunToChange(point)) << point;
            traced.Kill();
        }
        ASSERT_TRUE(testsupport::ReadThroughOurReader(save.File("b.asm"))) << point;
        EXPECT_EQ(save.Read("a.asm"), complete) << point;
        EXPECT_TRUE(save.OneFile()) << point;
        EXPECT_EQ(save.Entries(), kBothNames) << point;
    }
}

// Once no name in its folder carries the file a copy completes (the names
// were removed or replaced by other programs), the next save there removes
// it; while one does, the copy waits for that name's next open.
TEST(InterruptedSave, ACopyIsKeptWhileANameInItsFolderNeedsIt) {
    InterruptedSave save("torn\n", "complete\n");
    ASSERT_EQ(unlink(save.File("a.asm").c_str()), 0);
    save.Folder().WriteFile("a.asm", "replaced\n");
    std::string error;
    platform::AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(save.File("a.asm")) && writer.Write("saved\n") && writer.Commit())
        << writer.Error();
    EXPECT_EQ(save.Entries(), (std::vector<std::string>{save.CopyName(), "a.asm", "b.asm"}));
    EXPECT_TRUE(testsupport::ReadThroughOurReader(save.File("b.asm")));
    EXPECT_EQ(save.Read("b.asm"), "complete\n");
    EXPECT_EQ(save.Read("a.asm"), "saved\n");
    EXPECT_EQ(save.Entries(), kBothNames);

    InterruptedSave orphan("torn\n", "complete\n");
    ASSERT_EQ(unlink(orphan.File("b.asm").c_str()), 0);
    ASSERT_EQ(unlink(orphan.File("a.asm").c_str()), 0);
    ASSERT_TRUE(writer.Open(orphan.File("a.asm")) && writer.Write("fresh\n") && writer.Commit())
        << writer.Error();
    EXPECT_EQ(orphan.Read("a.asm"), "fresh\n");
    EXPECT_EQ(orphan.Entries(), std::vector<std::string>{"a.asm"});
}
