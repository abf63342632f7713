// Black-box links that place, relocate and check: the link steps' messages
// and what reaches the image.
#include <gtest/gtest.h>

#include "tests/linker/LinkerTestSupport.h"

namespace {

using linktest::CrLf;
using linktest::LinkerRun;
using testcoff::ObjectBuilder;

ObjectBuilder ObjectWithSection(const std::string& name, std::size_t size) {
    ObjectBuilder object("./s.asm");
    object.AddSection(name, 0, std::vector<std::uint8_t>(size, 0x11));
    return object;
}

struct LinkErrorCase {
    const char* name;
    std::string commandFile;
    std::string sectionName;
    std::size_t sectionSize;
    std::string err;
};

class GrisovanLinkErrors : public ::testing::TestWithParam<LinkErrorCase> {
protected:
    LinkerRun run;
};

TEST_P(GrisovanLinkErrors, StopTheLinkWithTheirMessage) {
    const LinkErrorCase& c = GetParam();
    run.WriteObject("s.obj", ObjectWithSection(c.sectionName, c.sectionSize));
    std::vector<std::string> args{"-t", "s.obj"};
    if (!c.commandFile.empty()) {
        run.Write("x.cmd", c.commandFile);
        args.push_back("x.cmd");
    }
    const auto result = run.Run(args);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_FALSE(run.Exists("a.txt"));
}

const char* const kRom = "MEMORY {\nROM: origin=0F000h length=01000h\n}\n";

INSTANTIATE_TEST_SUITE_P(
    Placement, GrisovanLinkErrors,
    ::testing::Values(
        LinkErrorCase{
            "SectionWithoutEntry", "", ".const", 4,
            "Error L3006:  No matching SECTIONS directive for section .const in file s.obj\n"
            "1 errors, 0 warnings\n"},
        LinkErrorCase{"FixedSectionPastTheAddressSpace",
                      std::string(kRom) + "SECTIONS {\nInt_Vect: load=0FFF0h\n}\n", "Int_Vect", 32,
                      "Error L3007:  Allocation in section Int_Vect exceeds physical memory\n"
                      "1 errors, 0 warnings\n"},
        LinkErrorCase{
            "RangeTooSmall",
            "MEMORY {\nROM: origin=0F000h length=10h\n}\nSECTIONS {\n.text: load=ROM\n}\n", ".text",
            17,
            "Error L3007:  Allocation exceeds MEMORY directive ROM in x.cmd\n"
            "1 errors, 0 warnings\n"},
        LinkErrorCase{"FixedSectionOutsideEveryRange", "SECTIONS {\nboot: load=0E000h\n}\n", "boot",
                      2,
                      "Error L3008:  Section boot not contained in any defined MEMORY range (avoid "
                      "fixed section locations)\n"
                      "1 errors, 0 warnings\n"},
        LinkErrorCase{
            "FixedSectionOverTheEndOfARange",
            "MEMORY {\nROM: origin=0F000h length=0FF0h\n}\nSECTIONS {\nInt_Vect: load=0FFE0h\n}\n",
            "Int_Vect", 32,
            "Error L3008:  Section Int_Vect overlaps end of MEMORY range ROM (avoid fixed "
            "section locations)\n"
            "1 errors, 0 warnings\n"},
        LinkErrorCase{
            "RangeNameIsCaseSensitive", "SECTIONS {\n.text: load=rom\n}\n", ".text", 2,
            "Error L3004:  Section .text in x.cmd has no corresponding defined memory range\n"
            "1 errors, 0 warnings\n"},
        // Refused, and nothing more is said of it: its sections are not
        // placed, the other entries are, and the error halts the link.
        LinkErrorCase{
            "EntryWithoutLoad", "SECTIONS {\n.text:\n.data: load=ROM\n}\n", ".text", 2,
            "Error L3005, file x.cmd:  SECTIONS directive .text invalid (No defined load "
            "location)\n"
            "Error L3000:  Link halted\n"
            "2 errors, 0 warnings\n"},
        // As a MEMORY origin: a word there could not be read.
        LinkErrorCase{"OddFixedAddress", std::string(kRom) + "SECTIONS {\nvec: load=0F001h\n}\n",
                      "vec", 2,
                      "Error L3005, file x.cmd:  SECTIONS directive vec invalid (Not "
                      "word-aligned)\n"
                      "Error L3000:  Link halted\n"
                      "2 errors, 0 warnings\n"},
        LinkErrorCase{
            "TwoEntriesOfOneName", "SECTIONS {\n.text: load=ROM\n.text: load=RAM\n}\n", ".text", 2,
            "Error L3006, file x.cmd:  SECTIONS directive .text conflicts with .text in x.cmd\n"
            "Error L3000:  Link halted\n"
            "2 errors, 0 warnings\n"},
        // The failed entry is dropped, so the default entries place .text;
        // the error still halts the link.
        LinkErrorCase{"EntrySyntax", "SECTIONS { .text load=ROM }\n", ".text", 2,
                      "Error L3005, file x.cmd:  Syntax error on line 1: Expected ':'\n"
                      "Error L3000:  Link halted\n"
                      "2 errors, 0 warnings\n"}),
    [](const ::testing::TestParamInfo<LinkErrorCase>& info) {
        return std::string(info.param.name);
    });

TEST(GrisovanPlacement, AFixedEntryOverARangeEntryOverlaps) {
    LinkerRun run;
    ObjectBuilder object("./s.asm");
    object.AddSection(".text", 0, std::vector<std::uint8_t>(4, 0x11));
    object.AddSection("boot", 0, std::vector<std::uint8_t>(2, 0x22));
    run.WriteObject("s.obj", object);
    run.Write("x.cmd", "SECTIONS {\n.text: load=ROM\nboot: load=0F002h\n}\n");
    const auto result = run.Run({"s.obj", "x.cmd"});
    EXPECT_EQ(result.err,
              "Error L3008:  Section .text overlaps boot (avoid fixed section locations)\n"
              "1 errors, 0 warnings\n");
}

TEST(GrisovanPlacement, TheFirstEntryInListOrderThatOverlapsIsReportedWithItsFirstPartner) {
    LinkerRun run;
    ObjectBuilder object("./s.asm");
    for (const auto& [name, size] : {std::pair{"a", 2}, {"b", 4}, {"c", 2}, {"d", 1}, {"e", 4}})
        object.AddSection(name, 0, std::vector<std::uint8_t>(std::size_t(size), 0x11));
    run.WriteObject("s.obj", object);
    // b overlaps e and d; d comes first in list order. c, at the end of a,
    // does not touch it.
    run.Write("x.cmd", "SECTIONS {\na: load=0F100h\nb: load=0F200h\nc: load=0F102h\n"
                       "d: load=0F202h\ne: load=0F1FEh\n}\n");
    const auto result = run.Run({"s.obj", "x.cmd"});
    EXPECT_EQ(result.err, "Error L3008:  Section b overlaps d (avoid fixed section locations)\n"
                          "1 errors, 0 warnings\n");
}

TEST(GrisovanPlacement, SectionsFollowInEntryAndObjectOrderEachAtAnEvenAddress) {
    LinkerRun run;
    ObjectBuilder first("./a.asm");
    first.AddSection(".text", 0, {0x01, 0x02, 0x03});
    first.AddSection(".data", 0, {0xD1});
    first.AddUninitialised(".bss", 0, 3);
    ObjectBuilder second("./b.asm");
    second.AddSection(".text", 0, {0x04});
    second.AddSection(".data", 0, {0xD2, 0xD3});
    second.AddUninitialised(".bss", 0, 1);
    run.WriteObject("a.obj", first);
    run.WriteObject("b.obj", second);
    // Default MEMORY and SECTIONS: .bss in RAM, .text then .data in ROM.
    // An odd-sized section leaves one fill byte before the next one.
    const auto result = run.Run({"-t", "-m", "a.obj", "b.obj"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(run.Read("a.txt"),
              CrLf({"@F000", "01 02 03 ", "@F004", "04 ", "@F006", "D1 ", "@F008", "D2 D3 ", "q"}));
    // The entries span their sections with the fill bytes between them.
    const std::string map = run.Read("a.map");
    for (const char* row :
         {"                .bss  0200  0005", "                      0204  0001  b.obj",
          "               .text  F000  0005", "               .data  F006  0004"})
        EXPECT_NE(map.find(std::string(row) + "\r\n"), std::string::npos) << row << "\n" << map;
}

TEST(GrisovanPlacement, CodeBehindAnOddSizedSectionStartsAtAnEvenAddress) {
    LinkerRun run;
    ObjectBuilder data("./d.asm");
    data.AddSection(".data", 0, {0x2A});
    ObjectBuilder code("./c.asm");
    const int text = code.AddSection(".text", 0, {0x30, 0x41}); // func: ret
    code.AddGlobal("func", text, 0);
    ObjectBuilder caller("./m.asm");
    const int main = caller.AddSection(".text", 0, {0xB0, 0x12, 0x00, 0x00}); // call #func
    caller.AddExternal("func");
    caller.AddRelocation(main, 2, "func");
    run.WriteObject("d.obj", data);
    run.WriteObject("c.obj", code);
    run.WriteObject("m.obj", caller);
    run.Write("x.cmd", "SECTIONS {\n.data: load=ROM\n.text: load=ROM\n}\n");
    const auto result = run.Run({"-t", "x.cmd", "d.obj", "c.obj", "m.obj"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(run.Read("a.txt"), CrLf({"@F000", "2A ", "@F002", "30 41 B0 12 02 F0 ", "q"}));
}

TEST(GrisovanPlacement, IntelHexRecordsFollowTheImageBlocksOfSixteenBytes) {
    LinkerRun run;
    ObjectBuilder object("./s.asm");
    std::vector<std::uint8_t> bytes(20);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i);
    object.AddSection(".text", 0, bytes);
    run.WriteObject("s.obj", object);
    ASSERT_EQ(run.Run({"-x", "s.obj"}).exitCode, 0);
    EXPECT_EQ(run.Read("a.hex"), CrLf({":10F00000000102030405060708090A0B0C0D0E0F88",
                                       ":04F0100010111213B6", ":00000001FF"}));
}

// Relocation against a word that the section does not wholly hold, or a
// symbol nobody defines, is reported for the object and halts the link.
struct RelocationErrorCase {
    const char* name;
    std::uint32_t base;
    std::uint32_t address;
    std::string target;
    std::string message;
};

class GrisovanRelocationErrors : public ::testing::TestWithParam<RelocationErrorCase> {};

TEST_P(GrisovanRelocationErrors, HaltTheLink) {
    const RelocationErrorCase& c = GetParam();
    LinkerRun run;
    ObjectBuilder object("./r.asm");
    const int text = object.AddSection(".text", c.base, {0x00, 0x00, 0x00, 0x00});
    object.AddExternal("nowhere");
    object.AddRelocation(text, c.address, c.target);
    run.WriteObject("r.obj", object);
    const auto result = run.Run({"-t", "r.obj"});
    EXPECT_EQ(result.err, "Error L3008, file r.obj:  " + c.message +
                              "\nError L3000:  Link halted\n2 errors, 0 warnings\n");
    EXPECT_FALSE(run.Exists("a.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Relocation, GrisovanRelocationErrors,
    ::testing::Values(
        RelocationErrorCase{"WordAtTheLastByte", 0, 3, "",
                            "Corrupted address for symbol index 65535"},
        RelocationErrorCase{"WordPastTheEnd", 0, 4, "", "Corrupted address for symbol index 65535"},
        RelocationErrorCase{"AddressBelowTheSection", 0x100, 0x0FE, "",
                            "Corrupted address for symbol index 65535"},
        RelocationErrorCase{"UndefinedExternal", 0, 2, "nowhere", "Unable to find symbol nowhere"}),
    [](const ::testing::TestParamInfo<RelocationErrorCase>& info) {
        return std::string(info.param.name);
    });

TEST(GrisovanRelocation, SectionSymbolsGlobalsAndTheFirstOfTwoDefinitions) {
    LinkerRun run;
    // a.obj: .text with words relocated by its own section symbol (assembled
    // address 2), by a global START and by the section itself; a section
    // symbol must move with its own section even when another object
    // exports a global of the same name.
    ObjectBuilder a("./a.asm");
    const int text = a.AddSection(".text", 0, {0x02, 0x00, 0x01, 0x00, 0x06, 0x00});
    a.AddExternal("START");
    a.AddRelocation(text, 0, "section:.text");
    a.AddRelocation(text, 2, "START");
    a.AddRelocation(text, 4, "");
    // b.obj: "code" at 0F100h exports START and a label named ".text".
    ObjectBuilder b("./b.asm");
    const int code = b.AddSection("code", 0, {0xAA, 0xBB, 0xCC, 0xDD});
    b.AddGlobal(".text", code, 2);
    b.AddGlobal("START", code, 0);
    // c.obj defines START again; the earlier object's wins.
    ObjectBuilder c("./c.asm");
    const int other = c.AddSection("other", 0, {0xEE, 0xEE});
    c.AddGlobal("START", other, 0);
    run.WriteObject("a.obj", a);
    run.WriteObject("b.obj", b);
    run.WriteObject("c.obj", c);
    run.Write("x.cmd", "SECTIONS {\n.text: load=ROM\ncode: load=0F100h\nother: load=0F200h\n}\n");
    const auto result = run.Run({"-t", "a.obj", "b.obj", "c.obj", "x.cmd"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "Warning L4002:  Global START defined in b.obj and again in c.obj; the "
                          "first is used\n0 errors, 1 warnings\n");
    EXPECT_EQ(run.Read("a.txt"), CrLf({"@F000", "02 F0 01 F1 06 F0 ", "@F100", "AA BB CC DD ",
                                       "@F200", "EE EE ", "q"}));
}

// A section without bytes is dropped from the image and the map, but the
// labels in it, exported or not, sit where it would have started.
TEST(GrisovanRelocation, LabelsOfAnEmptySectionKeepTheirAddress) {
    LinkerRun run;
    ObjectBuilder first("./a.asm");
    const int text = first.AddSection(".text", 0, {0x3F, 0x40, 0x00, 0x00}); // mov #data_end,R15
    first.AddSection(".data", 0, {0xAA, 0xBB, 0xCC});
    first.AddExternal("data_end");
    first.AddRelocation(text, 2, "data_end");
    ObjectBuilder second("./b.asm");
    const int code = second.AddSection(".text", 0, {0x3E, 0x40, 0x00, 0x00}); // mov #here,R14
    const int data = second.AddSection(".data", 0, {});
    second.AddGlobal("data_end", data, 0);
    second.AddLocal("here", data, 0);
    second.AddRelocation(code, 2, "section:.data");
    run.WriteObject("a.obj", first);
    run.WriteObject("b.obj", second);
    const auto result = run.Run({"-t", "-m", "a.obj", "b.obj"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "0 errors, 0 warnings\n");
    // .text F000..F007, a's .data F008..F00A, b's empty .data at F00C.
    EXPECT_EQ(run.Read("a.txt"), CrLf({"@F000", "3F 40 0C F0 3E 40 0C F0 AA BB CC ", "q"}));
    const std::string map = run.Read("a.map");
    EXPECT_NE(map.find("               .data  F008  0003\r\n\r\n"
                       "                      F008  0003  a.obj\r\n\r\n"),
              std::string::npos)
        << map;
    EXPECT_NE(map.find("F00C  data_end\r\n"), std::string::npos) << map;
}

} // namespace
