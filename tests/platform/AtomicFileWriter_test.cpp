// Replacing a file: files the user may not write.
#include "platform/AtomicFileWriter.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using platform::AtomicFileWriter;
using testsupport::TemporaryFolder;

namespace {

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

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

