// A project's source files: names, full paths, object names, look-ups and
// the labels they cache.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <unistd.h>

#include "engine/ArrayProjectSourceFile.h"
#include "platform/Path.h"
#include "tests/support/RunProgram.h"

namespace {

// Only the extension of the last path part becomes .obj, even an upper-case one. Backslashes
// become slashes, a name without an extension gains .obj, and a dot inside a folder name such as
// v1.2 is left alone.
TEST(ProjectSourceFileTest, ObjectNameReplacesOnlyTheFilesOwnExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"main.asm", "main.obj"},
        {"./src/main.asm", "./src/main.obj"},
        {".\\src\\main.asm", "./src/main.obj"},
        {"readme", "readme.obj"},
        {"../v1.2/main", "../v1.2/main.obj"},
        {"../v1.2/main.s43", "../v1.2/main.obj"},
        {"archive.tar.asm", "archive.tar.obj"},
        {"/full/path/Blink.ASM", "/full/path/Blink.obj"},
    };
    for (const auto& [name, object] : cases)
        EXPECT_EQ(CProjectSourceFile(name, "/p/x").GetObjName(), object) << name;
}

// A relative name is made absolute against the working folder when the file is built. The test
// builds it inside a temporary folder, then goes back, and the path still points into that folder.
// Double slashes and "." or ".." parts are folded away, and a new file starts with index -1, no
// arguments, no labels and "No error".
TEST(ProjectSourceFileTest, FullPathIsTheNameAgainstTheCurrentFolder) {
    testsupport::TemporaryFolder folder;
    const std::string here = platform::CurrentDirectory();
    const std::string project = platform::NormalizePath(folder.Path());
    ASSERT_EQ(chdir(project.c_str()), 0);
    const CProjectSourceFile relative(".\\src\\main.asm");
    const CProjectSourceFile full("/elsewhere//lib.asm");
    ASSERT_EQ(chdir(here.c_str()), 0);

    EXPECT_EQ(relative.GetName(), "./src/main.asm");
    EXPECT_EQ(relative.GetFullPath(), project + "/src/main.asm");
    EXPECT_EQ(full.GetFullPath(), "/elsewhere/lib.asm");
    EXPECT_EQ(relative.GetDebugIndex(), -1);
    EXPECT_EQ(relative.GetArgs(), "");
    EXPECT_FALSE(relative.HasLabels());
    std::string error;
    error = relative.GetError();
    EXPECT_EQ(error, "No error");

    const CProjectSourceFile given("./a.asm", "/proj/./src/../a.asm");
    EXPECT_EQ(given.GetFullPath(), "/proj/a.asm");
}

// Name and path comparisons are case-sensitive byte comparisons, and a longer path compares
// greater than its prefix. Debug-index comparison keeps the right sign even for INT_MIN against
// INT_MAX, whose difference does not fit in an int.
TEST(ProjectSourceFileTest, ComparisonsAreExactAndDoNotOverflow) {
    CProjectSourceFile file("./Main.asm", "/proj/Main.asm");
    EXPECT_EQ(file.CompareName("./Main.asm"), 0);
    EXPECT_NE(file.CompareName("./main.asm"), 0);
    EXPECT_EQ(file.CompareFullPath("/proj/Main.asm"), 0);
    EXPECT_GT(file.CompareFullPath("/proj/Main.as"), 0);
    file.SetDebugIndex(INT_MIN);
    EXPECT_LT(file.CompareDebugIndex(INT_MAX), 0);
    file.SetDebugIndex(INT_MAX);
    EXPECT_GT(file.CompareDebugIndex(-1), 0);
    EXPECT_EQ(file.CompareDebugIndex(INT_MAX), 0);
}

// Each full path is "/proj" followed by the name without its leading '.', for example
// "./lib/delay.asm" gives "/proj/lib/delay.asm". Only the second file gets debug index 1; the
// other two keep -1.
class ProjectFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"./main.asm", "./lib/delay.asm", "./Main.asm"})
            files.Add(
                std::make_unique<CProjectSourceFile>(name, std::string("/proj") + (name + 1)));
        files.GetAt(1)->SetDebugIndex(1);
    }
    CArrayProjectSourceFile files;
};

// With two files at index -1, FindByIndex returns the earlier one. Look-ups by name and by full
// path match exactly and are case-sensitive, and GetAt past the end gives null.
TEST_F(ProjectFilesTest, LookUpsGiveTheFirstExactMatch) {
    EXPECT_EQ(files.FindByIndex(-1), files.GetAt(0)) << "the first file without an index";
    EXPECT_EQ(files.FindByIndex(1), files.GetAt(1));
    EXPECT_EQ(files.FindByIndex(2), nullptr);
    EXPECT_EQ(files.FindByName("./Main.asm"), files.GetAt(2));
    EXPECT_EQ(files.FindByName("main.asm"), nullptr);
    EXPECT_EQ(files.FindByFullPath("/proj/main.asm"), files.GetAt(0));
    EXPECT_EQ(files.FindByFullPath("/PROJ/main.asm"), nullptr);
    EXPECT_EQ(files.GetAt(3), nullptr);
}

// Remove refuses null and any file not held by the list. Removing index 1 moves "./Main.asm" down
// into that slot.
TEST_F(ProjectFilesTest, RemoveDeletesOnlyFilesOfTheList) {
    CProjectSourceFile stranger("./x.asm", "/proj/x.asm");
    EXPECT_FALSE(files.Remove(&stranger));
    EXPECT_EQ(files.GetSize(), 3);
    EXPECT_TRUE(files.Remove(files.GetAt(1)));
    EXPECT_EQ(files.GetSize(), 2);
    EXPECT_EQ(files.GetAt(1)->GetName(), "./Main.asm");
    EXPECT_FALSE(files.Remove(nullptr));
}

// Clone carries name, path, arguments and index but no labels. CopyFrom drops the target's old
// files and adds separate copies, also without labels. Copying a list onto itself leaves its three
// files. ReleaseLabels empties the labels of every file in the list.
TEST_F(ProjectFilesTest, ClonesAndCopiesLeaveLabelsBehind) {
    CProjectSourceFile* delay = files.GetAt(1);
    delay->SetArgs("-l -e93");
    auto labels = std::make_unique<CArrayTypedLabel>();
    labels->Add(CTypedLabel::Create("./lib/delay.asm", "count"));
    delay->SetLabels(std::move(labels));
    ASSERT_TRUE(delay->HasLabels());

    const auto clone = delay->Clone();
    EXPECT_EQ(clone->GetName(), "./lib/delay.asm");
    EXPECT_EQ(clone->GetFullPath(), "/proj/lib/delay.asm");
    EXPECT_EQ(clone->GetArgs(), "-l -e93");
    EXPECT_EQ(clone->GetDebugIndex(), 1);
    EXPECT_FALSE(clone->HasLabels());

    CArrayProjectSourceFile copy;
    copy.Add(std::make_unique<CProjectSourceFile>("./old.asm", "/proj/old.asm"));
    copy.CopyFrom(files);
    ASSERT_EQ(copy.GetSize(), 3);
    EXPECT_NE(copy.GetAt(1), delay);
    EXPECT_EQ(copy.GetAt(1)->GetArgs(), "-l -e93");
    EXPECT_FALSE(copy.GetAt(1)->HasLabels());
    copy.CopyFrom(copy);
    EXPECT_EQ(copy.GetSize(), 3) << "copying a list onto itself keeps it";

    files.ReleaseLabels();
    EXPECT_FALSE(delay->HasLabels());
    EXPECT_EQ(delay->GetLabels(), nullptr);
}

// Each SetLabels call replaces the held list with the one passed in, and null leaves the file
// without labels.
TEST_F(ProjectFilesTest, SetLabelsReplacesTheHeldList) {
    CProjectSourceFile* file = files.GetAt(0);
    auto first = std::make_unique<CArrayTypedLabel>();
    first->Add(CTypedLabel::Create("./main.asm", "a"));
    file->SetLabels(std::move(first));
    auto second = std::make_unique<CArrayTypedLabel>();
    second->Add(CTypedLabel::Create("./main.asm", "b"));
    second->Add(CTypedLabel::Create("./main.asm", "c"));
    CArrayTypedLabel* held = second.get();
    file->SetLabels(std::move(second));
    EXPECT_EQ(file->GetLabels(), held);
    EXPECT_EQ(file->GetLabels()->GetSize(), 2);
    file->SetLabels(nullptr);
    EXPECT_FALSE(file->HasLabels());
}

} // namespace
