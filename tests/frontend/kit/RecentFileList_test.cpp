// The recent-file list on its own; the File menu's entries are the shell's
// tests.
#include "frontend/kit/RecentFileList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

} // namespace

TEST(RecentFileList, KeepsEightPathsNewestFirstEachOnce) {
    CRecentFileList list;
    list.Add("");
    EXPECT_EQ(list.GetCount(), 0);
    for (int i = 1; i <= 9; ++i)
        list.Add("/src/f" + std::to_string(i) + ".asm");
    // The oldest went; adding one again moves it up; case counts.
    list.Add("/src/f5.asm");
    list.Add("/src/F9.asm");
    EXPECT_EQ(list.GetPaths(), Texts({"/src/F9.asm", "/src/f5.asm", "/src/f9.asm", "/src/f8.asm",
                                      "/src/f7.asm", "/src/f6.asm", "/src/f4.asm", "/src/f3.asm"}));
    list.Remove("/src/f9.asm");
    list.Remove("/src/missing.asm");
    EXPECT_EQ(list.GetCount(), 7);
    EXPECT_EQ(list.GetPath(1), "/src/f5.asm");
    EXPECT_EQ(list.GetPath(7), "");
}
