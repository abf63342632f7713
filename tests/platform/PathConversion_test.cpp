// Relative and full forms of paths against a base folder.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Path.h"
#include "platform/PathConversion.h"
#include "tests/support/RunProgram.h"

namespace {

// Fails the test if MakeRelativeFull reports failure, then returns whatever it wrote into out.
std::string Relative(CPathConversion& conversion, const std::string& fullPath) {
    std::string out;
    EXPECT_TRUE(conversion.MakeRelativeFull(out, fullPath));
    return out;
}

// Changes the current folder for one test and goes back afterwards.
class CurrentFolder {
public:
    // The current folder is recorded before the chdir so the destructor can return to it. A chdir
    // failure is reported as a test failure rather than aborting the test.
    explicit CurrentFolder(const std::string& folder) : m_previous(platform::CurrentDirectory()) {
        EXPECT_EQ(chdir(folder.c_str()), 0);
    }
    ~CurrentFolder() { EXPECT_EQ(chdir(m_previous.c_str()), 0); }

private:
    std::string m_previous;
};

TEST(PathConversionTest, GetErrorGivesTheTextOnce) {
    CPathConversion conversion;
    std::string error;
    // A fresh conversion has had no error yet, so the first read gives "No error". Reading clears
    // the text, so the second read gives "".
    error = conversion.GetError();
    EXPECT_EQ(error, "No error");
    error = conversion.GetError();
    EXPECT_EQ(error, "");
}

TEST(PathConversionTest, RelativeFormAgainstBase) {
    struct Case {
        const char* base;
        const char* path;
        const char* relative;
    };
    // Worked example: base /work/proj/src and path /work/proj/inc/defs.h share "work" and "proj".
    // One base component, "src", is left over, giving one "../" before "inc/defs.h". A path that
    // ends above the base gives one "../" per leftover base component, so /work gives "../../". An
    // equal path gives "./".
    const Case cases[] = {
        {"/work/proj", "/work/proj", "./"},
        {"/work/proj", "/work/proj/src/main.asm", "./src/main.asm"},
        {"/work/proj/src", "/work/proj/inc/defs.h", "../inc/defs.h"},
        {"/work/proj/src", "/work/lib.asm", "../../lib.asm"},
        {"/work/proj/src", "/usr/include/x.h", "../../../usr/include/x.h"},
        // Above the base: the path ends before the base does.
        {"/work/proj/src", "/work", "../../"},
        {"/work/proj/src", "/", "../../../"},
        {"/", "/work/a.asm", "./work/a.asm"},
        // Components compare exactly.
        {"/work/proj", "/work/Proj/a.asm", "../Proj/a.asm"},
        // The path is taken lexically, with "\" read as "/".
        {"/work/proj", "/work/proj/./src/../inc//x.h", "./inc/x.h"},
        {"/work/proj", "\\work\\proj\\src\\main.asm", "./src/main.asm"},
        // Not a full path: nothing to relate it to.
        {"/work/proj", "src/main.asm", "src/main.asm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.path);
        // A fresh conversion is made for each case because the base is fixed when the object is
        // constructed.
        CPathConversion conversion(c.base);
        EXPECT_EQ(Relative(conversion, c.path), c.relative);
    }
}

TEST(PathConversionTest, BaseSpellingsGiveTheSameResults) {
    // Trailing and doubled separators, backslashes, and "." or ".." components in the base all
    // lead to the same base as "/work/proj/src".
    const char* spellings[] = {"/work/proj/src", "/work/proj/src/", "//work//proj//src//",
                               "\\work\\proj\\src\\", "/work/proj/src/../src/."};
    for (const char* base : spellings) {
        SCOPED_TRACE(base);
        CPathConversion conversion(base);
        EXPECT_EQ(Relative(conversion, "/work/proj/src/a.asm"), "./a.asm");
        EXPECT_EQ(Relative(conversion, "/work/proj/inc/b.h"), "../inc/b.h");
    }
}

TEST(PathConversionTest, SplitPathDropsEmptyComponents) {
    CPathConversion conversion;
    // parts starts with "old" to show that SplitPath replaces the vector's contents rather than
    // appending to them. Empty input still succeeds and leaves the vector empty.
    std::vector<std::string> parts{"old"};
    EXPECT_TRUE(conversion.SplitPath(parts, "//work\\proj//src/"));
    EXPECT_EQ(parts, (std::vector<std::string>{"work", "proj", "src"}));
    EXPECT_TRUE(conversion.SplitPath(parts, ""));
    EXPECT_TRUE(parts.empty());
}

TEST(PathConversionTest, MakeAbsoluteIsLexicalAndKeepsTheCurrentFolder) {
    testsupport::TemporaryFolder folder;
    // The folder is normalized so it can be compared with what CurrentDirectory() returns after
    // each call.
    const std::string here = platform::NormalizePath(folder.Path());
    CurrentFolder inside(here);
    struct Case {
        const char* base;
        const char* relative;
        std::string full;
    };
    // Cases cover the main rules. A relative base is resolved against the current folder, and an
    // empty base is the current folder itself. An absolute second part replaces the base, and an
    // empty one yields the base. ".." is applied lexically, even through a folder such as
    // "missing" that does not exist.
    const Case cases[] = {
        {"/proj/", "../inc/defs.h", "/inc/defs.h"},
        {"/proj", "./src/main.asm", "/proj/src/main.asm"},
        {"/proj", "..\\inc\\defs.h", "/inc/defs.h"},
        {"/proj", "/elsewhere/x.asm", "/elsewhere/x.asm"},
        {"/proj", "", "/proj"},
        {"sub", "a.asm", here + "/sub/a.asm"},
        {"", "a.asm", here + "/a.asm"},
        {"/proj", "missing/../b.asm", "/proj/b.asm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.relative);
        // The constructor's base plays no part here, because MakeAbsolute takes its base as an
        // argument.
        CPathConversion conversion("/unused");
        std::string out;
        EXPECT_TRUE(conversion.MakeAbsolute(out, c.base, c.relative));
        EXPECT_EQ(out, c.full);
        // Checks that MakeAbsolute leaves the process in the same current folder.
        EXPECT_EQ(platform::CurrentDirectory(), here);
    }
}

TEST(PathConversionTest, EmptyBaseIsTheCurrentFolderAtFirstUse) {
    testsupport::TemporaryFolder folder;
    folder.MakeFolder("proj/src");
    const std::string proj = platform::NormalizePath(folder.File("proj"));
    CurrentFolder inside(proj);

    // A default-constructed conversion has no base. It takes the current folder, proj, as its base
    // at first use.
    CPathConversion conversion;
    std::string out;
    // Relative input is first taken against the current folder and then related to the base. So
    // src/main.asm becomes proj/src/main.asm, which gives "./src/main.asm".
    EXPECT_TRUE(conversion.MakeRelative(out, "src/main.asm"));
    EXPECT_EQ(out, "./src/main.asm");
    EXPECT_TRUE(conversion.MakeRelative(out, proj + "/../lib.asm"));
    EXPECT_EQ(out, "../lib.asm");

    // Moving elsewhere changes what relative input means, not the base.
    ASSERT_EQ(chdir("src"), 0);
    // Now in src, "main.asm" means proj/src/main.asm. The base is still proj, fixed at first use,
    // so the result is "./src/main.asm".
    EXPECT_TRUE(conversion.MakeRelative(out, "main.asm"));
    EXPECT_EQ(out, "./src/main.asm");
    CPathConversion fresh;
    // A fresh conversion takes src as its base at first use, so the same input gives "./main.asm".
    EXPECT_TRUE(fresh.MakeRelative(out, "main.asm"));
    EXPECT_EQ(out, "./main.asm");
}

TEST(PathConversionTest, MissingCurrentFolderIsReported) {
    testsupport::TemporaryFolder folder;
    folder.MakeFolder("gone");
    const std::string gone = platform::NormalizePath(folder.File("gone"));
    // The original folder is saved so the test can return to it after the folder it enters is
    // removed.
    const std::string here = platform::CurrentDirectory();
    ASSERT_EQ(chdir(gone.c_str()), 0);
    // Entering the folder and then removing it leaves the process in a current folder that no
    // longer exists.
    ASSERT_EQ(rmdir(gone.c_str()), 0);

    CPathConversion conversion;
    std::string out = "untouched";
    EXPECT_FALSE(conversion.MakeAbsolute(out, "/proj", "a.asm"));
    // On failure, out is left as it was and the error text is stored for GetError.
    EXPECT_EQ(out, "untouched");
    std::string error;
    error = conversion.GetError();
    EXPECT_EQ(error, "Unable to get current directory");

    // No base can be formed: the full path is given back, and the next
    // conversion tries again.
    EXPECT_TRUE(conversion.MakeRelativeFull(out, folder.Path() + "/x.asm"));
    EXPECT_EQ(out, folder.Path() + "/x.asm");
    EXPECT_TRUE(conversion.MakeRelative(out, "x.asm"));
    // Relative input with no base to relate to comes back exactly as given.
    EXPECT_EQ(out, "x.asm");

    ASSERT_EQ(chdir(here.c_str()), 0);
    // The earlier failures fixed no base, so the base is formed now from here, and here/x.asm
    // gives "./x.asm".
    EXPECT_TRUE(conversion.MakeRelativeFull(out, here + "/x.asm"));
    EXPECT_EQ(out, "./x.asm");
}

} // namespace
