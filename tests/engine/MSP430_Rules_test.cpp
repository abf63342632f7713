// The small rules beside the processor's tables, each stated once: the
// cycle column of a format I destination and of a format II operation, the
// step of an auto-increment, the absolute base of indexed mode, the byte
// forms that are refused and the status bits. Their values, and every
// opcode's form and Step giving what they say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/MSP430_Arithmetic.h"
#include "engine/MSP430_Cycles.h"
#include "engine/MSP430_Forms.h"
#include "engine/MSP430_Operands.h"
#include "engine/MSP430_StatusRegister.h"
#include "tests/engine/MSP430_Fixture_test.h"

namespace {

using namespace msp430_cycles;

TEST(Rules, FormatOneCyclesByDestinationColumn) {
    EXPECT_EQ(FormatOneColumnOf(false, 5), kRegisterColumn);
    EXPECT_EQ(FormatOneColumnOf(false, 0), kPCColumn);
    EXPECT_EQ(FormatOneColumnOf(true, 0), kMemoryColumn); // x(PC) is memory, not PC
    EXPECT_EQ(FormatOneColumnOf(true, 2), kMemoryColumn);
    const struct {
        const char* row;
        unsigned mode, reg;
        unsigned toRegister, toPC, toMemory;
    } rows[] = {
        {"register", 0, 5, 1, 2, 4},       {"R3 as 0", 0, 3, 1, 2, 4},
        {"constant 1", 1, 3, 1, 1, 4},     {"indexed", 1, 5, 3, 3, 6},
        {"absolute", 1, 2, 3, 3, 6},       {"constant 4", 2, 2, 1, 2, 4},
        {"indirect", 2, 5, 2, 2, 5},       {"constant 8", 3, 2, 1, 2, 4},
        {"auto-increment", 3, 5, 2, 3, 5}, {"immediate", 3, 0, 2, 3, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(FormatOneCycles(row.mode, row.reg, false, 6), row.toRegister);
        EXPECT_EQ(FormatOneCycles(row.mode, row.reg, false, 0), row.toPC);
        EXPECT_EQ(FormatOneCycles(row.mode, row.reg, true, 6), row.toMemory);
    }
}

TEST(Rules, FormatTwoColumnOfEachOperation) {
    const FormatTwoColumn columns[] = {kShift, kShift, kShift, kShift, kPush, kCall};
    for (unsigned operation = 0; operation < 6; ++operation)
        EXPECT_EQ(FormatTwoColumnOf(operation), columns[operation]) << operation;
    EXPECT_EQ(FormatTwoCycles(2, 4, kCall), 4u);
    EXPECT_EQ(FormatTwoCycles(3, 4, kCall), 5u);
}

TEST(Rules, OperandAccess) {
    using namespace msp430_operands;
    EXPECT_EQ(AutoIncrementStep(false, 4), 2u);
    EXPECT_EQ(AutoIncrementStep(true, 4), 1u);
    EXPECT_EQ(AutoIncrementStep(true, 1), 2u); // SP stays aligned
    EXPECT_EQ(AutoIncrementStep(false, 1), 2u);
    EXPECT_EQ(RegisterValue(0x1234, true), 0x0034u);
    EXPECT_EQ(RegisterValue(0x1234, false), 0x1234u);
    for (unsigned reg = 0; reg < 16; ++reg) {
        EXPECT_EQ(IsAbsoluteBase(reg), reg == 2) << reg;
        EXPECT_EQ(IsImmediate(3, reg), reg == 0) << reg;
    }
    EXPECT_FALSE(IsImmediate(1, 0)); // symbolic
}

TEST(Rules, RefusedByteForms) {
    using msp430_arithmetic::IsRefusedByteForm;
    using msp430_arithmetic::RefusedByteFormText;
    const char* const texts[] = {nullptr, "Invalid use of SWPB.B", nullptr, "Invalid use of SXT.B",
                                 nullptr, "Invalid use of CALL.B"};
    for (unsigned operation = 0; operation < 6; ++operation) {
        SCOPED_TRACE(operation);
        EXPECT_EQ(RefusedByteFormText(operation) == nullptr, texts[operation] == nullptr);
        if (texts[operation] != nullptr) {
            EXPECT_STREQ(RefusedByteFormText(operation), texts[operation]);
        }
        EXPECT_FALSE(IsRefusedByteForm(operation, false));
        EXPECT_EQ(IsRefusedByteForm(operation, true), texts[operation] != nullptr);
    }
}

TEST(Rules, StatusBits) {
    EXPECT_EQ(msp430_status::kFlagC, 0x0001);
    EXPECT_EQ(msp430_status::kFlagZ, 0x0002);
    EXPECT_EQ(msp430_status::kFlagN, 0x0004);
    EXPECT_EQ(msp430_status::kFlagV, 0x0100);
    EXPECT_EQ(msp430_status::kArithmeticFlags, 0x0107);
    EXPECT_EQ(msp430_status::kInterruptKeptBits, 0x0080);
    EXPECT_EQ(CMSP430::kFlagV, msp430_status::kFlagV);
}

// The forms of the threaded run take their cycles and steps from the rules,
// for every opcode a fast executor runs.
TEST(Rules, EveryFastFormFollowsTheRules) {
    using namespace msp430_forms;
    for (unsigned opcode = 0x1000; opcode < 0x10000; ++opcode) {
        const Form form = FormOf(static_cast<uint16_t>(opcode));
        if (form.kind == kReferenceKind || form.kind == kRetiKind ||
            (form.kind >= kJumpKinds && form.kind < kFormatTwoKinds))
            continue;
        const bool byte = (opcode & 0x0040) != 0;
        const unsigned mode = (opcode >> 4) & 3;
        SCOPED_TRACE(platform::Format("%04X", opcode));
        if (opcode >= 0x4000) {
            const unsigned source = (opcode >> 8) & 0xF;
            const unsigned destination = opcode & 0xF;
            EXPECT_EQ(form.cycles,
                      FormatOneCycles(mode, source, (opcode & 0x0080) != 0, destination));
            EXPECT_EQ(form.increment, msp430_operands::AutoIncrementStep(byte, source));
            if ((opcode & 0x0080) != 0) {
                EXPECT_EQ(form.destination, IndexedBaseSlot(destination));
            }
        } else {
            const unsigned reg = opcode & 0xF;
            const unsigned operation = (opcode >> 7) & 7;
            EXPECT_FALSE(msp430_arithmetic::IsRefusedByteForm(operation, byte));
            EXPECT_EQ(form.cycles, FormatTwoCycles(mode, reg, FormatTwoColumnOf(operation)));
            EXPECT_EQ(form.increment, msp430_operands::AutoIncrementStep(byte, reg));
        }
    }
}

class RulesStepTest : public ProcessorTest {};

// Step refuses each refused byte form with its text once the operand is
// decoded (the auto-increment made), and counts the operation's cycles; the
// threaded run hands those forms to Step's path.
TEST_F(RulesStepTest, RefusedByteFormsFailAfterTheirDecode) {
    for (unsigned operation : {1u, 3u, 5u}) {
        SCOPED_TRACE(operation);
        const uint16_t opcode = static_cast<uint16_t>(0x1000 | operation << 7 | 0x0040 | 0x34);
        EXPECT_EQ(msp430_forms::FormOf(opcode).kind, msp430_forms::kReferenceKind);
        m_cpu = std::make_unique<CMSP430>();
        Load({opcode}, {{4, 0x0200}});
        EXPECT_FALSE(Cpu().Step());
        EXPECT_EQ(Error(), msp430_arithmetic::RefusedByteFormText(operation));
        EXPECT_EQ(Cpu().GetRegister(4), 0x0201);
        EXPECT_EQ(CyclesTaken(), FormatTwoCycles(3, 4, FormatTwoColumnOf(operation)));
    }
}

} // namespace
