// Addressing modes: the operand each mode reads, the order of extension words
// and auto-increments, where the result goes, and every cycle-table row.
#include "tests/engine/MSP430_Fixture_test.h"

namespace {

// R4 points at 0x0200 (words 0x1111, 0x2222, 0x3456), R6 at 0x0300; R5 = 0x5555.
const RegisterValues kPointers = {{4, 0x0200}, {5, 0x5555}, {6, 0x0300}};
// These are three neighbouring words, so indexed and auto-increment cases show which word they
// reached; R6's area at 0x0300 starts unwritten and reads 0xFFFF.
const MemoryWords kData = {{0x0200, 0x1111}, {0x0202, 0x2222}, {0x0204, 0x3456}};

// One single-step case: the words loaded at 0x1000, the cycles the step must take, and the
// registers and memory words checked after it; anything unlisted goes unchecked.
struct ModeCase {
    const char* name;
    std::vector<uint16_t> program;
    uint32_t cycles;
    RegisterValues expectRegisters;
    MemoryWords expectMemory = {};
};

class OperandTest : public ProcessorTest {
protected:
    // Each case starts on a new processor with kPointers, kData and SR 0, so state left by one
    // case never reaches the next.
    void RunTable(const std::vector<ModeCase>& cases) {
        for (const ModeCase& c : cases) {
            SCOPED_TRACE(c.name);
            m_cpu = std::make_unique<CMSP430>();
            Load(c.program, kPointers, 0, kData);
            // An ASSERT here returns from RunTable, so a failing step also skips the rest of the
            // table.
            ASSERT_TRUE(Cpu().Step()) << Error();
            // This counts only this step, since Load took the baseline just before it.
            EXPECT_EQ(CyclesTaken(), c.cycles);
            for (const auto& [index, value] : c.expectRegisters)
                EXPECT_EQ(Cpu().GetRegister(static_cast<uint16_t>(index)), value) << "R" << index;
            for (const auto& [address, value] : c.expectMemory)
                EXPECT_EQ(Word(address), value) << "word at " << address;
        }
    }
};

// One case per cell of the format I cycle table: source row x destination
// column (register, PC, memory).
TEST_F(OperandTest, FormatOneModesAndCycles) {
    // Unwritten memory reads 0xFFFF, as several results show: MOV sym,R5 reads 0x1002 + 0x0010 =
    // 0x1012, MOV -2(R4) reads 0x0200 + 0xFFFE = 0x01FE after the 16-bit wrap, and RET pops from
    // the empty 0x0A00. A PC destination costs one more cycle from a register or auto-increment
    // source (MOV R4,PC takes 2, MOV @R4+,PC takes 3) but not from @R4 or the R3-indexed #1.
    RunTable({
        // register source
        {"MOV R4,R5", {0x4405}, 1, {{5, 0x0200}, {0, 0x1002}}},
        {"MOV R4,PC", {0x4400}, 2, {{0, 0x0200}}},
        {"MOV R4,2(R6)", {0x4486, 0x0002}, 4, {{0, 0x1004}}, {{0x0302, 0x0200}}},
        {"MOV PC,R5 reads the address after the opcode", {0x4005}, 1, {{5, 0x1002}}},
        {"MOV SR,R5", {0x4205}, 1, {{5, 0x0000}}},
        {"MOV R3,R5 reads constant 0", {0x4305}, 1, {{5, 0x0000}}},
        // constant 1
        {"MOV #1,R5 (R3 indexed)", {0x4315}, 1, {{5, 0x0001}, {0, 0x1002}}},
        {"MOV #1,PC", {0x4310}, 1, {{0, 0x0001}}},
        {"MOV #1,0(R6)", {0x4396, 0x0000}, 4, {{0, 0x1004}}, {{0x0300, 0x0001}}},
        // indexed, symbolic, absolute
        {"MOV 2(R4),R5", {0x4415, 0x0002}, 3, {{5, 0x2222}, {0, 0x1004}}},
        {"MOV 2(R4),PC", {0x4410, 0x0002}, 3, {{0, 0x2222}}},
        {"MOV 2(R4),4(R6)", {0x4496, 0x0002, 0x0004}, 6, {{0, 0x1006}}, {{0x0304, 0x2222}}},
        {"MOV -2(R4) wraps", {0x4415, 0xFFFE}, 3, {{5, 0xFFFF}}},
        {"MOV sym,R5 is relative to the extension word", {0x4015, 0x0010}, 3, {{5, 0xFFFF}}},
        {"MOV &0x0202,R5", {0x4215, 0x0202}, 3, {{5, 0x2222}}},
        {"MOV &0x0202,&0x0300", {0x4292, 0x0202, 0x0300}, 6, {{0, 0x1006}}, {{0x0300, 0x2222}}},
        // constants 4 and 2
        {"MOV #4,R5 (R2 indirect)", {0x4225}, 1, {{5, 0x0004}, {0, 0x1002}}},
        {"MOV #2,PC (R3 indirect)", {0x4320}, 2, {{0, 0x0002}}},
        {"MOV #4,0(R6)", {0x42A6, 0x0000}, 4, {}, {{0x0300, 0x0004}}},
        // indirect
        {"MOV @R4,R5", {0x4425}, 2, {{5, 0x1111}, {4, 0x0200}}},
        {"MOV @R4,PC", {0x4420}, 2, {{0, 0x1111}}},
        {"MOV @R4,0(R6)", {0x44A6, 0x0000}, 5, {}, {{0x0300, 0x1111}}},
        // constants 8 and -1
        {"MOV #8,R5 (R2 auto-increment)", {0x4235}, 1, {{5, 0x0008}, {2, 0x0000}, {0, 0x1002}}},
        {"MOV #-1,PC (R3 auto-increment)", {0x4330}, 2, {{0, 0xFFFF}}},
        {"MOV #8,0(R6)", {0x42B6, 0x0000}, 4, {}, {{0x0300, 0x0008}}},
        // auto-increment and immediate
        {"MOV @R4+,R5", {0x4435}, 2, {{5, 0x1111}, {4, 0x0202}}},
        {"MOV @R4+,PC", {0x4430}, 3, {{0, 0x1111}, {4, 0x0202}}},
        {"MOV @R4+,0(R6)", {0x44B6, 0x0000}, 5, {{4, 0x0202}}, {{0x0300, 0x1111}}},
        {"MOV #0x1234,R5", {0x4035, 0x1234}, 2, {{5, 0x1234}, {0, 0x1004}}},
        {"MOV #0x2000,PC (BR)", {0x4030, 0x2000}, 3, {{0, 0x2000}}},
        {"MOV #0x1234,2(R6)", {0x40B6, 0x1234, 0x0002}, 5, {{0, 0x1006}}, {{0x0302, 0x1234}}},
        {"MOV @SP+,PC (RET)", {0x4130}, 3, {{0, 0xFFFF}, {1, 0x0A02}}},
    });
}

TEST_F(OperandTest, ByteOperandsAndStores) {
    // Bytes are little-endian: MOV.B 1(R4) takes 0x11 from the high byte of 0x1111, and ADD.B adds
    // the low byte 0x11 into it, leaving 0x2211. A byte store keeps the other byte, so 0x0300
    // becomes 0xFF55, while MOV.B #0x1234 leaves R5 holding only 0x0034.
    RunTable({
        {"MOV.B @R4+,R5 from an odd address", {0x4475}, 2, {{5, 0x0011}, {4, 0x0201}}},
        {"MOV.B @SP+ moves SP by a word", {0x4175}, 2, {{1, 0x0A02}, {5, 0x00FF}}},
        {"MOV.B R5,0(R6) writes one byte", {0x45C6, 0x0000}, 4, {}, {{0x0300, 0xFF55}}},
        {"MOV.B #0x1234,R5 stores the low byte", {0x4075, 0x1234}, 2, {{5, 0x0034}}},
        {"MOV.B 1(R4),R5 reads the high byte of a word", {0x4455, 0x0001}, 3, {{5, 0x0011}}},
        {"ADD.B @R4,1(R4)", {0x54E4, 0x0001}, 5, {}, {{0x0200, 0x2211}}},
    });
}

// The order shows when both operands use one register: with the destination decoded first, ADD
// @R4+,0(R4) would update 0x0200 instead of adding 0x1111 to 0x2222 at 0x0202.
TEST_F(OperandTest, SourceIsDecodedBeforeTheDestination) {
    RunTable({
        // The destination is read after the source's auto-increment: R4 = 0x0202 by then.
        {"ADD @R4+,0(R4)",
         {0x54B4, 0x0000},
         5,
         {{4, 0x0202}},
         {{0x0200, 0x1111}, {0x0202, 0x3333}}},
        // The destination's symbolic base is its own extension word, after the source's.
        {"MOV #0x4321,0x10(PC)", {0x40B0, 0x4321, 0x0010}, 5, {{0, 0x1006}}, {{0x1014, 0x4321}}},
        {"MOV 2(R4),&0x0300", {0x4492, 0x0002, 0x0300}, 6, {}, {{0x0300, 0x2222}}},
    });
}

// PUSH lowers SP from 0x0A00 to 0x09FE before storing. CALL pushes the address after its last
// extension word, 0x1002 or 0x1004, and CALL @SP reads its target 0xFFFF from 0x0A00 before that
// push.
TEST_F(OperandTest, FormatTwoModesAndCycles) {
    // RRA is an arithmetic right shift: 0x5555 gives 0x2AAA and 0x3456 gives 0x1A2B. RRA.B turns
    // the byte 0x11 into 0x08 under an unchanged high byte, hence 0x1108. SWPB turns 0x3456 into
    // 0x5634, and SXT copies bit 7 of 0x22 upward, giving 0x0022.
    RunTable({
        // shift row: register, indexed, indirect, auto-increment
        {"RRA R5", {0x1105}, 1, {{5, 0x2AAA}}},
        {"RRA 2(R4)", {0x1114, 0x0002}, 4, {{0, 0x1004}}, {{0x0202, 0x1111}}},
        {"RRA &0x0204", {0x1112, 0x0204}, 4, {}, {{0x0204, 0x1A2B}}},
        {"RRA @R4", {0x1124}, 3, {{4, 0x0200}}, {{0x0200, 0x0888}}},
        {"RRA @R4+ stores at the old address",
         {0x1134},
         3,
         {{4, 0x0202}},
         {{0x0200, 0x0888}, {0x0202, 0x2222}}},
        {"RRA.B @R4+ steps one byte", {0x1174}, 3, {{4, 0x0201}}, {{0x0200, 0x1108}}},
        {"SWPB &0x0204", {0x1092, 0x0204}, 4, {}, {{0x0204, 0x5634}}},
        {"SXT 2(R4)", {0x1194, 0x0002}, 4, {}, {{0x0202, 0x0022}}},
        // push row
        {"PUSH R5", {0x1205}, 3, {{1, 0x09FE}}, {{0x09FE, 0x5555}}},
        {"PUSH 4(R4)", {0x1214, 0x0004}, 5, {{1, 0x09FE}}, {{0x09FE, 0x3456}}},
        {"PUSH @R4", {0x1224}, 4, {}, {{0x09FE, 0x1111}}},
        {"PUSH @R4+", {0x1234}, 4, {{4, 0x0202}}, {{0x09FE, 0x1111}}},
        {"PUSH #0x8765", {0x1230, 0x8765}, 4, {{0, 0x1004}}, {{0x09FE, 0x8765}}},
        {"PUSH.B @R4+", {0x1274}, 4, {{4, 0x0201}}, {{0x09FE, 0x0011}}},
        // call row
        {"CALL R5", {0x1285}, 4, {{0, 0x5555}}, {{0x09FE, 0x1002}}},
        {"CALL 2(R4)", {0x1294, 0x0002}, 5, {{0, 0x2222}}, {{0x09FE, 0x1004}}},
        {"CALL @R4", {0x12A4}, 4, {{0, 0x1111}}, {{0x09FE, 0x1002}}},
        {"CALL @SP (the word at the top of the stack)",
         {0x12A1},
         4,
         {{0, 0xFFFF}, {1, 0x09FE}},
         {{0x09FE, 0x1002}}},
        {"CALL @R4+", {0x12B4}, 5, {{0, 0x1111}, {4, 0x0202}}, {{0x09FE, 0x1002}}},
        {"CALL #0x2000", {0x12B0, 0x2000}, 5, {{0, 0x2000}}, {{0x09FE, 0x1004}}},
    });
}

// Constant forms take no extension word, so PC ends at 0x1002 even for the R3-indexed #1, and
// PUSH.B #-1 leaves 0x00FF in the pushed word.
TEST_F(OperandTest, FormatTwoConstantGeneratorForms) {
    // R3 gives the constants 0, 1, 2 and -1 in every format II instruction;
    // R2 in modes 2 and 3 stays an ordinary pointer, as on the device.
    RunTable({
        {"PUSH #0 (R3 register)", {0x1203}, 3, {{1, 0x09FE}, {0, 0x1002}}, {{0x09FE, 0x0000}}},
        {"PUSH #1 (R3 indexed) fetches no word", {0x1213}, 3, {{0, 0x1002}}, {{0x09FE, 0x0001}}},
        {"PUSH #2 (R3 indirect)", {0x1223}, 3, {}, {{0x09FE, 0x0002}}},
        {"PUSH #-1 (R3 auto-increment)", {0x1233}, 3, {}, {{0x09FE, 0xFFFF}}},
        {"PUSH.B #-1 pushes the byte", {0x1273}, 3, {}, {{0x09FE, 0x00FF}}},
        {"CALL #0", {0x1283}, 4, {{0, 0x0000}, {1, 0x09FE}}, {{0x09FE, 0x1002}}},
        {"CALL #-1", {0x12B3}, 4, {{0, 0xFFFF}}, {{0x09FE, 0x1002}}},
    });
    // PUSH @R2 pushes the word at the address that SR holds; @R2+ increments SR.
    m_cpu = std::make_unique<CMSP430>();
    // Here SR itself, loaded as 0x0204, is the pointer, so the word pushed is kData's 0x3456.
    Load({0x1222}, {}, 0x0204, kData);
    ASSERT_TRUE(Cpu().Step());
    EXPECT_EQ(Word(0x09FE), 0x3456);
    EXPECT_EQ(CyclesTaken(), 3u);
    m_cpu = std::make_unique<CMSP430>();
    Load({0x1232}, {}, 0x0204, kData);
    ASSERT_TRUE(Cpu().Step());
    EXPECT_EQ(Word(0x09FE), 0x3456);
    // Auto-increment adds 2 to SR as it would to any pointer register, so 0x0204 becomes 0x0206.
    EXPECT_EQ(Cpu().GetSR(), 0x0206);
    EXPECT_EQ(CyclesTaken(), 3u);
    // R2 indexed is absolute: SXT &0x0204.
    m_cpu = std::make_unique<CMSP430>();
    // Mode 1 on R2 reads the absolute address 0x0204; the low byte 0x56 of 0x3456 has bit 7 clear,
    // so SXT leaves 0x0056.
    Load({0x1192, 0x0204}, kPointers, 0, kData);
    ASSERT_TRUE(Cpu().Step());
    EXPECT_EQ(Word(0x0204), 0x0056);
    EXPECT_EQ(CyclesTaken(), 4u);
}

TEST_F(OperandTest, FormatTwoCycleTableEveryRow) {
    // Every row of the format II table for the shift, PUSH and CALL columns,
    // failed instructions included (RRA of a constant has nowhere to store).
    const struct {
        const char* row;
        // In the low opcode byte the mode sits in bits 5 and 4 and the register in bits 3 to 0, so
        // 0x34 is auto-increment on R4 and 0x12 is mode 1 on R2, which is absolute.
        uint16_t modeAndRegister;
        uint32_t shift, push, call;
    } rows[] = {
        {"register", 0x05, 1, 3, 4},          {"R3 register", 0x03, 1, 3, 4},
        {"R3 indexed", 0x13, 1, 3, 4},        {"indexed", 0x14, 4, 5, 5},
        {"absolute", 0x12, 4, 5, 5},          {"R2 indirect", 0x22, 1, 3, 4},
        {"R3 indirect", 0x23, 1, 3, 4},       {"indirect", 0x24, 3, 4, 4},
        {"SP indirect", 0x21, 3, 4, 4},       {"R2 auto-increment", 0x32, 1, 3, 4},
        {"R3 auto-increment", 0x33, 1, 3, 4}, {"auto-increment", 0x34, 3, 4, 5},
        {"immediate", 0x30, 3, 4, 5},
    };
    // R3 in every mode and R2 in modes 2 and 3 cost what register mode costs in each column: 1, 3
    // and 4 cycles.
    for (const auto& row : rows) {
        const struct {
            uint16_t base;
            uint32_t cycles;
        } columns[] = {{0x1100, row.shift}, {0x1200, row.push}, {0x1280, row.call}};
        for (const auto& column : columns) {
            SCOPED_TRACE(platform::Format("%s %04X", row.row, column.base));
            m_cpu = std::make_unique<CMSP430>();
            // Every program gets an extension word 0x0002, which only the rows that take one read.
            Load({static_cast<uint16_t>(column.base | row.modeAndRegister), 0x0002}, kPointers, 0,
                 kData);
            (void)Cpu().Step(); // some rows fail: only the cycles count here
            EXPECT_EQ(CyclesTaken(), column.cycles);
        }
    }
}

TEST_F(OperandTest, OperandEventsComeInInstructionOrder) {
    const struct {
        const char* name;
        std::vector<uint16_t> program;
        std::vector<std::string> events;
    } cases[] = {
        {"MOV R5,0(R6)", {0x4586, 0x0000}, {"M0300=5555w", "R0=1004", "C4/1"}},
        {"MOV.B R5,0(R6)", {0x45C6, 0x0000}, {"M0300=0055b", "R0=1004", "C4/1"}},
        {"ADD R4,R5", {0x5405}, {"R5=5755", "R0=1002", "R2=0000", "C1/1"}},
        {"MOV @R4+,R5", {0x4435}, {"R4=0202", "R5=1111", "R0=1002", "C2/1"}},
        {"JMP $ sets PC, then the step reports it", {0x3FFF}, {"R0=1000", "R0=1000", "C2/1"}},
        {"JEQ not taken", {0x2410}, {"R0=1002", "C2/1"}},
        {"CALL R5", {0x1285}, {"R1=09FE", "M09FE=1002w", "R0=5555", "R0=5555", "C4/1"}},
        {"RETI",
         {0x1300},
         {"R1=0A02", "R2=1111", "R1=0A04", "R0=2222", "R0=2222", "R2=1111", "C5/1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_cpu = std::make_unique<CMSP430>();
        // The stack holds 0x1111 then 0x2222, which RETI pops into SR and then PC, with SP rising
        // by 2 each time; 0x1111 at 0x0200 is what @R4+ reads, and ADD R4,R5 gives 0x0200 + 0x5555
        // = 0x5755.
        Load(c.program, kPointers, 0, {{0x0A00, 0x1111}, {0x0A02, 0x2222}, {0x0200, 0x1111}});
        // Listen is called after Load on this case's new processor, so only the step's events are
        // recorded.
        Listen();
        ASSERT_TRUE(Cpu().Step()) << Error();
        // The list is compared exactly, repeats included, such as the second R0=2222 and R2=1111
        // after RETI.
        EXPECT_EQ(m_events, c.events);
    }
}

} // namespace
