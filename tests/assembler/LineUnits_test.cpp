// The line assembler's parts on their own: splitting source lines, operand
// lists, typed allocations, section images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinesHarness.h"
#include "assembler/ArrayAsmOpcode.h"
#include "assembler/MemoryBlock.h"
#include "assembler/OperandList.h"
#include "assembler/TypedAllocation.h"
#include "assembler/SourceReader.h"
#include "tests/support/RunProgram.h"

namespace {

// ---------------------------------------------------------------------------
// Source lines.

struct Split {
    const char* text;
    const char* label;
    const char* mnemonic;
    const char* operands;
    // Expected index from the Directive table; Directive::None means the mnemonic is not a
    // directive at all.
    int directive;
};

class SplitTest : public testing::TestWithParam<Split> {};

TEST_P(SplitTest, SplitsIntoFields) {
    const Split& split = GetParam();
    // Shared assembler state is reset before each line is built, as the other tests in this file
    // that count or capture errors also do.
    InitGlobals();
    CSourceLine line(nullptr, "t.asm");
    EXPECT_EQ(line.SetText(split.text), Flow::GoOn);
    EXPECT_EQ(line.GetLabel(), split.label) << split.text;
    EXPECT_EQ(line.GetMnemonic(), split.mnemonic) << split.text;
    EXPECT_EQ(line.GetOperands(), split.operands) << split.text;
    EXPECT_EQ(line.GetDirective(), split.directive) << split.text;
}

// The cases show the splitting rules: ';' or '*' at the start makes a comment, a colon after a
// label is optional, blanks around the operand field are trimmed but inner ones are kept ("R5 ,
// R6"), ';' with no blank before it stays in the mnemonic ("nop;x"), and directive lookup is
// case-sensitive, so .TEXT is Unknown while a bare "." is None.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitTest,
    testing::Values(Split{"", "", "", "", Directive::None},
                    Split{"    \t ", "", "", "", Directive::None},
                    Split{"; comment", "", "", "", Directive::None},
                    Split{"* comment", "", "", "", Directive::None},
                    Split{"start:\tnop", "start", "nop", "", Directive::None},
                    Split{" mov R5,R6 ; copy", "", "mov", "R5,R6", Directive::None},
                    Split{"\tmov  R5 , R6  \t", "", "mov", "R5 , R6", Directive::None},
                    Split{"\tnop;x", "", "nop;x", "", Directive::None},
                    Split{"lab ; only a label", "lab", "", "", Directive::None},
                    Split{"lab:", "lab", "", "", Directive::None},
                    Split{"\t.text", "", ".text", "", Directive::Text},
                    Split{"\t.TEXT", "", ".TEXT", "", Directive::Unknown},
                    Split{"\t.", "", ".", "", Directive::None},
                    Split{"\t.align", "", ".align", "", Directive::Align},
                    Split{"\t.word 1", "", ".word", "1", Directive::Word},
                    Split{"\t.bss b,2", "", ".bss", "b,2", Directive::Bss},
                    Split{"\t.usect", "", ".usect", "", Directive::Usect},
                    Split{"\t.newblock", "", ".newblock", "", Directive::Newblock},
                    Split{"\t.byte \"a;b\"", "", ".byte", "\"a", Directive::Byte},
                    Split{"x .equ 5", "x", ".equ", "5", Directive::Equ}));

// Keyword indices run from 1 to Directive::Count with no gaps. The loop checks that each keyword
// maps back to its own index; ".align" is 1 and ".word" is 57.
TEST(SourceLine, KeywordTableHasEveryIndex) {
    EXPECT_EQ(Directive::FindKeyword(".align"), 1);
    EXPECT_EQ(Directive::FindKeyword(".word"), 57);
    EXPECT_EQ(Directive::FindKeyword(".nope"), Directive::Unknown);
    for (int index = 1; index <= Directive::Count; ++index)
        EXPECT_EQ(Directive::FindKeyword(Directive::Keyword(index)), index);
}

// The line number set beforehand (4) appears in the message. With the error limit set to 2, this
// bad label makes SetText return Flow::Stop instead of GoOn.
TEST(SourceLine, BadLabelIsError1001AndLeavesTheLineBlank) {
    InitGlobals();
    testing::internal::CaptureStderr();
    CSourceLine line(nullptr, "t.asm");
    line.SetLineNumber(4);
    EXPECT_EQ(line.SetText(".text"), Flow::GoOn);
    EXPECT_TRUE(line.IsBlank());
    SetErrorLimit(2);
    EXPECT_EQ(line.SetText("1abc nop"), Flow::Stop);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        messages.find("Error A1001, file t.asm, line 4:  Labels must start with A-Z, a-z, $, or _"),
        std::string::npos)
        << messages;
}

TEST(SourceLine, OverlongFieldIsRefusedNotCut) {
    InitGlobals();
    testing::internal::CaptureStderr();
    CSourceLine line(nullptr, "t.asm");
    const std::string fits = "\t.word " + std::string(1023, '1');
    EXPECT_EQ(line.SetText(fits), Flow::GoOn);
    EXPECT_EQ(line.GetOperands().size(), 1023u);
    EXPECT_EQ(line.SetText(fits + "1"), Flow::GoOn);
    EXPECT_TRUE(line.IsBlank());
    EXPECT_EQ(line.SetText("\t" + std::string(1024, 'm')), Flow::GoOn);
    EXPECT_TRUE(line.IsBlank());
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("Error A1001, file t.asm, line 0:  Operand field must be no longer "
                            "than 1023 characters"),
              std::string::npos);
    EXPECT_NE(messages.find("Mnemonic field must be no longer than 1023 characters"),
              std::string::npos);
    EXPECT_EQ(GetErrorCount(), 2);
}

// Clone keeps the text, the label and the main-file flag. CloneOrigin keeps only the position: the
// text is empty, the line number stays 7 and the main-file flag is false.
TEST(SourceLine, ClonesKeepWhatTheirUseNeeds) {
    CSourceLine line(nullptr, "t.asm");
    line.SetLineNumber(7);
    line.SetMainFile(true);
    ASSERT_EQ(line.SetText("lab\t.word 1"), Flow::GoOn);
    const auto body = line.Clone();
    EXPECT_EQ(body->GetText(), "lab\t.word 1");
    EXPECT_EQ(body->GetLabel(), "lab");
    EXPECT_EQ(body->GetDirective(), Directive::None);
    EXPECT_TRUE(body->IsMainFile());
    const auto origin = line.CloneOrigin();
    EXPECT_EQ(origin->GetText(), "");
    EXPECT_EQ(origin->GetLineNumber(), 7);
    EXPECT_FALSE(origin->IsMainFile());
}

// The first line ends in CR LF and the second in LF; both give clean mnemonics. Reading past the
// last line sets end and still returns GoOn.
TEST(SourceLine, ReadsFilesWithEitherLineEnd) {
    testsupport::TemporaryFolder folder;
    folder.WriteFile("a.asm", "lab\tnop\r\n\tret\n");
    CSourceReader reader;
    ASSERT_TRUE(reader.Open(folder.File("a.asm")));
    CSourceLine line(nullptr, "a.asm");
    bool end = false;
    EXPECT_EQ(line.Read(reader, 1, end), Flow::GoOn);
    EXPECT_EQ(line.GetMnemonic(), "nop");
    EXPECT_EQ(line.Read(reader, 2, end), Flow::GoOn);
    EXPECT_EQ(line.GetMnemonic(), "ret");
    EXPECT_EQ(line.GetLineNumber(), 2);
    EXPECT_FALSE(end);
    EXPECT_EQ(line.Read(reader, 3, end), Flow::GoOn);
    EXPECT_TRUE(end);
}

// ---------------------------------------------------------------------------
// Operand lists.

TEST(OperandList, SplitsAtCommasOutsideStrings) {
    // Blanks around each operand are dropped, a comma inside quotes does not split, text after a
    // closing quote stays in the same operand, and an empty list gives zero operands.
    COperandList list;
    ASSERT_TRUE(list.Split("R5 , R6"));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetOperand(0), "R5");
    EXPECT_EQ(list.GetOperand(1), "R6");
    ASSERT_TRUE(list.Split("\"a,b\",1"));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetOperand(0), "\"a,b\"");
    ASSERT_TRUE(list.Split("\"a\"x , 2"));
    EXPECT_EQ(list.GetOperand(0), "\"a\"x");
    ASSERT_TRUE(list.Split(""));
    EXPECT_EQ(list.GetCount(), 0);
}

// The list is refused when an operand would be empty, a quote is left open, or an operand is too
// long. An operand of exactly 1023 characters is accepted.
TEST(OperandList, RefusesMalformedLists) {
    const std::pair<std::string, const char*> cases[] = {
        {"#1,,R5", "Unexpected comma while searching for operand"},
        {",R5", "Unexpected comma while searching for operand"},
        {"R5,", "Zero-length operands not allowed"},
        {"\"abc", "Unexpected end of operand list while searching for trailing quote"},
        {std::string(1024, 'x'), "Exceeded maximum operand size of 1023 characters"},
    };
    COperandList list;
    for (const auto& [text, message] : cases) {
        EXPECT_FALSE(list.Split(text)) << text;
        EXPECT_EQ(list.GetError(), message) << text;
    }
    EXPECT_TRUE(list.Split(std::string(1023, 'x')));
}

// Quoted text, blanks, the length limit (the characters kept, tested before
// each further one) and a NUL, which ends the list as at the end of a C
// string.
TEST(OperandList, KeepsTheRulesOfQuotesBlanksLimitsAndNul) {
    // "\"ab\"" plus 1019 x's is exactly 1023 characters, right at the limit. A trailing blank is
    // refused even though it would be dropped, because the limit is tested before each further
    // character. A quoted run of 1022 x's plus two quotes makes 1024.
    const std::string longText(1019, 'x');
    struct Case {
        std::string text;
        std::vector<std::string> operands; // empty: refused with message
        const char* message;
    };
    const Case cases[] = {
        {"\"a b\" x y , 2", {"\"a b\"xy", "2"}, nullptr},
        {"x \"a,b\"", {"x \"a", "b\""}, nullptr},
        {" a , b ", {"a", "b"}, nullptr},
        {"\"ab\"" + longText, {"\"ab\"" + longText}, nullptr},
        {"\"ab\"" + longText + ",1", {"\"ab\"" + longText, "1"}, nullptr},
        {"\"ab\"" + longText + " ", {}, "Exceeded maximum operand size of 1023 characters"},
        {"\"" + std::string(1022, 'x') + "\"", {}, "Exceeded maximum operand size of 1023 characters"},
        {"\"" + std::string(1030, 'x'), {}, "Exceeded maximum operand size of 1023 characters"},
        {std::string("a\0b", 3), {}, "Unexpected operand characters, contact program vendor"},
        {std::string("\0", 1), {}, "Zero-length operands not allowed"},
        {std::string("a,\0", 3), {}, "Zero-length operands not allowed"},
    };
    COperandList list;
    for (const Case& c : cases) {
        const bool split = list.Split(c.text);
        EXPECT_EQ(split, c.message == nullptr) << c.text.size();
        if (c.message != nullptr) {
            EXPECT_EQ(list.GetError(), c.message) << c.text.size();
            continue;
        }
        ASSERT_EQ(list.GetCount(), int(c.operands.size())) << c.text.size();
        for (int i = 0; i < list.GetCount(); ++i)
            EXPECT_EQ(list.GetOperand(i), c.operands[std::size_t(i)]) << c.text.size();
    }
    // Exactly kMaxOperands operands are accepted, and one more is refused.
    std::string most = "1";
    for (int i = 1; i < COperandList::kMaxOperands; ++i)
        most += ",1";
    EXPECT_TRUE(list.Split(most));
    EXPECT_EQ(list.GetCount(), COperandList::kMaxOperands);
    EXPECT_FALSE(list.Split(most + ",1"));
    EXPECT_EQ(list.GetError(), "Too many operands");
}

// This pins the operand limit at 64 as a literal number, separately from the named constant.
TEST(OperandList, HoldsSixtyFourOperands) {
    std::string text = "1";
    for (int i = 1; i < 64; ++i)
        text += ",1";
    COperandList list;
    EXPECT_TRUE(list.Split(text));
    EXPECT_EQ(list.GetCount(), 64);
    EXPECT_FALSE(list.Split(text + ",1"));
    EXPECT_EQ(list.GetError(), "Too many operands");
}

// ---------------------------------------------------------------------------
// Typed allocations.

struct Allocation {
    // Argument text as written in the source, expected canonical type text, and the expected size
    // in bytes.
    const char* argument;
    const char* typeText;
    uint32_t size;
};

class AllocationTest : public testing::TestWithParam<Allocation> {};

TEST_P(AllocationTest, GivesTypeTextAndSize) {
    AsmHarness harness;
    // N is defined as 4 so that size expressions such as N*2 and N+1 can be evaluated.
    ASSERT_TRUE(harness.Context().DefineConstant("N", "4"));
    CTypedAllocation allocation(&harness.Context());
    std::string typeText;
    uint32_t size = 0;
    ASSERT_TRUE(allocation.Parse(std::string_view(GetParam().argument), typeText, size))
        << allocation.GetError();
    EXPECT_EQ(typeText, GetParam().typeText);
    EXPECT_EQ(size, GetParam().size);
}

// A plain count of 1, 2 or 4 maps to b, w or d, and any other count becomes a byte array: N*2 = 8
// gives a[8]b. Quoted types give c=1, i=2, n=4, q=8. A pointer is 2 bytes whatever it points to,
// so ppq is 2 and pa[10]w is 2. a[10]pw is 10 pointers × 2 = 20, a[2]a[3]b is 2 × 3 = 6, and
// a[N+1]w evaluates 5, giving a[5]w and 5 × 2 = 10.
INSTANTIATE_TEST_SUITE_P(Types, AllocationTest,
                         testing::Values(Allocation{"1", "b", 1}, Allocation{"2", "w", 2},
                                         Allocation{"4", "d", 4}, Allocation{"3", "a[3]b", 3},
                                         Allocation{"0", "a[0]b", 0}, Allocation{"N*2", "a[8]b", 8},
                                         Allocation{"\"c\"", "c", 1}, Allocation{"\"i\"", "i", 2},
                                         Allocation{"\"n\"", "n", 4}, Allocation{"\"q\"", "q", 8},
                                         Allocation{"\"pw\"", "pw", 2},
                                         Allocation{"\"ppq\"", "ppq", 2},
                                         Allocation{"\"a[10]pw\"", "a[10]pw", 20},
                                         Allocation{"\"pa[10]w\"", "pa[10]w", 2},
                                         Allocation{"\"a[2]a[3]b\"", "a[2]a[3]b", 6},
                                         Allocation{"\"a[N+1]w\"", "a[5]w", 10}));

TEST(TypedAllocation, NoArgumentIsOneByte) {
    AsmHarness harness;
    CTypedAllocation allocation(&harness.Context());
    std::string typeText;
    uint32_t size = 0;
    // A null argument means no argument was given, and it defaults to one byte. An empty but
    // present view is refused instead.
    EXPECT_TRUE(allocation.Parse(nullptr, typeText, size));
    EXPECT_EQ(typeText, "b");
    EXPECT_EQ(size, 1u);
    EXPECT_FALSE(allocation.Parse(std::string_view(), typeText, size));
    EXPECT_EQ(allocation.GetError(), "Unable to use an empty allocation string");
}

TEST(TypedAllocation, RefusesBadDescriptions) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"a[1]a[1]a[1]b\"", "too many array nesting levels, 2 max"},
        {"\"pppw\"", "too many pointer nesting levels, 2 max"},
        {"\"w", "unexpected end of argument while parsing type"},
        {"\"\"", "missing type in type argument"},
        {"\"x\"", "unexpected character x"},
        {"\"wb\"", "type arguments must be enclosed in double quotes"},
        {"\"a5]b\"", "array sizes must be enclosed between '[' and ']'"},
        {"\"a\"", "unexpected '\"' in array specification"},
        {"\"a[5\"", "unexpected '\"' in array size specification"},
        {"\"b\" ", "unexpected character(s) following type argument"},
    };
    AsmHarness harness;
    for (const auto& [argument, detail] : cases) {
        CTypedAllocation allocation(&harness.Context());
        std::string typeText;
        uint32_t size = 0;
        EXPECT_FALSE(allocation.Parse(std::string_view(argument), typeText, size)) << argument;
        // Each message is "Error parsing ", then the argument exactly as given, then the detail
        // text.
        EXPECT_EQ(allocation.GetError(), std::string("Error parsing ") + argument + ": " + detail);
    }
}

TEST(TypedAllocation, HugeSizesDoNotWrap) {
    AsmHarness harness;
    CTypedAllocation allocation(&harness.Context());
    std::string typeText;
    uint32_t size = 0;
    // 10000h × 10000h × 2 = 2^33 does not fit 32 bits, so the size is held at 0xFFFFFFFF instead
    // of wrapping to 0.
    ASSERT_TRUE(allocation.Parse(std::string_view("\"a[10000h]a[10000h]w\""), typeText, size));
    EXPECT_EQ(size, 0xFFFFFFFFu);
    // A count of -1 is read as 4294967295, which shows in the type text and gives the same largest
    // size.
    ASSERT_TRUE(allocation.Parse(std::string_view("-1"), typeText, size));
    EXPECT_EQ(typeText, "a[4294967295]b");
    EXPECT_EQ(size, 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------
// Section images.

TEST(MemoryBlock, StoresAcrossPagesAndWritesFillForTheRest) {
    // The block covers F000 to FFFF. Bytes never written read back as 0xFF fill.
    CMemoryBlock image(0xF000, 0xFFFF);
    // The word at odd address F3FF straddles into F400 and is stored low byte first: 34 at F3FF
    // and 12 at F400.
    EXPECT_TRUE(image.SetWord(0xF3FF, 0x1234));
    uint16_t word = 0;
    EXPECT_TRUE(image.GetWord(0xF3FF, word));
    EXPECT_EQ(word, 0x1234);
    uint8_t byte = 0;
    EXPECT_TRUE(image.GetByte(0xF000, byte));
    EXPECT_EQ(byte, 0xFF);
    EXPECT_TRUE(image.SetByte(0xFFFF, 7));
    EXPECT_FALSE(image.SetByte(0x10000, 7));
    // GetError is static and holds the last failure, with both addresses printed as 8 hex digits.
    EXPECT_EQ(CMemoryBlock::GetError(),
              "Requested address 00010000 overflows maximum address 0000FFFF");
    EXPECT_FALSE(image.SetByte(0xEFFF, 7));
    EXPECT_EQ(CMemoryBlock::GetError(),
              "Requested address 0000EFFF underflows root address 0000F000");
    std::vector<uint8_t> bytes;
    // Write covers the root up to, but not including, F401, which gives 0x401 bytes. Unwritten
    // bytes come out as 0xFF.
    EXPECT_TRUE(image.Write(bytes, 0xF401));
    ASSERT_EQ(bytes.size(), 0x401u);
    EXPECT_EQ(bytes[0x3FF], 0x34);
    EXPECT_EQ(bytes[0x400], 0x12);
    EXPECT_EQ(bytes[0], 0xFF);
}

TEST(MemoryBlock, OddBaseSectionEndingInEvenWritesItsFill) {
    AsmHarness harness;
    // The section starts at 3FFh, and .even pads it by one byte up to 400h, so its size is 1.
    harness.Lines({"\t.sect \"odd\",3FFh", "\t.even"});
    EXPECT_EQ(harness.Section("odd").GetSize(), 1u);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(harness.Section("odd").GetImage()->Write(bytes, 0x400));
    // The padding byte is written out as fill, 0xFF, not left out.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFF}));
}

// ---------------------------------------------------------------------------
// The opcode table.

TEST(OpcodeTable, RowsAreSortedAndEachMnemonicOccursOnce) {
    // The standard table has 58 rows in strictly ascending order, so no mnemonic appears twice.
    CArrayAsmOpcode table;
    table.AddStandardRows();
    ASSERT_EQ(table.GetSize(), 58);
    for (int i = 1; i < table.GetSize(); ++i)
        EXPECT_LT(table.GetAt(i - 1)->GetMnemonic(), table.GetAt(i)->GetMnemonic());
    // Lookup ignores case. Emulated instructions expand their operands: INC.B R5 becomes
    // byte-sized #1,R5, and br #start becomes word-sized #start,PC.
    const CAsmOpcode* row = table.Find("INC.B", "R5");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->IsByte());
    EXPECT_EQ(row->GetOperandText(), "#1,R5");
    row = table.Find("br", "#start");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetOperandText(), "#start,PC");
    EXPECT_FALSE(row->IsByte());
    // An empty mnemonic finds no row, and the table records "No opcode" as its error.
    EXPECT_EQ(table.Find("", ""), nullptr);
    EXPECT_EQ(table.GetError(), "No opcode");
}

} // namespace
