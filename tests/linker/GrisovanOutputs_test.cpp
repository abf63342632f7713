// Black-box runs of grisovan about its four outputs: where they go, what a
// failure leaves behind and which targets are refused.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/linker/LinkerTestSupport.h"

namespace {

using linktest::CrLf;
using linktest::LinkerRun;
using testcoff::ObjectBuilder;

// Lists the folder's entry names, sorted, so that comparing them with an expected vector does not
// depend on directory iteration order; it does not descend into subfolders, and the throwing
// directory_iterator fails the test if the folder is missing.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ObjectBuilder SmallObject() {
    ObjectBuilder object("./s.asm");
    object.AddSection(".text", 0, {0x03, 0x43});
    return object;
}

TEST(GrisovanOutputs, AMissingImageFolderHaltsAndNamesTheFile) {
    LinkerRun run;
    run.Write("a.dbg", "old");
    // The text target is written the Windows way and its folder does not exist; the map and debug
    // file are also requested, so the checks below show that the halt comes before either of them
    // is written.
    const auto result = run.Run({"-tnodir\\a.txt", "-m", "-g"});
    EXPECT_EQ(result.err, "Error L3010:  Cannot write nodir/a.txt: No such file or directory\n"
                          "Error L3000:  Link halted\n2 errors, 0 warnings\n");
    EXPECT_FALSE(run.Exists("a.map"));
    EXPECT_EQ(run.Read("a.dbg"), "old");
}

TEST(GrisovanOutputs, ALaterFailureLeavesEveryEarlierOutputAsItWas) {
    LinkerRun run;
    run.Write("a.txt", "old text");
    run.Write("a.hex", "old hex");
    // The map's target is a folder: it cannot be replaced.
    run.Folder().MakeFolder("a.map");
    // All four outputs are requested at once; text and hex already exist, and the map's name is
    // taken by a folder.
    const auto result = run.Run({"-t", "-x", "-m", "-g"});
    EXPECT_EQ(result.err, "Error L3012:  Cannot write a.map: Is a directory\n"
                          "Error L3000:  Link halted\n2 errors, 0 warnings\n");
    EXPECT_EQ(run.Read("a.txt"), "old text");
    EXPECT_EQ(run.Read("a.hex"), "old hex");
    // Besides the old contents above, this exact listing shows that no a.dbg was created and that
    // no other file was left behind by the failed link.
    EXPECT_EQ(FilesIn(run.Folder().Path()), (std::vector<std::string>{"a.hex", "a.map", "a.txt"}));
}

TEST(GrisovanOutputs, DerivedNamesFollowTheOutputNameInItsFolder) {
    LinkerRun run;
    run.Folder().MakeFolder("obj.d");
    // The output name has no extension, so the map's name is "blink" plus ".map" in the folder
    // obj.d.
    const auto result = run.Run({"-m", "-oobj.d\\blink"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The "." of the folder is no extension.
    const std::string map = run.Read("obj.d/blink.map");
    EXPECT_NE(map.find("\r\nOutput File: ./obj.d/blink\r\n"), std::string::npos) << map;
}

// A map far longer than the writer's buffer comes out whole and in order.
TEST(GrisovanOutputs, ALongMapIsWrittenWhole) {
    LinkerRun run;
    ObjectBuilder object("./s.asm");
    const int text = object.AddSection(".text", 0, std::vector<std::uint8_t>(0x800, 0x03));
    std::string byName, byAddress;
    for (int i = 0; i < 4000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "g%04d", i);
        // Addresses descend as the names ascend.
        object.AddGlobal(name, text, std::uint32_t(0x7FF - i / 2));
        char row[32];
        std::snprintf(row, sizeof row, "%04X  %s\r\n", unsigned(0xF000 + 0x7FF - i / 2), name);
        byName += row;
    }
    // Walking i down by two visits one address per step in ascending order: i=3999 gives 7FFh-1999
    // = 30h, so the rows for F030 come first, with g3998 above g3999.
    for (int i = 3999; i >= 0; i -= 2) {
        // Equal addresses keep name order.
        char rows[64];
        std::snprintf(rows, sizeof rows, "%04X  g%04d\r\n%04X  g%04d\r\n",
                      unsigned(0xF000 + 0x7FF - i / 2), i - 1, unsigned(0xF000 + 0x7FF - i / 2), i);
        byAddress += rows;
    }
    run.WriteObject("s.obj", object);
    ASSERT_EQ(run.Run({"-m", "s.obj"}).exitCode, 0);
    const std::string map = run.Read("a.map");
    const std::string header = "Addr  Name\r\n----  ----\r\n";
    EXPECT_NE(
        map.find("GLOBAL SYMBOLS\r\n\r\n" + header + byName + "\r\n" + header + byAddress + "\r\n"),
        std::string::npos);
    // 8000 rows of 13 bytes each come to 104000, so the map is over 100000 bytes.
    EXPECT_GT(map.size(), 100000u);
}

// A name whose last component is empty names a folder, not a file.
TEST(GrisovanOutputs, ANameEndingInASlashIsRefused) {
    LinkerRun run;
    run.Folder().MakeFolder("objdir");
    // Each such name is reported once, with no second message from its writer.
    auto result = run.Run({"-m", "-oobjdir/"});
    EXPECT_EQ(result.err, "Error L3001:  Unable to find absolute path for map file 'objdir/.map'\n"
                          "Error L3000:  Link halted\n2 errors, 0 warnings\n");
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_TRUE(FilesIn(run.Folder().File("objdir")).empty());

    // The "-x" hex name is left to default, so no a.hex must appear either, because the two
    // refused names halt the link.
    result = run.Run({"-tout/", "-x", "-gdbg/"});
    EXPECT_EQ(result.err, "Error L3001:  Unable to find absolute path for text file 'out/'\n"
                          "Error L3001:  Unable to find absolute path for debug file 'dbg/'\n"
                          "Error L3000:  Link halted\n3 errors, 0 warnings\n");
    EXPECT_FALSE(run.Exists("out"));
    EXPECT_FALSE(run.Exists("a.hex"));
}

// The source an object names is the user's program: no output replaces it,
// under its own name or another; a source that is gone protects nothing.
TEST(GrisovanOutputs, TheSourceOfAnInputObjectIsNeverReplaced) {
    LinkerRun run;
    ObjectBuilder object("./main.asm");
    object.AddSection(".text", 0, {0x03, 0x43});
    run.WriteObject("main.obj", object);
    run.Write("main.asm", "\tnop\n");
    run.Folder().MakeFolder("sub");
    // The second target reaches main.asm through a folder and "..", and both are compared with the
    // source the object names as "./main.asm".
    auto result = run.Run({"main.obj", "-tmain.asm", "-msub/../main.asm"});
    EXPECT_EQ(result.err, "Error L3001:  Text file main.asm would overwrite the source file "
                          "./main.asm\n"
                          "Error L3001:  Map file sub/../main.asm would overwrite the source file "
                          "./main.asm\n"
                          "Error L3000:  Link halted\n3 errors, 0 warnings\n");
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(run.Read("main.asm"), "\tnop\n");

    // Once the source is gone, the same text target is accepted and the image is written under
    // that name.
    std::filesystem::remove(run.Folder().File("main.asm"));
    result = run.Run({"main.obj", "-tmain.asm"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(run.Read("main.asm"), CrLf({"@F000", "03 43 ", "q"}));
}

// name becomes the test's name suffix, args is the whole command line and err is the exact console
// error text expected.
struct TargetCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;
};

class GrisovanOutputTargets : public ::testing::TestWithParam<TargetCase> {};

// Refused before anything is written: the inputs and every old output stay.
TEST_P(GrisovanOutputTargets, AreRefusedWhenTheyWouldReplaceAnInputOrEachOther) {
    const TargetCase& c = GetParam();
    LinkerRun run;
    run.WriteObject("a.obj", SmallObject());
    run.WriteObject("b.obj", SmallObject());
    run.Write("x.cmd", "SECTIONS {\n.text: load=ROM\n}\n");
    // link.obj is a symbolic link to a.obj, so an output named link.obj would replace a.obj;
    // symlink returns 0 on success.
    ASSERT_EQ(::symlink("a.obj", run.Folder().File("link.obj").c_str()), 0);
    // A name holding ".cmd" would be read as a command file itself.
    ASSERT_EQ(::symlink("x.cmd", run.Folder().File("commands").c_str()), 0);
    // Taken after every input and link is in place, so the comparison below shows that the refused
    // run added or removed no entry.
    const std::vector<std::string> before = FilesIn(run.Folder().Path());
    const auto result = run.Run(c.args);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(FilesIn(run.Folder().Path()), before);
    EXPECT_EQ(run.Read("b.obj"), SmallObject().BuildText());
    EXPECT_EQ(run.Read("a.obj"), SmallObject().BuildText());
}

// Each case passes a.obj alone or with b.obj, and adds x.cmd only where the command file itself is
// the target.
INSTANTIATE_TEST_SUITE_P(
    Outputs, GrisovanOutputTargets,
    ::testing::Values(
        TargetCase{"AnObjectTwice",
                   {"a.obj", "b.obj", "-tb.obj", "-xb.obj"},
                   "Error L3001:  Text file b.obj would overwrite the object file b.obj\n"
                   "Error L3001:  Hex file b.obj would overwrite the object file b.obj\n"
                   "Error L3000:  Link halted\n3 errors, 0 warnings\n"},
        TargetCase{"TheCommandFile",
                   {"a.obj", "x.cmd", "-mcommands"},
                   "Error L3001:  Map file commands would overwrite the command file x.cmd\n"
                   "Error L3000:  Link halted\n2 errors, 0 warnings\n"},
        // The same file under another name: a link, a path with "..".
        TargetCase{"AnObjectThroughALink",
                   {"a.obj", "-glink.obj"},
                   "Error L3001:  Debug file link.obj would overwrite the object file a.obj\n"
                   "Error L3000:  Link halted\n2 errors, 0 warnings\n"},
        TargetCase{"TwoOutputsInOneNewFile",
                   {"a.obj", "-tout.txt", "-xsub/../out.txt"},
                   "Error L3001:  Hex file sub/../out.txt is the same file as the text file "
                   "out.txt\n"
                   "Error L3000:  Link halted\n2 errors, 0 warnings\n"},
        TargetCase{"ADerivedNameAndAnExplicitOne",
                   {"a.obj", "-oprog", "-m", "-gprog.map"},
                   "Error L3001:  Debug file prog.map is the same file as the map file prog.map\n"
                   "Error L3000:  Link halted\n2 errors, 0 warnings\n"}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

} // namespace
