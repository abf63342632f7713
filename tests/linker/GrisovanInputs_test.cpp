// Black-box runs of grisovan on inputs that are not what they should be:
// objects too large to hold or to read, names written the Windows way, and
// bytes that must not reach the console as they are.
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/AtomicFileWriter.h"
#include "tests/linker/LinkerTestSupport.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/KillSavesInPlace.h"

namespace {

using linktest::LinkerRun;
using testcoff::ObjectBuilder;

// A sparse file of size bytes that begins with a valid object header
// (magic 0x0091), or with bad bytes.
void WriteLargeObject(const LinkerRun& run, const std::string& name, std::uintmax_t size,
                      bool validHeader = true) {
    const ObjectBuilder object("./big.asm");
    std::string header = object.BuildText().substr(0, 20);
    if (!validHeader)
        header[0] = 'X';
    run.Write(name, header);
    std::filesystem::resize_file(run.Folder().File(name), size);
}

std::string LastLine(const std::string& text) {
    const std::size_t end = text.size() > 0 && text.back() == '\n' ? text.size() - 1 : text.size();
    const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start + 1));
}

TEST(GrisovanHugeObjects, AFileLargerThanTheFormatCanHoldIsRefusedUnread) {
    LinkerRun run;
    WriteLargeObject(run, "big.obj", std::uintmax_t(5) << 30);
    const auto result = run.Run({"-t", "big.obj"});
    EXPECT_EQ(result.err, "Error L3003, file big.obj:  Object file big.obj is larger than the "
                          "object format can hold\n"
                          "Error L3000:  Link halted\n2 errors, 0 warnings\n");
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_FALSE(run.Exists("a.txt"));
}

// Reading a file the memory limit cannot hold, and one that is no object at
// all, both end with their message and the summary line.
TEST(GrisovanHugeObjects, AnObjectBeyondTheMemoryLimitIsReportedNotFatal) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory needs more than the limit";
#endif
    LinkerRun run;
    WriteLargeObject(run, "big.obj", std::uintmax_t(3) << 30);
    WriteLargeObject(run, "junk.obj", std::uintmax_t(3) << 30, false);
    const std::string limited =
        "ulimit -v 1048576 && exec '" + testsupport::StagedProgram("grisovan") + "' \"$@\"";
    const auto result = testsupport::RunProgram(
        {"/bin/sh", "-c", limited, "grisovan", "big.obj", "junk.obj"}, run.Folder().Path());
    EXPECT_EQ(result.exitCode, 4) << result.error;
    EXPECT_EQ(result.err, "Error L3003, file big.obj:  Not enough memory to read object file "
                          "big.obj\n"
                          "Error L3003, file junk.obj:  Invalid object file junk.obj\n"
                          "Error L3000:  Link halted\n3 errors, 0 warnings\n");
    EXPECT_EQ(LastLine(result.err), "3 errors, 0 warnings");
}

TEST(GrisovanNames, BackslashesAreShownAsSlashesInMessagesAndTheMap) {
    LinkerRun run;
    ObjectBuilder object("./a.asm");
    object.AddSection(".text", 0, {0x03, 0x43});
    object.AddSection(".const", 0, {0x01, 0x00});
    run.Folder().MakeFolder("obj");
    run.WriteObject("obj/a.obj", object);
    run.Write("x.cmd", "SECTIONS {\n.text: load=ROM\n.const: load=ROM\n}\n");
    auto result = run.Run({"obj\\a.obj", "bad", "x.cmd"});
    EXPECT_EQ(result.err, "Error L3001:  Invalid argument bad\n"
                          "Error L3000:  Link halted\n2 errors, 0 warnings\n");
    run.Write("y.cmd", "obj\\a.obj\n");
    result = run.Run({"y.cmd"});
    EXPECT_EQ(result.err, "Error L3006:  No matching SECTIONS directive for section .const in "
                          "file obj/a.obj\n1 errors, 0 warnings\n");
    result = run.Run({"obj\\y.cmd"});
    EXPECT_EQ(result.err, "Error L3002, file obj/y.cmd:  Cannot open obj/y.cmd: No such file or "
                          "directory\nError L3000:  Link halted\n2 errors, 0 warnings\n");
    result = run.Run({"obj\\a.obj"});
    EXPECT_EQ(result.err, "Error L3006:  No matching SECTIONS directive for section .const in "
                          "file obj/a.obj\n1 errors, 0 warnings\n");
    result = run.Run({"-m", "obj\\a.obj", "x.cmd"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string map = run.Read("a.map");
    EXPECT_NE(map.find("                      F000  0002  obj/a.obj\r\n"), std::string::npos)
        << map;
    EXPECT_EQ(map.find('\\'), std::string::npos) << map;
}

TEST(GrisovanMessages, ControlBytesFromFilesAreShownEscaped) {
    LinkerRun run;
    run.Write("x.cmd", "a\x01"
                       "b \xff\x87z\n");
    ObjectBuilder object("./s.asm");
    object.AddSection(".t\x1b[2J", 0, {0x03, 0x43});
    run.WriteObject("s.obj", object);
    auto result = run.Run({"x.cmd"});
    EXPECT_EQ(result.err, "Error L3001, file x.cmd:  Invalid argument a\\x01b\n"
                          "Error L3001, file x.cmd:  Invalid argument \\xff\\x87z\n"
                          "Error L3000:  Link halted\n3 errors, 0 warnings\n");
    result = run.Run({"s.obj"});
    EXPECT_EQ(result.err, "Error L3006:  No matching SECTIONS directive for section .t\\x1b[2J in "
                          "file s.obj\n1 errors, 0 warnings\n");
}

// The assembler writes an object with a second link into the file itself,
// its complete new content beside it first; an object whose copy a kill
// interrupted is completed before the linker reads it, and the linker says
// so on its console (the summary counts only the link's own messages).
TEST(GrisovanInterruptedObjects, AnObjectLeftTornByAKilledSaveIsCompletedBeforeItIsRead) {
    if (!testsupport::FileChangeTracer::Supported())
        GTEST_SKIP() << "the system-call numbers are read for x86-64 only";
    LinkerRun run;
    ObjectBuilder object("./a.asm");
    object.AddSection(".text", 0, {0x03, 0x43, 0x30, 0x41});
    const std::string complete = object.BuildText();
    run.Write("a.obj", "an older object");
    ASSERT_EQ(link(run.Folder().File("a.obj").c_str(), run.Folder().File("b.obj").c_str()), 0);
    // Killed once the room for the longer object was taken: the file holds
    // the older bytes and zeros.
    ASSERT_TRUE(testsupport::KillSaveAtWriteInto(
        [&] {
            platform::AtomicFileWriter writer;
            return writer.Open(run.Folder().File("a.obj"), platform::Durability::Rebuilt) &&
                   writer.Write(complete) && writer.Commit();
        },
        run.Folder().File("a.obj"), 0));
    ASSERT_NE(run.Read("a.obj"), complete);

    auto result = run.Run({"-t", "b.obj"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "Warning: b.obj was completed from the copy that an interrupted save "
                          "left beside it\n0 errors, 0 warnings\n");
    EXPECT_EQ(run.Read("a.obj"), complete);
    EXPECT_EQ(run.Read("a.txt"), "@F000\r\n03 43 30 41 \r\nq\r\n");
    EXPECT_EQ(testsupport::FolderEntries(run.Folder().Path()),
              (std::vector<std::string>{"a.obj", "a.txt", "b.obj"}));
    // Nothing is said when there was nothing to complete.
    result = run.Run({"-t", "b.obj"});
    EXPECT_EQ(result.err, "0 errors, 0 warnings\n");
}

} // namespace
