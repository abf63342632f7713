// Instruction results, flags and cycles, one table per instruction group.
#include "tests/engine/MSP430_Fixture_test.h"

#include "platform/MessageHook.h"

namespace {

// One single-instruction check: program is loaded and run by one Step, and only the registers and
// memory words listed in the expectations are compared afterwards. Any register or word not listed
// is unchecked. Flags and cycles, by contrast, are always compared whole.
struct InstructionCase {
    const char* name;
    std::vector<uint16_t> program;
    RegisterValues registers;
    uint16_t sr;
    RegisterValues expectRegisters;
    uint16_t expectFlags;
    uint32_t cycles;
    // The two memory lists default to empty so that register-only cases can stop after the cycle
    // count; memory is preloaded before the step, and expectMemory is read after it.
    MemoryWords memory = {};
    MemoryWords expectMemory = {};
};

class ExecutionTest : public ProcessorTest {
protected:
    // Runs each case on its own processor and checks it against its expectations. The expectations
    // assume the program starts at 0x1000 and SP at 0x0A00, as the PC and PUSH results show.
    void RunTable(const std::vector<InstructionCase>& cases) {
        for (const InstructionCase& c : cases) {
            SCOPED_TRACE(c.name);
            // A fresh processor per case keeps cycles and the instruction count from carrying
            // over; without it, the later checks of CyclesTaken and of exactly one instruction
            // would fail from the second case on.
            m_cpu = std::make_unique<CMSP430>();
            Load(c.program, c.registers, c.sr, c.memory);
            // ASSERT returns from RunTable, so a step that fails stops the remaining cases of the
            // table as well.
            ASSERT_TRUE(Cpu().Step()) << Error();
            for (const auto& [index, value] : c.expectRegisters)
                EXPECT_EQ(Cpu().GetRegister(static_cast<uint16_t>(index)), value) << "R" << index;
            for (const auto& [address, value] : c.expectMemory)
                EXPECT_EQ(Word(address), value) << "word at " << address;
            // Compared as a whole, so a flag the case expects clear must really be cleared or left
            // clear, not just unchecked.
            EXPECT_EQ(Flags(), c.expectFlags);
            EXPECT_EQ(CyclesTaken(), c.cycles);
            EXPECT_EQ(Cpu().GetInstructions(), 1u);
        }
    }
};

// Example: ADD #1,R5 (the constant generator gives the 1) with R5=0x7FFF gives 0x8000. Two
// positive operands give a negative sum, so N and V are set, and with no carry out of bit 15, C
// stays clear. In the SR case the sum 0x0010+0x0001 becomes SR itself, and no flags are computed
// over it.
TEST_F(ExecutionTest, AddAndAddWithCarry) {
    RunTable({
        {"ADD #1,R5 at 0x7FFF overflows", {0x5315}, {{5, 0x7FFF}}, 0, {{5, 0x8000}}, kN | kV, 1},
        {"ADD.B #1,R5 wraps the low byte", {0x5355}, {{5, 0x12FF}}, 0, {{5, 0x0000}}, kZ | kC, 1},
        {"ADD.B 0x80+0x80", {0x5445}, {{4, 0x0080}, {5, 0x0080}}, 0, {{5, 0}}, kZ | kC | kV, 1},
        {"ADD 0xFFFF+1", {0x5405}, {{4, 1}, {5, 0xFFFF}}, kN | kV, {{5, 0}}, kZ | kC, 1},
        {"ADD negative sum without overflow",
         {0x5405},
         {{4, 0xFFFF}, {5, 0xFFFE}},
         0,
         {{5, 0xFFFD}},
         kN | kC,
         1},
        {"ADDC adds the carry", {0x6405}, {{4, 1}, {5, 1}}, kC, {{5, 3}}, 0, 1},
        {"ADDC without carry", {0x6405}, {{4, 1}, {5, 1}}, 0, {{5, 2}}, 0, 1},
        {"ADDC.B carry through 0xFF", {0x6445}, {{4, 0x00}, {5, 0x00FF}}, kC, {{5, 0}}, kZ | kC, 1},
        {"ADD R4,SR stores without flags", {0x5402}, {{4, 0x0010}}, kC, {{2, 0x0011}}, kC, 1},
    });
}

// C here means no borrow. For example, 0-1 gives 0xFFFF with C clear, and SUBC with C clear takes
// one more: 5-1-1=3. CMP #0x8000 with R5=0 gives 0x8000, a sign change from subtracting a
// negative, hence N and V. It costs two cycles because of the extension word.
TEST_F(ExecutionTest, SubtractAndCompare) {
    RunTable({
        {"SUB R5,R6 borrows", {0x8506}, {{5, 1}, {6, 0}}, kC, {{6, 0xFFFF}}, kN, 1},
        {"SUB 0x8000-1 overflows", {0x8405}, {{4, 1}, {5, 0x8000}}, 0, {{5, 0x7FFF}}, kC | kV, 1},
        {"SUB 0x7FFF-(-1) overflows",
         {0x8405},
         {{4, 0xFFFF}, {5, 0x7FFF}},
         0,
         {{5, 0x8000}},
         kN | kV,
         1},
        {"SUB equal values", {0x8405}, {{4, 0x1234}, {5, 0x1234}}, 0, {{5, 0}}, kZ | kC, 1},
        {"SUBC with C clear takes one more", {0x7405}, {{4, 1}, {5, 5}}, 0, {{5, 3}}, kC, 1},
        {"SUBC with C set", {0x7405}, {{4, 1}, {5, 5}}, kC, {{5, 4}}, kC, 1},
        {"SUBC.B borrow chain", {0x7445}, {{4, 0}, {5, 0x1200}}, 0, {{5, 0x00FF}}, kN, 1},
        {"CMP R5,R5 stores nothing", {0x9505}, {{5, 0x4321}}, 0, {{5, 0x4321}}, kZ | kC, 1},
        {"CMP.B borrow", {0x9445}, {{4, 0x0001}, {5, 0x0100}}, kC, {{5, 0x0100}}, kN, 1},
        {"CMP #0x8000,R5 with R5=0", {0x9035, 0x8000}, {{5, 0}}, 0, {{5, 0}}, kN | kV, 2},
    });
}

// Adds in decimal digits with C as carry in and out; N follows the top digit's high bit, Z the
// result, and V is left as it was. The byte form uses only the low two digits and clears the high
// byte.
TEST_F(ExecutionTest, DecimalAdd) {
    RunTable({
        {"DADD 0999+0001", {0xA405}, {{4, 0x0001}, {5, 0x0999}}, 0, {{5, 0x1000}}, 0, 1},
        {"DADD 9999+0001 carries", {0xA405}, {{4, 0x0001}, {5, 0x9999}}, 0, {{5, 0}}, kZ | kC, 1},
        {"DADD adds the carry", {0xA405}, {{4, 0x0001}, {5, 0x0001}}, kC, {{5, 0x0003}}, 0, 1},
        {"DADD 4000+5000 is negative",
         {0xA405},
         {{4, 0x5000}, {5, 0x4000}},
         0,
         {{5, 0x9000}},
         kN,
         1},
        {"DADD.B 99+01 carries", {0xA445}, {{4, 0x0001}, {5, 0x0099}}, 0, {{5, 0}}, kZ | kC, 1},
        {"DADD.B 45+38 ignores high bytes",
         {0xA445},
         {{4, 0xAB38}, {5, 0xCD45}},
         0,
         {{5, 0x0083}},
         kN,
         1},
        {"DADD keeps V", {0xA405}, {{4, 0x0001}, {5, 0x0001}}, kV, {{5, 0x0002}}, kV, 1},
    });
}

// A digit above 9 fails the step before anything is stored: R5, the flags and C keep their values,
// one cycle is still counted, and PC is past the opcode. When both operands are invalid, the
// source is reported, so the source is checked first.
TEST_F(ExecutionTest, DecimalAddRefusesInvalidDigits) {
    const struct {
        uint16_t source, destination;
        const char* text;
    } cases[] = {
        {0x001A, 0x0001, "Invalid decimally-coded value for source parameter 001A"},
        {0x0001, 0x001A, "Invalid decimally-coded value for destination parameter 001A"},
        {0xA000, 0xB000, "Invalid decimally-coded value for source parameter A000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_cpu = std::make_unique<CMSP430>();
        Load({0xA405}, {{4, c.source}, {5, c.destination}}, kC);
        EXPECT_FALSE(Cpu().Step());
        EXPECT_EQ(Error(), c.text);
        EXPECT_EQ(Cpu().GetRegister(5), c.destination);
        EXPECT_EQ(Flags(), kC);
        EXPECT_EQ(CyclesTaken(), 1u);
        EXPECT_EQ(Cpu().GetPC(), 0x1002);
    }
}

// BIT, AND and XOR set C when the result is nonzero (the opposite of Z) and clear V, except that
// XOR sets V when both operands are negative. In the byte form, negative means bit 7. BIC, BIS and
// MOV leave every flag. With SR as the destination, the expected flags are just the bits of the
// stored word.
TEST_F(ExecutionTest, LogicInstructions) {
    RunTable({
        {"BIT sets N and C, clears V",
         {0xB405},
         {{4, 0x8000}, {5, 0x8001}},
         kV | kZ,
         {{5, 0x8001}},
         kN | kC,
         1},
        {"BIT with no common bit", {0xB405}, {{4, 0x0F00}, {5, 0x00F0}}, kC, {{5, 0x00F0}}, kZ, 1},
        {"BIT.B looks at the low byte", {0xB445}, {{4, 0x0180}, {5, 0x01FF}}, 0, {}, kN | kC, 1},
        {"BIC changes no flag",
         {0xC405},
         {{4, 0x00FF}, {5, 0x1234}},
         kV | kN,
         {{5, 0x1200}},
         kV | kN,
         1},
        {"BIC.B clears the high byte",
         {0xC445},
         {{4, 0x0001}, {5, 0x12FF}},
         0,
         {{5, 0x00FE}},
         0,
         1},
        {"BIS changes no flag", {0xD405}, {{4, 0x0F00}, {5, 0x0001}}, kZ, {{5, 0x0F01}}, kZ, 1},
        {"XOR 0x8000^0x8000", {0xE405}, {{4, 0x8000}, {5, 0x8000}}, kC, {{5, 0}}, kZ | kV, 1},
        {"XOR to a negative result",
         {0xE405},
         {{4, 0x8000}, {5, 0x0001}},
         kV,
         {{5, 0x8001}},
         kN | kC,
         1},
        {"XOR.B overflow uses bit 7",
         {0xE445},
         {{4, 0x0080}, {5, 0x0081}},
         0,
         {{5, 0x0001}},
         kC | kV,
         1},
        {"AND.B", {0xF445}, {{4, 0x00FF}, {5, 0x1280}}, kV, {{5, 0x0080}}, kN | kC, 1},
        {"AND to zero", {0xF405}, {{4, 0x0F0F}, {5, 0xF0F0}}, kC | kV, {{5, 0}}, kZ, 1},
        {"MOV changes no flag",
         {0x4405},
         {{4, 0x0000}, {5, 0x1234}},
         kN | kC,
         {{5, 0}},
         kN | kC,
         1},
        {"MOV.B to a register clears its high byte",
         {0x4445},
         {{4, 0x1234}, {5, 0xFFFF}},
         0,
         {{5, 0x0034}},
         0,
         1},
        {"BIS #8,SR", {0xD232}, {}, kC, {{2, kC | 0x0008}}, kC, 1},
        {"BIC #1,SR (CLRC)", {0xC312}, {}, kC | kZ, {{2, kZ}}, kZ, 1},
        {"XOR to SR stores without flags",
         {0xE402},
         {{4, 0x0104}},
         kC,
         {{2, 0x0105}},
         kC | kN | kV,
         1},
    });
}

// Memory operands cost more cycles: @R4 as source adds one, an indexed destination reaches four,
// and an immediate source with an indexed destination reaches five. The flags follow the same
// rules as the register forms. Loading 0x0107 into SR sets all four flags because they are bits of
// SR.
TEST_F(ExecutionTest, MemoryOperandsSetTheSameFlags) {
    RunTable({
        {"ADD @R4,R5",
         {0x5425},
         {{4, 0x0200}, {5, 1}},
         0,
         {{5, 0x8000}},
         kN | kV,
         2,
         {{0x0200, 0x7FFF}}},
        {"SUB.B @R4,R5 borrows",
         {0x8465},
         {{4, 0x0200}, {5, 0}},
         kC,
         {{5, 0x00FF}},
         kN,
         2,
         {{0x0200, 0x0001}}},
        {"CMP R5,0(R4) stores nothing",
         {0x9584, 0x0000},
         {{4, 0x0200}, {5, 0x1234}},
         0,
         {},
         kZ | kC,
         4,
         {{0x0200, 0x1234}},
         {{0x0200, 0x1234}}},
        {"DADD R5,0(R4)",
         {0xA584, 0x0000},
         {{4, 0x0200}, {5, 0x0001}},
         kZ,
         {},
         0,
         4,
         {{0x0200, 0x0999}},
         {{0x0200, 0x1000}}},
        {"XOR @R4+,R5",
         {0xE435},
         {{4, 0x0200}, {5, 0x8000}},
         kC,
         {{5, 0}, {4, 0x0202}},
         kZ | kV,
         2,
         {{0x0200, 0x8000}}},
        {"AND.B #0x0F,0(R4)",
         {0xF0F4, 0x000F, 0x0000},
         {{4, 0x0200}},
         kC,
         {},
         kZ,
         5,
         {{0x0200, 0x12F0}},
         {{0x0200, 0x1200}}},
        {"BIT &0x0200,R5",
         {0xB215, 0x0200},
         {{5, 0x8001}},
         kV,
         {{5, 0x8001}},
         kN | kC,
         3,
         {{0x0200, 0x8000}}},
        {"BIC @R4,R5 changes no flag",
         {0xC425},
         {{4, 0x0200}, {5, 0xFFFF}},
         kN,
         {{5, 0xF0F0}},
         kN,
         2,
         {{0x0200, 0x0F0F}}},
        {"MOV @R4,SR",
         {0x4422},
         {{4, 0x0200}},
         0,
         {{2, 0x0107}},
         kC | kZ | kN | kV,
         2,
         {{0x0200, 0x0107}}},
        {"ADD @R4,SR stores without flags",
         {0x5422},
         {{4, 0x0200}},
         kC,
         {{2, 0x0005}},
         kC | kN,
         2,
         {{0x0200, 0x0004}}},
        {"SUBC &0x0200,R5 with C clear",
         {0x7215, 0x0200},
         {{5, 5}},
         0,
         {{5, 3}},
         kC,
         3,
         {{0x0200, 0x0001}}},
    });
}

// Whatever the instruction computes, R3 stays 0. Only flags and PC change, and an immediate source
// still consumes its extension word (PC 0x1004).
TEST_F(ExecutionTest, ConstantGeneratorDestinationIsNoOperation) {
    // The assembler's NOP (MOV R3,R3) and any other write to R3 change nothing.
    RunTable({
        {"NOP", {0x4303}, {{3, 0}, {5, 0x1234}}, kC | kN, {{3, 0}, {0, 0x1002}}, kC | kN, 1},
        {"ADD R5,R3 sets flags only", {0x5503}, {{5, 0x8000}}, 0, {{3, 0}, {5, 0x8000}}, kN, 1},
        {"MOV #0x1234,R3", {0x4033, 0x1234}, {}, 0, {{3, 0}, {0, 0x1004}}, 0, 2},
    });
}

// RRC sets V only when a positive operand turns negative through the incoming carry: 0x0001 with C
// gives 0x8000 with V, while 0x8000 with C gives 0xC000 without V. SXT sets C when the result is
// nonzero and clears V. SWPB changes no flag.
TEST_F(ExecutionTest, ShiftsSwapAndSignExtend) {
    RunTable({
        {"RRC R5 with C in", {0x1005}, {{5, 0x0001}}, kC, {{5, 0x8000}}, kC | kN | kV, 1},
        {"RRC R5 without C", {0x1005}, {{5, 0x8002}}, 0, {{5, 0x4001}}, 0, 1},
        {"RRC R5 negative operand, C in: no overflow",
         {0x1005},
         {{5, 0x8000}},
         kC,
         {{5, 0xC000}},
         kN,
         1},
        {"RRC.B clears the high byte", {0x1045}, {{5, 0x1201}}, 0, {{5, 0x0000}}, kZ | kC, 1},
        {"RRC.B carry into bit 7", {0x1045}, {{5, 0x0002}}, kC, {{5, 0x0081}}, kN | kV, 1},
        {"RRA keeps the sign", {0x1105}, {{5, 0x8002}}, kV, {{5, 0xC001}}, kN, 1},
        {"RRA shifts out bit 0", {0x1105}, {{5, 0x0003}}, 0, {{5, 0x0001}}, kC, 1},
        {"RRA.B on 0x0081", {0x1145}, {{5, 0x0081}}, 0, {{5, 0x00C0}}, kC | kN, 1},
        {"SWPB", {0x1085}, {{5, 0x1234}}, kZ | kC, {{5, 0x3412}}, kZ | kC, 1},
        {"SXT on 0x0080", {0x1185}, {{5, 0x0080}}, kV, {{5, 0xFF80}}, kN | kC, 1},
        {"SXT on 0x7F00", {0x1185}, {{5, 0x7F00}}, kC, {{5, 0x0000}}, kZ, 1},
        {"SXT on 0x007F", {0x1185}, {{5, 0xFF7F}}, 0, {{5, 0x007F}}, kC, 1},
        {"RRC SR stores without flags", {0x1002}, {{2, 0x0006}}, 0x0006, {{2, 0x0003}}, kC | kZ, 1},
    });
}

// PUSH.B writes a whole word with a zero high byte over the preset 0xFFFF. PUSH @SP+ reads 0x0A00,
// moves SP to 0x0A02 and pushes back to 0x0A00. CALL pushes the address after its extension word.
// RETI pops SR from 0x09FC, then PC from 0x09FE, leaving SP at 0x0A00.
TEST_F(ExecutionTest, PushAndCall) {
    RunTable({
        {"PUSH R5", {0x1205}, {{5, 0x1234}}, 0, {{1, 0x09FE}}, 0, 3, {}, {{0x09FE, 0x1234}}},
        {"PUSH.B R5 pushes a zero high byte",
         {0x1245},
         {{5, 0x1234}},
         0,
         {{1, 0x09FE}},
         0,
         3,
         {{0x09FE, 0xFFFF}},
         {{0x09FE, 0x0034}}},
        {"PUSH.B #imm keeps the whole word",
         {0x1270, 0x1234},
         {},
         0,
         {{1, 0x09FE}, {0, 0x1004}},
         0,
         4,
         {},
         {{0x09FE, 0x1234}}},
        {"PUSH SP pushes the old SP", {0x1201}, {}, 0, {{1, 0x09FE}}, 0, 3, {}, {{0x09FE, 0x0A00}}},
        {"PUSH @SP", {0x1221}, {}, 0, {{1, 0x09FE}}, 0, 4, {{0x0A00, 0xBEEF}}, {{0x09FE, 0xBEEF}}},
        {"PUSH @SP+ pops and pushes",
         {0x1231},
         {},
         0,
         {{1, 0x0A00}},
         0,
         4,
         {{0x0A00, 0xBEEF}},
         {{0x0A00, 0xBEEF}}},
        {"CALL #0x2000",
         {0x12B0, 0x2000},
         {},
         0,
         {{0, 0x2000}, {1, 0x09FE}},
         0,
         5,
         {},
         {{0x09FE, 0x1004}}},
        {"CALL R5",
         {0x1285},
         {{5, 0x3000}},
         0,
         {{0, 0x3000}, {1, 0x09FE}},
         0,
         4,
         {},
         {{0x09FE, 0x1002}}},
        {"CALL &0x0200",
         {0x1292, 0x0200},
         {},
         0,
         {{0, 0x4444}},
         0,
         5,
         {{0x0200, 0x4444}},
         {{0x09FE, 0x1004}}},
        {"RETI restores SR then PC",
         {0x1300},
         {{1, 0x09FC}},
         0,
         {{2, 0x0105}, {0, 0x1234}, {1, 0x0A00}},
         kC | kN | kV,
         5,
         {{0x09FC, 0x0105}, {0x09FE, 0x1234}}},
    });
}

// Walks two nested CALLs and their RETs (0x4130). The depth goes up on each CALL and down on each
// RET. The cycles of both CALLs and the first RET add up to 5+5+3.
TEST_F(ExecutionTest, CallDepthFollowsCallsReturnsAndInterruptReturns) {
    // CALL #0x1100 / ... / 0x1100: CALL #0x1200 / 0x1200: RET, RET.B, RETI
    Load({0x12B0, 0x1100}, {}, 0,
         {{0x1100, 0x12B0}, {0x1102, 0x1200}, {0x1200, 0x4130}, {0x1104, 0x4130}});
    ASSERT_TRUE(Cpu().Step());
    EXPECT_EQ(Cpu().GetCallDepth(), 1);
    ASSERT_TRUE(Cpu().Step());
    EXPECT_EQ(Cpu().GetCallDepth(), 2);
    ASSERT_TRUE(Cpu().Step()); // RET
    EXPECT_EQ(Cpu().GetPC(), 0x1104);
    EXPECT_EQ(Cpu().GetCallDepth(), 1);
    EXPECT_EQ(CyclesTaken(), 5u + 5u + 3u);
    ASSERT_TRUE(Cpu().Step()); // RET
    EXPECT_EQ(Cpu().GetPC(), 0x1004);
    EXPECT_EQ(Cpu().GetCallDepth(), 0);

    // The byte form of RET is not a return for the depth, and it never goes below 0.
    Cpu().EnterCall();
    // 0x4170 is the byte form of RET: it loads only the low byte of 0x2000, so PC becomes 0x0000.
    // The depth must stay at 1 because this is not counted as a return.
    Cpu().WriteWord(0x1004, 0x4170);
    Cpu().WriteWord(0x0A00, 0x2000);
    Cpu().SetRegister(1, 0x0A00);
    ASSERT_TRUE(Cpu().Step());
    EXPECT_EQ(Cpu().GetCallDepth(), 1);
    EXPECT_EQ(Cpu().GetPC(), 0x0000);
    // RETI at 0x1004 lowers the depth to 0, and the same RETI stepped again must not take it below
    // 0.
    Cpu().SetPC(0x1004);
    Cpu().WriteWord(0x1004, 0x1300);
    ASSERT_TRUE(Cpu().Step());
    EXPECT_EQ(Cpu().GetCallDepth(), 0);
    Cpu().SetPC(0x1004);
    ASSERT_TRUE(Cpu().Step());
    EXPECT_EQ(Cpu().GetCallDepth(), 0);
}

// Each jump, taken or not, costs two cycles and leaves SR as it was. JGE is taken when N equals V,
// and JL when they differ.
TEST_F(ExecutionTest, JumpConditions) {
    struct JumpCase {
        const char* name;
        uint16_t opcode;
        uint16_t sr;
        bool taken;
    };
    // Offset field 0x010: a taken jump lands at 0x1002 + 0x20.
    const JumpCase cases[] = {
        {"JNE, Z clear", 0x2010, 0, true},
        {"JNE, Z set", 0x2010, kZ, false},
        {"JEQ, Z set", 0x2410, kZ, true},
        {"JEQ, Z clear", 0x2410, kC | kN | kV, false},
        {"JNC, C clear", 0x2810, kZ, true},
        {"JNC, C set", 0x2810, kC, false},
        {"JC, C set", 0x2C10, kC, true},
        {"JC, C clear", 0x2C10, kZ | kN | kV, false},
        {"JN, N set", 0x3010, kN, true},
        {"JN, N clear", 0x3010, kC | kZ | kV, false},
        {"JGE, N=V=1", 0x3410, kN | kV, true},
        {"JGE, N=V=0", 0x3410, 0, true},
        {"JGE, N=1 V=0", 0x3410, kN, false},
        {"JL, N=V=1", 0x3810, kN | kV, false},
        {"JL, N=1 V=0", 0x3810, kN, true},
        {"JL, N=0 V=1", 0x3810, kV, true},
        {"JMP", 0x3C10, 0, true},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_cpu = std::make_unique<CMSP430>();
        Load({c.opcode}, {}, c.sr);
        ASSERT_TRUE(Cpu().Step());
        EXPECT_EQ(Cpu().GetPC(), c.taken ? 0x1022 : 0x1002);
        EXPECT_EQ(Cpu().GetSR(), c.sr);
        EXPECT_EQ(CyclesTaken(), 2u);
    }
}

// The target is 0x1002 plus twice the signed 10-bit offset. 0x3E00 has offset 0x200, which is
// -512, so the target is 0x1002-0x400=0x0C02. 0x3DFF has offset 511, so the target is
// 0x1002+0x3FE=0x1400.
TEST_F(ExecutionTest, JumpRangeEnds) {
    const struct {
        uint16_t opcode;
        uint16_t target;
    } cases[] = {
        {0x3FFF, 0x1000}, // JMP $: offset -1 word
        {0x3DFF, 0x1400}, // +511 words
        {0x3E00, 0x0C02}, // -512 words
        {0x3C00, 0x1002}, // offset 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opcode);
        m_cpu = std::make_unique<CMSP430>();
        Load({c.opcode});
        ASSERT_TRUE(Cpu().Step());
        EXPECT_EQ(Cpu().GetPC(), c.target);
        EXPECT_EQ(CyclesTaken(), 2u);
    }
    // PC wraps around the 64 KB space.
    m_cpu = std::make_unique<CMSP430>();
    // Offset 0x300 is -256 words, so the target is 0x0002-0x200, which wraps to 0xFE02.
    Cpu().WriteWord(0x0000, 0x3F00); // -256 words
    Cpu().SetPC(0x0000);
    ASSERT_TRUE(Cpu().Step());
    EXPECT_EQ(Cpu().GetPC(), 0xFE02);
}

// A step expected to fail: its error text, the cycles it charges before failing, and PC
// afterwards. PC lands after any extension words the instruction fetched.
struct FailureCase {
    const char* name;
    std::vector<uint16_t> program;
    const char* text;
    uint32_t cycles;
    uint16_t pcAfter;
};

TEST_F(ExecutionTest, InvalidInstructionsFailWithTheirTexts) {
    const FailureCase cases[] = {
        {"opcode 0x0000", {0x0000}, "Invalid instruction 0000 at 1000", 0, 0x1002},
        {"opcode 0x0FFF", {0x0FFF}, "Invalid instruction 0FFF at 1000", 0, 0x1002},
        {"format II 0x1380", {0x1380}, "Invalid instruction 1380 at 1000", 0, 0x1002},
        {"format II 0x1F85", {0x1F85}, "Invalid instruction 1F85 at 1000", 0, 0x1002},
        {"RETI with operand bits", {0x1301}, "Invalid opcode 1301", 5, 0x1002},
        {"SWPB.B", {0x10C5}, "Invalid use of SWPB.B", 1, 0x1002},
        {"SXT.B after its extension word", {0x11D4, 0x0002}, "Invalid use of SXT.B", 4, 0x1004},
        {"CALL.B", {0x12F0, 0x2000}, "Invalid use of CALL.B", 5, 0x1004},
        {"R3 indexed destination",
         {0x4583, 0x0000},
         "Invalid use of R3 as a destination operand",
         4,
         0x1002},
        {"RRC #imm has nowhere to store",
         {0x1030, 0x0005},
         "Unrecognized destination storage mode",
         3,
         0x1004},
        {"RRA R3 has nowhere to store",
         {0x1103},
         "Unrecognized destination storage mode",
         1,
         0x1002},
    };
    // The recording hook must stay empty: failures are reported through Error() and the events,
    // never as messages through the hook.
    platform::RecordingMessageHook hook;
    platform::ScopedMessageHook scope(hook);
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_cpu = std::make_unique<CMSP430>();
        Load(c.program, {{4, 0x0200}, {5, 0x1234}});
        Listen();
        EXPECT_FALSE(Cpu().Step());
        EXPECT_EQ(Error(), c.text);
        EXPECT_EQ(CyclesTaken(), c.cycles);
        EXPECT_EQ(Cpu().GetInstructions(), 1u);
        EXPECT_EQ(Cpu().GetPC(), c.pcAfter);
        EXPECT_EQ(Cpu().GetRegister(5), 0x1234);
        // The step still reports PC and the counters.
        ASSERT_GE(m_events.size(), 2u);
        // The counters entry is the last event and carries the failed step's cycles and its single
        // instruction.
        EXPECT_EQ(m_events.back(), platform::Format("C%u/1", c.cycles));
    }
    EXPECT_TRUE(hook.Messages().empty());
}

// The byte form increments R4 by 1 (0x0200 to 0x0201), and the increment is not undone when the
// instruction fails.
TEST_F(ExecutionTest, AutoIncrementOfAFailedInstructionStays) {
    // SXT.B @R4+ increments R4 before the byte form is refused.
    Load({0x11F4}, {{4, 0x0200}});
    EXPECT_FALSE(Cpu().Step());
    EXPECT_EQ(Cpu().GetRegister(4), 0x0201);
    EXPECT_EQ(Error(), "Invalid use of SXT.B");
}

// R15 starts at 0, so its first DEC wraps to 0xFFFF and the inner loop runs 65536 times for each
// of R14's three passes. The loop stops when PC reaches the final JMP at 0x100E, without executing
// it. The million-step cap only ends a runaway loop; the expected count is 393224.
TEST_F(ExecutionTest, CountdownLoopRunsToTheEnd) {
    // mov #3,r14 / clr r15 / l: dec r15 / jnz l / dec r14 / jnz l / jmp $
    Load({0x403E, 0x0003, 0x430F, 0x831F, 0x23FE, 0x831E, 0x23FC, 0x3FFF});
    int steps = 0;
    while (Cpu().GetPC() != 0x100E && steps < 1000000) {
        ASSERT_TRUE(Cpu().Step()) << Error();
        ++steps;
    }
    EXPECT_EQ(Cpu().GetRegister(14), 0);
    EXPECT_EQ(Cpu().GetRegister(15), 0);
    // 2 + 1 + 3 * 65536 * (1 + 2) + 3 * (1 + 2) cycles, one instruction per step.
    EXPECT_EQ(Cpu().GetInstructions(), static_cast<uint32_t>(steps));
    EXPECT_EQ(steps, 2 + 3 * 65536 * 2 + 3 * 2);
    EXPECT_EQ(CyclesTaken(), 3u + 3u * 65536u * 3u + 3u * 3u);
}

} // namespace
