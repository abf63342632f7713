// The include search the assembler and the environment share: its order, the
// folder that becomes current, and names found under another letter case.
#include "platform/IncludeSearch.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <vector>

TEST(IncludeSearch, LooksInTheCurrentStartIncludeAndIncludingFoldersInThatOrder) {
    testsupport::TemporaryFolder root;
    for (const char* folder : {"cur", "start", "i1", "i2", "src"})
        root.MakeFolder(folder);
    const std::vector<std::string> each = {root.File("i1"), root.File("i2")};
    const platform::IncludeSearchFolders folders{root.File("cur"), root.File("start"), each,
                                                 root.File("src")};
    // Each step writes one more copy of the file, into a folder searched
    // earlier than those written before: the earliest is the one found.
    const struct {
        const char* written; // "" writes nothing
        const char* found;   // "" for none
    } steps[] = {
        {"", ""},         {"src/x.h", "src"},     {"i2/x.h", "i2"},
        {"i1/x.h", "i1"}, {"start/x.h", "start"}, {"cur/x.h", "cur"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.written);
        if (*step.written != '\0')
            root.WriteFile(step.written, "");
        std::string foundIn = "unchanged";
        const std::string path = platform::FindIncludeFile("x.h", folders, foundIn);
        if (*step.found == '\0') {
            EXPECT_EQ(path, "");
            EXPECT_EQ(foundIn, "unchanged");
        } else {
            EXPECT_EQ(path, root.File(std::string(step.found) + "/x.h"));
            EXPECT_EQ(foundIn, root.File(step.found));
        }
    }
}

TEST(IncludeSearch, ANameWithFoldersOrAnotherLetterCaseIsFoundTooAndAnAbsoluteOneAsItStands) {
    testsupport::TemporaryFolder root;
    root.WriteFile("start/inc/Bad.H", "");
    root.WriteFile("abs/y.h", "");
    root.WriteFile("start/a.h", "");
    root.WriteFile("start/A.H", ""); // two spellings: only the exact one is found
    const platform::IncludeSearchFolders folders{root.File("cur"), root.File("start"), {}, ""};
    std::string foundIn;
    EXPECT_EQ(platform::FindIncludeFile("inc/bad.h", folders, foundIn),
              root.File("start/inc/Bad.H"));
    EXPECT_EQ(foundIn, root.File("start"));
    EXPECT_EQ(platform::FindIncludeFile(root.File("abs/y.h"), folders, foundIn),
              root.File("abs/y.h"));
    EXPECT_EQ(foundIn, root.File("cur"));
    EXPECT_EQ(platform::FindIncludeFile("a.h", folders, foundIn), root.File("start/a.h"));
    EXPECT_EQ(platform::FindIncludeFile("A.h", folders, foundIn), "");
}
