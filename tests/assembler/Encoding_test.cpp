// Instruction encodings through the line assembler: source line -> words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinesHarness.h"

namespace {

// One case: an assembly line without its leading tab, and the exact words, extension words
// included, that it must assemble to.
struct Encoding {
    const char* line;
    std::vector<uint16_t> words;
};

// Each call uses a fresh harness, so no label, section or error count carries over between cases.
// The tab is put in front so the text stands after an empty label field, the way labelled lines
// such as "back\tnop" are written elsewhere. Messages are handed back only when asked for.
std::vector<uint16_t> AssembleOne(const char* text, std::string* messages = nullptr) {
    AsmHarness harness;
    EXPECT_TRUE(harness.Opened());
    EXPECT_EQ(harness.Line(std::string("\t") + text), 1) << text;
    if (messages)
        *messages = harness.TakeMessages();
    return harness.Words();
}

class EncodingTest : public testing::TestWithParam<Encoding> {};

TEST_P(EncodingTest, AssemblesToWords) {
    // Emulated lines come out in their native form: inc R5 is add #1,R5, with 1 from R3 in mode
    // 01, giving 0x5315. rla 2(R5) is add 2(R5),2(R5), so its one operand fills both extension
    // words.
    const Encoding& encoding = GetParam();
    std::string messages;
    // Constant generator traces: mov #4,R5 is 0x4225, source R2 in mode 10 with no extension word.
    // mov #10000h,R5 gives 0x4305, the same words as #0, since only the low 16 bits, 0, are kept.
    EXPECT_EQ(AssembleOne(encoding.line, &messages), encoding.words) << encoding.line;
    // Both the words and the absence of any error are checked, so a line that yields the right
    // words but also reports an error still fails.
    EXPECT_EQ(messages.find("Error"), std::string::npos) << messages;
}

// Format I: every source mode against a register destination, every
// destination mode, byte forms and every operation.
INSTANTIATE_TEST_SUITE_P(
    DoubleOperand, EncodingTest,
    testing::Values(
        Encoding{"mov R5,R6", {0x4506}}, Encoding{"mov.w R5,R6", {0x4506}},
        Encoding{"mov.b R5,R6", {0x4546}}, Encoding{"MOV.B R5,R6", {0x4546}},
        Encoding{"Mov.b r5,r6", {0x4546}}, Encoding{"mov @R5,R6", {0x4526}},
        Encoding{"mov @R5+,R6", {0x4536}}, Encoding{"mov 2(R5),R6", {0x4516, 0x0002}},
        Encoding{"mov -2(R5),R6", {0x4516, 0xFFFE}}, Encoding{"mov &0200h,R6", {0x4216, 0x0200}},
        Encoding{"mov #1234h,R6", {0x4036, 0x1234}}, Encoding{"mov R5,2(R6)", {0x4586, 0x0002}},
        Encoding{"mov R5,&0200h", {0x4582, 0x0200}},
        Encoding{"mov 4(R5),6(R6)", {0x4596, 0x0004, 0x0006}},
        Encoding{"mov #5,&0200h", {0x40B2, 0x0005, 0x0200}},
        Encoding{"mov.b &0200h,&0201h", {0x42D2, 0x0200, 0x0201}}, Encoding{"mov R5,R3", {0x4503}},
        Encoding{"mov SP,R4", {0x4104}}, Encoding{"mov pc,r4", {0x4004}},
        Encoding{"mov Sr,R4", {0x4204}}, Encoding{"mov CG2,R4", {0x4304}},
        Encoding{"mov @SP+,PC", {0x4130}}, Encoding{"add R5,R6", {0x5506}},
        Encoding{"addc R5,R6", {0x6506}}, Encoding{"subc R5,R6", {0x7506}},
        Encoding{"sub R5,R6", {0x8506}}, Encoding{"cmp R5,R6", {0x9506}},
        Encoding{"dadd R5,R6", {0xA506}}, Encoding{"bit R5,R6", {0xB506}},
        Encoding{"bic R5,R6", {0xC506}}, Encoding{"bis R5,R6", {0xD506}},
        Encoding{"xor R5,R6", {0xE506}}, Encoding{"and R5,R6", {0xF506}},
        Encoding{"or R5,R6", {0xD506}}, Encoding{"add.b #3,0(R15)", {0x50FF, 0x0003, 0x0000}}));

// The constant generator: R3 gives 0, 1, 2 and -1, R2 gives 4 and 8 in
// double-operand instructions; anything else takes an extension word.
INSTANTIATE_TEST_SUITE_P(
    ConstantGenerator, EncodingTest,
    testing::Values(Encoding{"mov #0,R5", {0x4305}}, Encoding{"mov #1,R5", {0x4315}},
                    Encoding{"mov #2,R5", {0x4325}}, Encoding{"mov #4,R5", {0x4225}},
                    Encoding{"mov #8,R5", {0x4235}}, Encoding{"mov #-1,R5", {0x4335}},
                    Encoding{"mov #0FFFFh,R5", {0x4335}}, Encoding{"mov #3,R5", {0x4035, 0x0003}},
                    Encoding{"mov #16,R5", {0x4035, 0x0010}}, Encoding{"mov #10000h,R5", {0x4305}},
                    Encoding{"mov.b #0,R5", {0x4345}}, Encoding{"mov.b #8,R5", {0x4275}},
                    Encoding{"mov #2+2,R5", {0x4225}},
                    Encoding{"cmp #1,&0200h", {0x9392, 0x0200}}));

// Format II: every mode; #4 and #8 never come from R2 here.
INSTANTIATE_TEST_SUITE_P(
    SingleOperand, EncodingTest,
    testing::Values(
        Encoding{"rrc R5", {0x1005}}, Encoding{"rrc.b R5", {0x1045}}, Encoding{"swpb R5", {0x1085}},
        Encoding{"rra R5", {0x1105}}, Encoding{"rra.b @R5", {0x1165}}, Encoding{"sxt R5", {0x1185}},
        Encoding{"push R5", {0x1205}}, Encoding{"push.b R5", {0x1245}},
        Encoding{"push @R5", {0x1225}}, Encoding{"push @R5+", {0x1235}},
        Encoding{"push 2(R5)", {0x1215, 0x0002}}, Encoding{"push &0200h", {0x1212, 0x0200}},
        Encoding{"push #5", {0x1230, 0x0005}}, Encoding{"push #4", {0x1230, 0x0004}},
        Encoding{"push #8", {0x1230, 0x0008}}, Encoding{"push.b #8", {0x1270, 0x0008}},
        Encoding{"push #0", {0x1203}}, Encoding{"push #1", {0x1213}}, Encoding{"push #2", {0x1223}},
        Encoding{"push #-1", {0x1233}}, Encoding{"call R5", {0x1285}},
        Encoding{"call @R5", {0x12A5}}, Encoding{"call @R5+", {0x12B5}},
        Encoding{"call 2(R5)", {0x1295, 0x0002}}, Encoding{"call &0F000h", {0x1292, 0xF000}},
        Encoding{"call #0F000h", {0x12B0, 0xF000}}, Encoding{"call #4", {0x12B0, 0x0004}},
        Encoding{"reti", {0x1300}}));

// Emulated instructions: the native instruction and fixed operands they
// stand for.
INSTANTIATE_TEST_SUITE_P(
    Emulated, EncodingTest,
    testing::Values(
        Encoding{"adc R5", {0x6305}}, Encoding{"adc.b R5", {0x6345}}, Encoding{"dadc R5", {0xA305}},
        Encoding{"dec R5", {0x8315}}, Encoding{"decd R5", {0x8325}}, Encoding{"inc R5", {0x5315}},
        Encoding{"inc.b R5", {0x5355}}, Encoding{"incd R5", {0x5325}}, Encoding{"sbc R5", {0x7305}},
        Encoding{"inv R5", {0xE335}}, Encoding{"inv.b R5", {0xE375}}, Encoding{"not R5", {0xE335}},
        Encoding{"rla R5", {0x5505}}, Encoding{"rla.b R5", {0x5545}},
        Encoding{"rla 2(R5)", {0x5595, 0x0002, 0x0002}}, Encoding{"rlc R5", {0x6505}},
        Encoding{"clr R5", {0x4305}}, Encoding{"clr.b &0200h", {0x43C2, 0x0200}},
        Encoding{"clrc", {0xC312}}, Encoding{"clrn", {0xC222}}, Encoding{"clrz", {0xC322}},
        Encoding{"pop R5", {0x4135}}, Encoding{"pop.b R5", {0x4175}}, Encoding{"setc", {0xD312}},
        Encoding{"setn", {0xD222}}, Encoding{"setz", {0xD322}}, Encoding{"tst R5", {0x9305}},
        Encoding{"tst.b &0200h", {0x93C2, 0x0200}}, Encoding{"br R5", {0x4500}},
        Encoding{"br #0F000h", {0x4030, 0xF000}}, Encoding{"br &0200h", {0x4210, 0x0200}},
        Encoding{"branch @R5", {0x4520}}, Encoding{"dint", {0xC232}}, Encoding{"eint", {0xD232}},
        Encoding{"nop", {0x4303}}, Encoding{"ret", {0x4130}}));

// A line that must be refused, and the text that must follow the error prefix for it.
struct Refusal {
    const char* line;
    const char* message;
};

class RefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, ReportsError1200) {
    const Refusal& refusal = GetParam();
    AsmHarness harness;
    // Line still answers 1 for a refused line; the refusal shows only in the messages and in the
    // error count.
    EXPECT_EQ(harness.Line(std::string("\t") + refusal.line), 1);
    const std::string messages = harness.TakeMessages();
    EXPECT_NE(messages.find(std::string("Error A1200, file t.asm, line 1:  ") + refusal.message),
              std::string::npos)
        << refusal.line << "\n"
        << messages;
    // Exactly one error: a single bad line must not set off follow-on errors.
    EXPECT_EQ(GetErrorCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Instructions, RefusalTest,
    testing::Values(Refusal{"mov.x R5,R6", "Unrecognized opcode parameter x"},
                    Refusal{"swpb.b R5", "Opcode swpb does not allow .b/.w spec"},
                    Refusal{"mo.v.b R5,R6", "Unrecognized opcode mo.v.b"},
                    Refusal{"movvvvv R5,R6", "Unrecognized opcode movvvvv"},
                    Refusal{"m R5", "Unrecognized opcode m"},
                    Refusal{"mov. R5,R6", "Unrecognized opcode mov."},
                    Refusal{"nop;x", "Unrecognized opcode nop;x"},
                    Refusal{"clrc R5", "Invalid operand(s) 'R5'"},
                    Refusal{"reti R5", "RETI takes no operands"},
                    Refusal{"mov R5", "Invalid number of operands"},
                    Refusal{"mov R5,R6,R7", "Invalid number of operands"},
                    Refusal{"push R5,R6", "Invalid number of operands"},
                    Refusal{"jmp a,b", "Invalid number of operands"},
                    Refusal{"inc", "Zero-length operands not allowed"},
                    Refusal{"mov r5,#0", "Invalid destination operand mode"},
                    Refusal{"mov r5,#1", "Invalid destination operand mode"},
                    Refusal{"mov r5,#5", "Invalid destination operand mode"},
                    Refusal{"mov r5,@r6", "Invalid destination operand mode"},
                    Refusal{"mov r5,@r6+", "Invalid destination operand mode"},
                    Refusal{"mov @5,r6", "Expected a register instead of '5'"},
                    Refusal{"mov @R16+,r6", "Expected a register instead of 'R16'"}));

TEST(Encoding, EveryTableRowAssembles) {
    // One line per mnemonic of the table, with operands its kind accepts.
    const char* lines[] = {
        "rrc R5",    "swpb R5",    "rra R5",    "sxt R5",     "push R5",    "call R5",
        "reti",      "jne $a",     "jnz $a",    "jeq $a",     "jz $a",      "jnc $a",
        "jlo $a",    "jc $a",      "jhs $a",    "jn $a",      "jge $a",     "jl $a",
        "jmp $a",    "mov R5,R6",  "add R5,R6", "addc R5,R6", "subc R5,R6", "sub R5,R6",
        "cmp R5,R6", "dadd R5,R6", "bit R5,R6", "bic R5,R6",  "bis R5,R6",  "xor R5,R6",
        "and R5,R6", "adc R5",     "dadc R5",   "dec R5",     "decd R5",    "inc R5",
        "incd R5",   "sbc R5",     "inv R5",    "not R5",     "rla R5",     "rlc R5",
        "clr R5",    "clrc",       "clrn",      "clrz",       "pop R5",     "setc",
        "setn",      "setz",       "tst R5",    "br R5",      "branch R5",  "dint",
        "eint",      "nop",        "ret",       "or R5,R6"};
    // The count ties the list to 58 lines, so the list cannot grow or shrink without this number
    // changing too.
    static_assert(std::size(lines) == 58);
    AsmHarness harness;
    // All lines share one harness, because every jump names the local label $a, which is defined
    // only after them.
    for (const char* line : lines)
        EXPECT_EQ(harness.Line(std::string("\t") + line), 1) << line;
    // $a is defined after all the jumps that name it. .newblock then closes the block, where an
    // undefined local label would be reported, so the error count covers every jump.
    harness.Line("$a\tnop");
    harness.Line("\t.newblock");
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
}

// ---------------------------------------------------------------------------
// Jumps.

std::vector<uint16_t> JumpWords(const char* jump) {
    // The layout is nop at address 0 (back), the jump at 2 and nop at 4 (next). Resolve settles
    // the jump target, and the words are checked only after it.
    AsmHarness harness;
    harness.Line("back\tnop");
    harness.Line(std::string("\t") + jump);
    harness.Line("next\tnop");
    EXPECT_TRUE(harness.Resolve());
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
    return harness.Words();
}

TEST(Jump, EveryConditionEncodesItsOpcode) {
    // The codes differ only in the condition field from bit 10 upward, with the offset bits below
    // left zero. Paired mnemonics such as jne and jnz share one code.
    const std::pair<const char*, uint16_t> conditions[] = {
        {"jne", 0x2000}, {"jnz", 0x2000}, {"jeq", 0x2400}, {"jz", 0x2400},
        {"jnc", 0x2800}, {"jlo", 0x2800}, {"jc", 0x2C00},  {"jhs", 0x2C00},
        {"jn", 0x3000},  {"jge", 0x3400}, {"jl", 0x3800},  {"jmp", 0x3C00}};
    for (const auto& [mnemonic, opcode] : conditions) {
        // Forward over nothing: offset 0; backward over the nop and itself: -2.
        EXPECT_EQ(JumpWords((std::string(mnemonic) + " next").c_str()),
                  (std::vector<uint16_t>{0x4303, opcode, 0x4303}))
            << mnemonic;
        // Traced: the jump sits at 2 and back at 0. The offset counts words from the address after
        // the jump, (0 - 4) / 2 = -2, which is 0x3FE in the 10-bit field.
        EXPECT_EQ(JumpWords((std::string(mnemonic) + " back").c_str()),
                  (std::vector<uint16_t>{0x4303, uint16_t(opcode | 0x3FE), 0x4303}))
            << mnemonic;
    }
}

// A jump with `nops` no-operation words between it and its target.
struct JumpCase {
    // forward puts the target after the jump; nops counts the words between them; accepted says
    // whether the jump must assemble. word is the expected encoding, and it is read only when
    // accepted.
    bool forward;
    int nops;
    bool accepted;
    uint16_t word;
};

// Backward, the target nop comes first and nops - 1 further nops follow, so the jump is word nops.
// Forward, the jump is word 0 and nops nops come before the target. Resolve's answer is not
// checked here; only the words and the messages are.
std::string RunJump(const JumpCase& jump, std::vector<uint16_t>& words) {
    AsmHarness harness;
    if (!jump.forward)
        harness.Line("target\tnop");
    for (int i = 0; jump.forward == false && i < jump.nops - 1; ++i)
        harness.Line("\tnop");
    harness.Line("\tjmp target");
    for (int i = 0; jump.forward && i < jump.nops; ++i)
        harness.Line("\tnop");
    if (jump.forward)
        harness.Line("target\tnop");
    harness.Resolve();
    words = harness.Words();
    return harness.TakeMessages();
}

TEST(Jump, RangeEndsAreExact) {
    // Traced forward with 511 nops: the jump is at 0 and the target at 1024, so (1024 - 2) / 2 =
    // 511 = 0x1FF, giving 0x3DFF. Backward with 511: the jump is at 1022 and the target at 0, so
    // (0 - 1024) / 2 = -512 = 0x200, giving 0x3E00. One more nop pushes each case past the field.
    const JumpCase cases[] = {
        // Target 1024 bytes after the jump word: the farthest forward jump.
        {true, 511, true, 0x3DFF},
        {true, 512, false, 0},
        // Target 1022 bytes before: the farthest backward jump.
        {false, 511, true, 0x3E00},
        {false, 512, false, 0},
    };
    for (const JumpCase& jump : cases) {
        std::vector<uint16_t> words;
        const std::string messages = RunJump(jump, words);
        // Index of the jump word in the output, following RunJump's layout: first when forward,
        // after the target and nops - 1 nops when backward.
        const std::size_t at = jump.forward ? 0 : std::size_t(jump.nops);
        if (jump.accepted) {
            EXPECT_EQ(messages, "") << jump.nops;
            ASSERT_GT(words.size(), at);
            EXPECT_EQ(words[at], jump.word) << jump.forward << " " << jump.nops;
        } else {
            EXPECT_NE(messages.find("Jump out of range, +512/-511 words max"), std::string::npos)
                << messages;
            // Reported where the jump stands, whether found now or at the end.
            const int jumpLine = jump.forward ? 1 : jump.nops + 1;
            // Line numbers count from 1. Forward, the jump is the first line; backward, it follows
            // the target line and nops - 1 nop lines.
            EXPECT_NE(messages.find("line " + std::to_string(jumpLine) + ":"), std::string::npos)
                << messages;
        }
    }
}

TEST(Jump, UndefinedTargetsAreReportedAtEachJump) {
    AsmHarness harness;
    // $local is a local label and .newblock closes its block, so it is reported then, before
    // Resolve, as A1201. The two plain labels wait for Resolve and come back as A1212, each at its
    // own jump's line.
    harness.Lines({"\tjmp nowhere", "\tnop", "\tjne elsewhere", "\tjmp $local", "\t.newblock"});
    std::string messages = harness.TakeMessages();
    EXPECT_NE(messages.find("Error A1201, file t.asm, line 4:  Label $local undefined"),
              std::string::npos)
        << messages;
    EXPECT_TRUE(harness.Resolve());
    messages = harness.TakeMessages();
    EXPECT_NE(messages.find("Error A1212, file t.asm, line 1:  Label nowhere undefined"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("Error A1212, file t.asm, line 3:  Label elsewhere undefined"),
              std::string::npos)
        << messages;
    // One error per undefined target. With errors counted, WriteObjectFile refuses, and the error
    // it keeps names those errors rather than the unwritable path.
    EXPECT_EQ(GetErrorCount(), 3);
    EXPECT_FALSE(harness.Assembler().WriteObjectFile("/nonexistent/x.obj", 0));
    EXPECT_EQ(harness.Assembler().GetError(), "Errors prevent writing object file");
}

TEST(Jump, TargetInAnotherSectionIsRefusedAtTheJump) {
    AsmHarness harness;
    harness.Lines({"\t.data", "there\tnop", "\t.text", "\tnop", "\tjmp there"});
    EXPECT_TRUE(harness.Resolve());
    const std::string messages = harness.TakeMessages();
    EXPECT_NE(messages.find("line 5:  Cannot jump to symbols not defined in this section"),
              std::string::npos)
        << messages;
}

TEST(Jump, LocalLabelsBelongToTheirBlock) {
    AsmHarness harness;
    // Traced: $1 nop at 0, jmp $2 at 2, jmp $1 at 4, $2 at 6. After .newblock a new $1 at 8 jumps
    // to itself. The offsets are (6 - 4) / 2 = 1 giving 0x3C01, (0 - 6) / 2 = -3 giving 0x3FFD,
    // and (8 - 10) / 2 = -1 giving 0x3FFF, so the second $1 does not clash with the first.
    harness.Lines({"$1\tnop", "\tjmp $2", "\tjmp $1", "$2\tnop", "\t.newblock", "$1\tjmp $1"});
    EXPECT_TRUE(harness.Resolve());
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
    EXPECT_EQ(harness.Words(), (std::vector<uint16_t>{0x4303, 0x3C01, 0x3FFD, 0x4303, 0x3FFF}));
}

// ---------------------------------------------------------------------------
// Operands whose value is known only later.

TEST(ForwardReference, ImmediateOfALaterLabelTakesAnExtensionWordAndARelocation) {
    AsmHarness harness;
    // The section starts at 0F000h, and each of the four instructions below takes two words. That
    // puts mov #zero at F000, mov #later at F004, call #later at F008, mov &later+2 at F00C and
    // later at F010, so later+2 is F012.
    harness.Line("\t.text 0F000h");
    harness.Line("\tmov #zero,R5");
    harness.Lines({"\tmov #later,R6", "\tcall #later", "\tmov &later+2,R7", "later\tnop"});
    // Defined further down, like a later .equ: the word was emitted already.
    ASSERT_TRUE(harness.Context().DefineConstant("zero", "0"));
    EXPECT_TRUE(harness.Resolve());
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
    // mov #zero keeps an extension word holding 0 instead of the constant generator's 0x4305,
    // since its value was unknown when the word was emitted.
    EXPECT_EQ(harness.Words(), (std::vector<uint16_t>{0x4035, 0x0000, 0x4036, 0xF010, 0x12B0,
                                                      0xF010, 0x4217, 0xF012, 0x4303}));
    // Every word that depends on the label is relocated against .text.
    CArrayRelocationEntry& relocations = *harness.Section().GetRelocations();
    // One relocation for each of the three words naming later; zero adds none. The first is the
    // extension word of mov #later, at F004 + 2 = F006, and it names the section symbol rather
    // than later itself.
    ASSERT_EQ(relocations.GetSize(), 3);
    EXPECT_EQ(relocations.GetAt(0)->GetAddress(), 0xF006u);
    EXPECT_EQ(relocations.GetAt(0)->GetSymbol(), harness.Section().GetSectionSymbol());
}

TEST(ForwardReference, ConstantDefinedEarlierUsesTheConstantGenerator) {
    AsmHarness harness;
    ASSERT_TRUE(harness.Context().DefineConstant("four", "4"));
    // Defined before its use, the constant 4 is known when the line is assembled, so it comes from
    // R2 in mode 10 with no extension word, unlike zero above.
    harness.Line("\tmov #four,R5");
    EXPECT_EQ(harness.Words(), (std::vector<uint16_t>{0x4225}));
}

TEST(ForwardReference, ExternalReferenceKeepsItsSymbolAndTheConstant) {
    AsmHarness harness;
    // The constant part 4 of ext+4 is written into the word and the symbol is left to a
    // relocation, one for each of the two words naming ext.
    harness.Lines({"\t.ref ext", "\tcall #ext+4", "\t.word ext"});
    EXPECT_TRUE(harness.Resolve());
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
    EXPECT_EQ(harness.Words(), (std::vector<uint16_t>{0x12B0, 0x0004, 0x0000}));
    CArrayRelocationEntry& relocations = *harness.Section().GetRelocations();
    ASSERT_EQ(relocations.GetSize(), 2);
    EXPECT_EQ(relocations.GetAt(0)->GetSymbol(), harness.Context().FindLabel("ext"));
}

TEST(ForwardReference, AbsoluteExpressionsNeedNoRelocation) {
    AsmHarness harness;
    // a at 0 and b at 2 give b-a = 2. mov #later-b sits at 6 with its extension word and later
    // lands at 10, so later-b = 8. As a difference of two labels in one section it needs no
    // relocation, yet 8 still takes an extension word, like zero above.
    harness.Lines({"a\tnop", "b\tnop", "\t.word b-a", "\tmov #later-b,R5", "later\tnop"});
    EXPECT_TRUE(harness.Resolve());
    EXPECT_EQ(GetErrorCount(), 0) << harness.TakeMessages();
    EXPECT_EQ(harness.Words(),
              (std::vector<uint16_t>{0x4303, 0x4303, 0x0002, 0x4035, 0x0008, 0x4303}));
    EXPECT_EQ(harness.Section().GetRelocations()->GetSize(), 0);
}

TEST(ForwardReference, UnresolvableWordIsReportedAtItsLine) {
    AsmHarness harness;
    harness.Lines({"\tnop", "\tmov &missing,R5"});
    EXPECT_TRUE(harness.Resolve());
    const std::string messages = harness.TakeMessages();
    EXPECT_NE(messages.find("Error A1212, file t.asm, line 2:"), std::string::npos) << messages;
}

TEST(SymbolicMode, OtherRegisterSpellingsAreNoRegisters) {
    std::string messages;
    // R05 is not read as R5; the operand is taken in symbolic mode and draws warning A2006 instead
    // of an error.
    AssembleOne("mov R05,R6", &messages);
    EXPECT_NE(messages.find("Warning A2006, file t.asm, line 1:  Possible unintentional use of "
                            "symbolic mode with 'R05'"),
              std::string::npos)
        << messages;
}

TEST(SymbolicMode, WarnsWithTheHintAndAssemblesAsAbsolute) {
    std::string messages;
    // The bare address assembles as 0x4215, source R2 in mode 01, which is the same as &0200h. The
    // hint lists the three explicit forms.
    EXPECT_EQ(AssembleOne("mov 0200h,R5", &messages), (std::vector<uint16_t>{0x4215, 0x0200}));
    EXPECT_NE(messages.find("Warning A2006, file t.asm, line 1:  Possible unintentional use of "
                            "symbolic mode with '0200h'\n\tHint:  Recommend absolute mode "
                            "'&0200h', immediate mode '#0200h', or indexed mode 0200h(PC)"),
              std::string::npos)
        << messages;
}

// Where an immediate stops fitting its field and warning A2007 begins: a
// byte instruction's immediate fits as a byte, or as a word's negative byte
// (0FF80h to 0FFFFh, as the templates of inv.b write it), a word's as 16
// bits either way. Only whether the warning comes is checked here: its text
// and what is stored are the warning's own tests.
struct FitCase {
    // line is the assembly line without its tab; warns is whether warning A2007 must appear.
    const char* line;
    bool warns;
};

// Names each instance by its line in the test output.
void PrintTo(const FitCase& fit, std::ostream* out) {
    *out << fit.line;
}

class ImmediateFitTest : public testing::TestWithParam<FitCase> {};

// For byte instructions the silent range is 0 to 0FFh plus 0FF80h to 0FFFFh, so -128 (0FF80h in 16
// bits) passes and -129 (0FF7Fh) warns. For words, -32768 passes while -32769 and 10000h warn.
TEST_P(ImmediateFitTest, WarnsExactlyBeyondTheField) {
    std::string messages;
    AssembleOne(GetParam().line, &messages);
    // The presence of the A2007 code is compared in both directions, so a case fails whether the
    // warning is missing or comes where it should not.
    EXPECT_EQ(messages.find("Warning A2007") != std::string::npos, GetParam().warns)
        << GetParam().line << "\n"
        << messages;
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, ImmediateFitTest,
    testing::Values(FitCase{"mov.b #0FF7Fh,R5", true}, FitCase{"mov.b #0FF80h,R5", false},
                    FitCase{"mov.b #0FFFFh,R5", false}, FitCase{"mov.b #10000h,R5", true},
                    FitCase{"mov.b #0FFh,R5", false}, FitCase{"mov.b #100h,R5", true},
                    FitCase{"mov.b #-128,R5", false}, FitCase{"mov.b #-129,R5", true},
                    FitCase{"add.b #0FF7Fh,0(R5)", true}, FitCase{"push.b #0FF80h", false},
                    FitCase{"push.b #0FF7Fh", true}, FitCase{"mov #0FFFFh,R5", false},
                    FitCase{"mov #10000h,R5", true}, FitCase{"mov #-32768,R5", false},
                    FitCase{"mov #-32769,R5", true}));

} // namespace
