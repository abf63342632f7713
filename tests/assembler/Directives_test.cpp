// The line assembler's directives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinesHarness.h"
#include "assembler/AsmSymbol.h"

namespace {

// Messages gather many lines, so the tests look for a single message as a substring.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A .text base applies only on the first use of the section. A later plain .text continues after
// the nop, so ret follows it at 0xF002, while a base given on the seventh line draws warning A2004
// and is ignored.
TEST(Sections, TextAndDataSwitchAndTakeABaseOnFirstUse) {
    AsmHarness harness;
    harness.Lines(
        {"\t.text 0F000h", "\tnop", "\t.data", "\t.word 1", "\t.text", "\tret", "\t.text 0E000h"});
    const std::string messages = harness.TakeMessages();
    EXPECT_TRUE(Contains(messages, "Warning A2004, file t.asm, line 7:  .text section already "
                                   "used, address option ignored"))
        << messages;
    EXPECT_EQ(harness.Section(".text").GetBase(), 0xF000u);
    EXPECT_EQ(harness.Words(".text"), (std::vector<uint16_t>{0x4303, 0x4130}));
    EXPECT_EQ(harness.Words(".data"), (std::vector<uint16_t>{0x0001}));
    EXPECT_EQ(GetErrorCount(), 0);
}

// The section name is the same with or without quotes. Spaces inside the quotes are dropped, so "
// other " names the section other. The first new section after the three standard ones gets number
// 4, and a second .sect of it continues its data.
TEST(Sections, SectCreatesAnInitialisedSectionAtItsAddress) {
    AsmHarness harness;
    // The quotes of the name may be left out.
    harness.Lines({"\t.sect \"vectors\",0FFE0h", "\t.word 1", "\t.sect vectors", "\t.word 2",
                   "\t.sect \" other \"", "\t.word 3"});
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
    CAsmSection& vectors = harness.Section("vectors");
    EXPECT_TRUE(vectors.IsInitialised());
    EXPECT_EQ(vectors.GetNumber(), 4);
    EXPECT_EQ(vectors.GetBase(), 0xFFE0u);
    EXPECT_EQ(harness.Words("vectors"), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(harness.Words("other"), (std::vector<uint16_t>{3}));
}

// From 0xFFFE, one word ends exactly at 0xFFFF and is accepted. A second word would run past the
// 16-bit address space.
TEST(Sections, LastWordOfTheAddressSpaceCanBeStored) {
    AsmHarness harness;
    harness.Line("\t.sect \"reset\",0FFFEh");
    harness.Line("\t.word 0F000h");
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
    EXPECT_EQ(harness.Section("reset").GetSize(), 2u);
    harness.Line("\t.word 0");
    EXPECT_TRUE(Contains(harness.TakeMessages(), "overflows maximum address"));
}

// Lines are assembled in order in one harness, and expected only has to appear somewhere in the
// messages.
struct DirectiveError {
    std::vector<const char*> lines;
    const char* expected;
};

class DirectiveErrorTest : public testing::TestWithParam<DirectiveError> {};

TEST_P(DirectiveErrorTest, ReportsItsNumberAndMessage) {
    AsmHarness harness;
    for (const char* line : GetParam().lines)
        harness.Line(line);
    const std::string messages = harness.TakeMessages();
    EXPECT_TRUE(Contains(messages, GetParam().expected)) << messages;
}

// Some cases check only the code and position, and so match errors and warnings alike. A section
// initialisation mismatch is reported under the code of the directive on the failing line: A1202
// for .sect and A1210 for .usect. In the last .bss cases the array counts multiply: 0x10000 *
// 0x10000 = 2^32, which is zero in 32-bit arithmetic, yet it must still be reported as exceeding
// 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Directives, DirectiveErrorTest,
    testing::Values(
        DirectiveError{
            {"\t.sect \"ninechars\""},
            "Error A1202, file t.asm, line 1:  Couldn't find or create section 'ninechars'"},
        DirectiveError{{"\t.sect \"\""},
                       "Error A1202, file t.asm, line 1:  Couldn't find or create section ''"},
        DirectiveError{{"\t.sect"},
                       "Error A1202, file t.asm, line 1:  .sect directive requires a section name"},
        DirectiveError{
            {"\t.sect \"a\",1,2"},
            "A1202, file t.asm, line 1:  Directive .sect can have at most two parameters"},
        DirectiveError{{"\t.sect a\""}, "A1202, file t.asm, line 1:  Invalid quoted identifier"},
        DirectiveError{
            {"\t.text 1,2"},
            "A1202, file t.asm, line 1:  Directive .text can have at most one parameter"},
        DirectiveError{
            {"\t.data 1,2"},
            "A1202, file t.asm, line 1:  Directive .data can have at most one parameter"},
        DirectiveError{{"\t.text undefined"}, "A1202, file t.asm, line 1:  "},
        DirectiveError{{"\t.sect \"a\",12345h"},
                       "A1202, file t.asm, line 1:  Section base 12345 exceeds 0xFFFF"},
        DirectiveError{{"x\t.usect \"udata\",2", "\t.sect \"udata\""},
                       "A1202, file t.asm, line 2:  Section udata initialization mismatch"},
        DirectiveError{{"\t.sect \"idata\"", "x\t.usect \"idata\",2"},
                       "A1210, file t.asm, line 2:  Section idata initialization mismatch"},
        DirectiveError{{"\t.byte"},
                       "Error A1207, file t.asm, line 1:  Directive .byte must have at least one "
                       "value listed"},
        DirectiveError{{"\t.string"},
                       "Error A1209, file t.asm, line 1:  Directive .string must have at least one "
                       "value listed"},
        DirectiveError{{"\t.word"},
                       "Error A1208, file t.asm, line 1:  Directive .word must have at least one "
                       "value listed"},
        DirectiveError{{"\t.byte \"ab"},
                       "Error A1207, file t.asm, line 1:  Unexpected end of operand list while "
                       "searching for trailing quote"},
        DirectiveError{{"\t.byte \"ab\"x"},
                       "Error A1207, file t.asm, line 1:  Unmatched quotes in directive .byte"},
        DirectiveError{{"msg nop", "\t.byte msg"},
                       "Error A1207, file t.asm, line 2:  Byte value 'msg' must be a constant or "
                       "the difference of two labels of one section"},
        DirectiveError{{"\t.bss"},
                       "Error A1206, file t.asm, line 1:  Directive .bss must have a symbol name"},
        DirectiveError{
            {"\t.bss a,1,2,3"},
            "Error A1206, file t.asm, line 1:  Directive .bss can have at most three parameters"},
        DirectiveError{{"\t.bss x,-1"},
                       "Error A1206, file t.asm, line 1:  SPC for section .bss exceeds 0xFFFF"},
        DirectiveError{{"\t.bss x,10000h"},
                       "Error A1206, file t.asm, line 1:  SPC for section .bss exceeds 0xFFFF"},
        DirectiveError{{"\t.bss x,\"a[1000h]a[1000h]q\""},
                       "Error A1206, file t.asm, line 1:  SPC for section .bss exceeds 0xFFFF"},
        DirectiveError{{"\t.bss x,\"a[10000h]a[10000h]b\""},
                       "Error A1206, file t.asm, line 1:  SPC for section .bss exceeds 0xFFFF"},
        DirectiveError{
            {"\t.bss a+b,2"},
            "Error A1206, file t.asm, line 1:  Labels must contain 0-9, A-Z, a-z, $, or _"},
        DirectiveError{{"\t.bss x,\"a[2]\""},
                       "Error A1206, file t.asm, line 1:  Error parsing \"a[2]\": missing type in "
                       "type argument"},
        DirectiveError{{"\t.bss x,\"w\"x"},
                       "Error A1206, file t.asm, line 1:  Error parsing \"w\"x: unexpected "
                       "character(s) following type argument"},
        DirectiveError{{"\t.usect \"u\",2"},
                       "Error A1210, file t.asm, line 1:  .usect directive requires a label"},
        DirectiveError{
            {"x\tnop", "x\t.usect \"u\",2"},
            "Error A1210, file t.asm, line 2:  .usect directive label 'x' already defined"},
        DirectiveError{{"x\t.usect \"u\""},
                       "Error A1210, file t.asm, line 1:  .usect directive requires a section name "
                       "and size in bytes"},
        DirectiveError{{"x\t.usect u,2"},
                       "Error A1210, file t.asm, line 1:  .usect directive syntax: label .usect "
                       "\"SECTION\",size"},
        DirectiveError{{"x\t.usect \"\",2"},
                       "Error A1210, file t.asm, line 1:  .usect directive syntax: label .usect "
                       "\"SECTION\",size"},
        DirectiveError{{"x\t.usect \"ninechars\",2"},
                       "Error A1210, file t.asm, line 1:  .usect directive section names limited "
                       "to eight characters"},
        DirectiveError{{"x\tnop", "\t.global x"},
                       "Error A1203, file t.asm, line 2:  Label x already defined"},
        DirectiveError{
            {"\t.def a,,b"},
            "Error A1203, file t.asm, line 1:  Unexpected comma while searching for operand"},
        DirectiveError{{"\t.ref r4"},
                       "Error A1203, file t.asm, line 1:  Label r4 already defined as register"},
        DirectiveError{{"x\tnop", "x\tnop"},
                       "Error A1200, file t.asm, line 2:  Label x already defined"}));

// Both directives give the same bytes. Quoted text gives its characters, a comma inside quotes
// stays a character, -1 is stored as 0xFF, and no terminator is added. The label takes the address
// of the first byte.
TEST(Directives, ByteAndStringEmitCharactersAndValues) {
    for (const char* directive : {".byte", ".string"}) {
        AsmHarness harness;
        harness.Line(std::string("text\t") + directive + " \"AB\",3,\"a,b\",-1");
        EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
        EXPECT_EQ(harness.Bytes(), (std::vector<uint8_t>{0x41, 0x42, 0x03, 'a', ',', 'b', 0xFF}));
        EXPECT_EQ(harness.Context().FindLabel("text")->GetValue(), 0u);
    }
}

// .word does not pad an odd location. The word at SPC 1 is stored little-endian as 34 12 with
// warning A2005, and the label w gets the unaligned address 1.
TEST(Directives, WordEmitsWithoutAligningAndWarnsWhenOdd) {
    AsmHarness harness;
    harness.Lines({"\t.byte 1", "w\t.word 1234h,5"});
    const std::string messages = harness.TakeMessages();
    EXPECT_TRUE(
        Contains(messages, "Warning A2005, file t.asm, line 2:  Misaligned WORD 1234 at SPC=0001"))
        << messages;
    EXPECT_EQ(harness.Bytes(), (std::vector<uint8_t>{1, 0x34, 0x12, 5, 0}));
    EXPECT_EQ(harness.Context().FindLabel("w")->GetValue(), 1u);
}

// At the odd location 1, .even adds one 0xFF byte, and at an even location it adds nothing.
// Because the following word is aligned, no A2005 appears, and the label on .even is warned about
// and never defined.
TEST(Directives, EvenMakesTheLocationEvenAndIgnoresItsLabel) {
    AsmHarness harness;
    harness.Lines({"\t.byte 1", "lab\t.even", "\t.even", "\t.word 2"});
    const std::string messages = harness.TakeMessages();
    EXPECT_TRUE(Contains(messages, "Warning A2001, file t.asm, line 2:  .even directive does not "
                                   "use labels, 'lab' ignored"))
        << messages;
    EXPECT_FALSE(Contains(messages, "A2005"));
    EXPECT_EQ(harness.Context().FindLabel("lab"), nullptr);
    EXPECT_EQ(harness.Bytes(), (std::vector<uint8_t>{1, 0xFF, 2, 0}));
}

TEST(Directives, OperandsOfDirectivesWithoutOperandsAreIgnoredWithAWarning) {
    AsmHarness harness;
    harness.Lines({"\t.align 2", "\t.newblock x", "\t.end now"});
    const std::string messages = harness.TakeMessages();
    EXPECT_TRUE(Contains(messages, "line 1:  .align directive does not use operands, '2' ignored"));
    EXPECT_TRUE(
        Contains(messages, "line 2:  .newblock directive does not use operands, 'x' ignored"));
    EXPECT_TRUE(Contains(messages, "line 3:  .end directive does not use operands, 'now' ignored"));
}

// .bss does not switch sections, so ret follows nop directly in .text. buf takes 10 bytes at 0 and
// is typed "a[10]b". flag defaults to one byte at 10, and table takes 3 words, or 6 bytes, at 11
// with no alignment, for 17 in all.
TEST(Directives, BssReservesAndLeavesTheCurrentSection) {
    AsmHarness harness;
    harness.Lines({"\tnop", "\t.bss buf,10", "\t.bss flag", "\t.bss table,\"a[3]w\"", "\tret"});
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
    EXPECT_EQ(harness.Words(), (std::vector<uint16_t>{0x4303, 0x4130}));
    EXPECT_EQ(harness.Section(".bss").GetSPC(), 17u);
    const CAsmSymbol* buf = harness.Context().FindLabel("buf");
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf->GetValue(), 0u);
    EXPECT_EQ(buf->GetSection(), 3);
    EXPECT_EQ(buf->GetTypeText(), "a[10]b");
    EXPECT_EQ(buf->GetSize(), 10u);
    EXPECT_EQ(harness.Context().FindLabel("flag")->GetTypeText(), "b");
    EXPECT_EQ(harness.Context().FindLabel("table")->GetValue(), 11u);
    EXPECT_EQ(harness.Context().FindLabel("table")->GetSize(), 6u);
}

// 0300h is ignored on the second line, so b directly follows a's 2 bytes at 0x202.
TEST(Directives, BssAddressAppliesOnlyBeforeFirstUse) {
    AsmHarness harness;
    harness.Lines({"\t.bss a,2,0200h", "\t.bss b,2,0300h"});
    EXPECT_TRUE(Contains(harness.TakeMessages(), "Warning A2004, file t.asm, line 2:  .bss "
                                                 "section already used, address option ignored"));
    EXPECT_EQ(harness.Context().FindLabel("a")->GetValue(), 0x200u);
    EXPECT_EQ(harness.Context().FindLabel("b")->GetValue(), 0x202u);
}

// 0xFFFF bytes starting at 0 end exactly at the top of the address space. Compare the refused
// sizes -1 and 10000h above.
TEST(Directives, BssOfTheWholeAddressSpaceMinusOneByteFits) {
    AsmHarness harness;
    harness.Line("\t.bss all,0FFFFh");
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
}

// The .global before the label makes var an exported label. A size given as type text "d" reserves
// 4 bytes after w2's address 2, so the SPC reaches 6.
TEST(Directives, UsectCreatesAnUninitialisedSection) {
    AsmHarness harness;
    harness.Lines({"\t.global var", "var\t.usect \"udata\",2", "w2\t.usect \"udata\",\"d\""});
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
    CAsmSection& udata = harness.Section("udata");
    EXPECT_FALSE(udata.IsInitialised());
    EXPECT_EQ(udata.GetSPC(), 6u);
    const CAsmSymbol* var = harness.Context().FindLabel("var");
    EXPECT_EQ(var->GetKind(), CAsmSymbol::kExportedLabel);
    EXPECT_EQ(var->GetSection(), udata.GetNumber());
    EXPECT_EQ(harness.Context().FindLabel("w2")->GetValue(), 2u);
}

TEST(Directives, DeclarationsReachTheContext) {
    AsmHarness harness;
    harness.Lines({"\t.def d", "\t.global g,h", "\t.ref r", "g\tnop", "d\tnop"});
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
    EXPECT_TRUE(harness.Resolve());
    EXPECT_EQ(harness.Context().FindLabel("d")->GetKind(), CAsmSymbol::kExportedLabel);
    EXPECT_EQ(harness.Context().FindLabel("g")->GetKind(), CAsmSymbol::kExportedLabel);
    EXPECT_EQ(harness.Context().FindLabel("h")->GetKind(), CAsmSymbol::kExternalReference);
    EXPECT_EQ(harness.Context().FindLabel("r")->GetKind(), CAsmSymbol::kExternalReference);
}

// After .end, neither the label nor the instruction nor the data of later lines has any effect.
TEST(Directives, NothingIsAssembledAfterEnd) {
    AsmHarness harness;
    harness.Lines({"\tnop", "\t.end", "late\tmov R5,R6", "\t.word 5"});
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
    EXPECT_EQ(harness.Words(), (std::vector<uint16_t>{0x4303}));
    EXPECT_EQ(harness.Context().FindLabel("late"), nullptr);
}

// Each line gets the warning with its own line number and no error. A label on such a line is not
// defined, and the uppercase .TEXT is not taken as .text.
TEST(Directives, DirectivesWithoutEffectAreNamedInAWarning) {
    AsmHarness harness;
    harness.Lines({"lab\t.space 10", "\t.field 3,4", "\t.TEXT", "\t.elseif 1", "\t.whatever",
                   "\t.endif", "\tnop"});
    const std::string messages = harness.TakeMessages();
    int line = 0;
    for (const char* name : {".space", ".field", ".TEXT", ".elseif", ".whatever", ".endif"})
        EXPECT_TRUE(Contains(messages, "Warning A2001, file t.asm, line " + std::to_string(++line) +
                                           ":  Directive " + name + " has no effect, line ignored"))
            << name << "\n"
            << messages;
    EXPECT_EQ(GetErrorCount(), 0);
    EXPECT_EQ(harness.Context().FindLabel("lab"), nullptr);
    EXPECT_EQ(harness.Words(), (std::vector<uint16_t>{0x4303}));
}

// Both .newblock and a section directive start a new block for $ labels, so the three $x
// definitions do not clash. A fourth $x with no block change between is a duplicate.
TEST(Directives, NewblockForgetsLocalLabels) {
    AsmHarness harness;
    harness.Lines({"$x\tnop", "\t.newblock", "$x\tnop", "\t.text", "$x\tnop"});
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
    harness.Line("$x\tnop");
    EXPECT_TRUE(Contains(harness.TakeMessages(),
                         "Error A1200, file t.asm, line 6:  Local label $x already defined"));
    harness.Line("$\tnop");
    EXPECT_TRUE(Contains(harness.TakeMessages(), "Local labels must have characters following $"));
}

// The duplicate label counts one error, but ret is still emitted after nop.
TEST(Directives, FailedLabelStillAssemblesTheInstruction) {
    AsmHarness harness;
    harness.Lines({"x\tnop", "x\tret"});
    EXPECT_EQ(GetErrorCount(), 1);
    EXPECT_EQ(harness.Words(), (std::vector<uint16_t>{0x4303, 0x4130}));
}

// With a limit of 2, Line returns 1 after the first error and 0 once the second error reaches the
// limit.
TEST(Directives, ErrorLimitStopsTheRun) {
    AsmHarness harness;
    SetErrorLimit(2);
    EXPECT_EQ(harness.Line("\tbad"), 1);
    EXPECT_EQ(harness.Line("\tbad"), 0);
}

// A define without a value makes a constant 0, and the value is parsed as in source, so 0FFh is
// 255. Each refused define leaves its message in GetError. X is refused on redefinition, and r5 is
// refused because it names a register.
TEST(Directives, CommandLineDefines) {
    AsmHarness harness;
    CAsm430& assembler = harness.Assembler();
    EXPECT_TRUE(assembler.AddCommandLineDefine("X"));
    EXPECT_TRUE(assembler.AddCommandLineDefine("Y=0FFh"));
    EXPECT_TRUE(harness.Context().IsConstant("X"));
    harness.Line("\t.word X,Y");
    EXPECT_EQ(harness.Words(), (std::vector<uint16_t>{0, 255}));
    const std::pair<const char*, const char*> refusals[] = {
        {"=5", "Command line define '=5' missing symbol name"},
        {"Z=", "Command line define 'Z=' missing symbol value"},
        {"Z=12Z", "Unrecognized character Z in decimal constant 12Z"},
        {"1X=2", "Labels must start with A-Z, a-z, $, or _"},
        {"X=2", "Label X already defined as constant"},
        {"r5=1", "Label r5 already defined as register"}};
    for (const auto& [define, message] : refusals) {
        EXPECT_FALSE(assembler.AddCommandLineDefine(define)) << define;
        EXPECT_EQ(assembler.GetError(), message) << define;
    }
}

// Lines assembles without resolving, so writing the object must refuse with "Unresolved
// references".
TEST(ObjectFile, WritesAfterResolutionOnly) {
    AsmHarness harness;
    harness.Lines({"\tnop"});
    EXPECT_FALSE(harness.Assembler().WriteObjectFile("x.obj", 0));
    EXPECT_EQ(harness.Assembler().GetError(), "Unresolved references");
}

} // namespace
