/*
 * Checks the lexical path helpers. Normalization folds ".", "..", doubled separators and
 * backslashes. JoinPath joins a path onto a base, PathBelowFolder names a path from a folder above
 * it, and other helpers split off the folder, file name and extension. By default a backslash is
 * read as a separator. Backslash::Character keeps it as part of a name instead.
 */
#include "platform/Path.h"

#include <gtest/gtest.h>

using namespace platform;

// Worked examples: in "../../x/../y", the leading ".." components have nothing to cancel, so they
// stay, while "x/.." cancels, giving "../../y". At the root, ".." is dropped, so "/a/b/../../.."
// gives "/". Empty input stays empty, whereas "./" and "a/.." give ".".
TEST(Path, NormalizesLexically) {
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"", ""},
        {".", "."},
        {"./", "."},
        {"a/./b", "a/b"},
        {"a//b/", "a/b"},
        {"a\\b\\c.asm", "a/b/c.asm"},
        {"a/../b", "b"},
        {"a/..", "."},
        {"../x", "../x"},
        {"../../x/../y", "../../y"},
        {"/", "/"},
        {"/..", "/"},
        {"/a/b/../../..", "/"},
        {"//a///b", "/a/b"},
        {"/home/u/./p/../q", "/home/u/q"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizePath(c.in), c.out) << c.in;
}

TEST(Path, JoinsWithBase) {
    // The result is normalized, and an absolute second part replaces the base entirely.
    EXPECT_EQ(JoinPath("/p/proj", "src/a.asm"), "/p/proj/src/a.asm");
    EXPECT_EQ(JoinPath("/p/proj", "../lib/b.asm"), "/p/lib/b.asm");
    EXPECT_EQ(JoinPath("/p/proj", "/abs/c.asm"), "/abs/c.asm");
    EXPECT_EQ(JoinPath("/p/proj", ".\\d.asm"), "/p/proj/d.asm");
    EXPECT_EQ(JoinPath("", "x/./y"), "x/y");
    EXPECT_TRUE(IsAbsolutePath(AbsolutePath("x")));
}

TEST(Path, APathBelowAFolderIsNamedFromIt) {
    // Both sides are normalized before matching, and the match is by whole components, which is
    // why /p/project is not below /p/proj.
    EXPECT_EQ(PathBelowFolder("/p/proj/src/x/inc.h", "/p/proj/"), "./src/x/inc.h");
    EXPECT_EQ(PathBelowFolder("/p/proj//src/../inc.h", "/p/proj"), "./inc.h");
    EXPECT_EQ(PathBelowFolder("/inc.h", "/"), "./inc.h");
    // A folder that only begins with the same letters, the folder itself,
    // one above it and a relative path stand as they are.
    for (const char* path : {"/p/project/inc.h", "/p/proj", "/p/inc.h", "src/inc.h"})
        EXPECT_EQ(PathBelowFolder(path, "/p/proj"), path);
    EXPECT_EQ(PathBelowFolder("/p\\q/r.h", "/p\\q"), "./r.h");
}

TEST(Path, ASystemPathKeepsItsBackslashes) {
    constexpr Backslash kSystem = Backslash::Character;
    // With Character, "a\\b" and "c\\" are single names, so only the "/."  and "/.." components
    // are folded.
    EXPECT_EQ(NormalizePath("/a\\b/./c\\/../d", kSystem), "/a\\b/d");
    EXPECT_FALSE(IsAbsolutePath("\\x", kSystem));
    EXPECT_TRUE(IsAbsolutePath("\\x"));
    EXPECT_EQ(JoinPath("/p\\q", "r/s", kSystem), "/p\\q/r/s");
    // With Character, "\\r" is not absolute, so it is joined under the base as a name.
    EXPECT_EQ(JoinPath("/p\\q", "\\r", kSystem), "/p\\q/\\r");
    EXPECT_EQ(PathDirectory("/x/a\\b.prj", kSystem), "/x");
    EXPECT_EQ(PathFileName("/x/a\\b.prj", kSystem), "a\\b.prj");
    // In the default mode the backslash separates components, so the file name is "b.prj".
    EXPECT_EQ(PathFileName("/x/a\\b.prj"), "b.prj");
    EXPECT_EQ(AbsolutePath("/abs\\olute", kSystem), "/abs\\olute");
}

TEST(Path, SplitsNamesAndExtensionsOfTheLastComponentOnly) {
    EXPECT_EQ(PathDirectory("a/b/c.asm"), "a/b");
    EXPECT_EQ(PathDirectory("c.asm"), "");
    EXPECT_EQ(PathDirectory("/c.asm"), "/");
    EXPECT_EQ(PathFileName("a/b/c.asm"), "c.asm");
    // Only the last component is examined: the dot in "v1.2" is ignored, and a leading dot as in
    // ".hidden" starts no extension.
    EXPECT_EQ(PathExtension("../v1.2/main"), "");
    EXPECT_EQ(PathExtension("x/main.asm"), ".asm");
    EXPECT_EQ(PathExtension("x/.hidden"), "");
    EXPECT_EQ(PathFileTitle("x/y.z/main.asm"), "main");
    EXPECT_EQ(ReplaceExtension("../v1.2/main", ".obj"), "../v1.2/main.obj");
    EXPECT_EQ(ReplaceExtension("../v1.2/main.s43", ".obj"), "../v1.2/main.obj");
    // Only the last dot suffix is replaced, so "a.b.c" becomes "a.b.map".
    EXPECT_EQ(ReplaceExtension("a.b.c", ".map"), "a.b.map");
}
