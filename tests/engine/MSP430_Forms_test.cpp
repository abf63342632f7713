// The forms of the threaded run: the executor (kind), cycles and slots each
// opcode is worked out to, which opcodes stay with the reference path, and
// which registers each kind of executor can write.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/MSP430_Forms.h"

namespace {

using namespace msp430_forms;

// One expected decoding of an opcode: its kind and, where the kind carries them, its cycles,
// source and destination slots and auto-increment step.
struct FormCase {
    const char* name;
    uint16_t opcode;
    unsigned kind;
    // The reference cases check kind only and the jumps check kind and cycles, so both leave these
    // defaults in place.
    unsigned cycles = 0;
    unsigned source = 0;
    unsigned destination = 0;
    // Auto-increment step: 2 for word forms, 1 for byte forms, and 2 for a byte form on SP, as
    // mov.b @sp+,r5 shows.
    unsigned increment = 2;
};

TEST(Forms, OpcodesAreWorkedOutToTheirExecutorsCyclesAndSlots) {
    // Format II operation numbers come from opcode bits 9 to 7: 0x1284 gives 5 for CALL and 0x1205
    // gives 4 for PUSH.
    const unsigned kCall = 5;
    const unsigned kPush = 4;
    // Source slots come from the source register and mode: ConstantSlot(2, 3) is add #8 through R2
    // in mode 3, mov r3,r5 and an absolute &x both use kZeroSlot, and slot 0 with kIndexed is
    // PC-relative.
    const FormCase cases[] = {
        {"mov r4,r5", 0x4405, FormatOneKind(4, false, kRegister, kToRegister), 1, 4, 5},
        {"mov.b @r4+,r5", 0x4475, FormatOneKind(4, true, kAutoIncrement, kToRegister), 2, 4, 5, 1},
        {"mov.b @sp+,r5 moves SP by a word", 0x4175,
         FormatOneKind(4, true, kAutoIncrement, kToRegister), 2, 1, 5, 2},
        {"ret", 0x4130, FormatOneKind(4, false, kAutoIncrement, kToPC), 3, 1, 0},
        {"mov #n,r5", 0x4035, FormatOneKind(4, false, kImmediate, kToRegister), 2, 0, 5},
        {"add #1,r5 through R3", 0x5315, FormatOneKind(5, false, kConstant, kToRegister), 1,
         ConstantSlot(3, 1), 5},
        {"add #8,r6 through R2", 0x5236, FormatOneKind(5, false, kConstant, kToRegister), 1,
         ConstantSlot(2, 3), 6},
        {"mov #-1,r15", 0x433F, FormatOneKind(4, false, kConstant, kToRegister), 1,
         ConstantSlot(3, 3), 15},
        {"mov #1,pc", 0x4310, FormatOneKind(4, false, kConstant, kToPC), 1, ConstantSlot(3, 1), 0},
        {"mov r3,r5 reads 0", 0x4305, FormatOneKind(4, false, kConstant, kToRegister), 1, kZeroSlot,
         5},
        {"mov &x,r6 through the zero slot", 0x4216, FormatOneKind(4, false, kIndexed, kToRegister),
         3, kZeroSlot, 6},
        {"mov x,r6 relative to PC", 0x4016, FormatOneKind(4, false, kIndexed, kToRegister), 3, 0,
         6},
        {"mov r5,&x", 0x4582, FormatOneKind(4, false, kRegister, kToIndexed), 4, 5, kZeroSlot},
        {"add 2(r4),4(r6)", 0x5496, FormatOneKind(5, false, kIndexed, kToIndexed), 6, 4, 6},
        {"and.b @r4,r6", 0xF466, FormatOneKind(15, true, kIndirect, kToRegister), 2, 4, 6, 1},
        {"dadd @r4+,pc", 0xA430, FormatOneKind(10, false, kAutoIncrement, kToPC), 3, 4, 0},
        {"rrc r5", 0x1005, FormatTwoKind(0, false, kRegister), 1, 5},
        {"rra.b @r4+", 0x1174, FormatTwoKind(2, true, kAutoIncrement), 3, 4, 0, 1},
        {"swpb 2(r4)", 0x1094, FormatTwoKind(1, false, kIndexed), 4, 4},
        {"sxt &x", 0x1192, FormatTwoKind(3, false, kIndexed), 4, kZeroSlot},
        {"push @r2 reads SR as a pointer, counted as a constant", 0x1222,
         FormatTwoKind(kPush, false, kIndirect), 3, 2},
        {"push #0 through R3", 0x1203, FormatTwoKind(kPush, false, kConstant), 3,
         ConstantSlot(3, 0)},
        {"push.b #n", 0x1270, FormatTwoKind(kPush, true, kImmediate), 4, 0, 0, 1},
        {"call r4", 0x1284, FormatTwoKind(kCall, false, kRegister), 4, 4},
        {"call 2(r4)", 0x1294, FormatTwoKind(kCall, false, kIndexed), 5, 4},
        {"call @r4", 0x12A4, FormatTwoKind(kCall, false, kIndirect), 4, 4},
        {"call @r4+", 0x12B4, FormatTwoKind(kCall, false, kAutoIncrement), 5, 4},
        {"call #n", 0x12B0, FormatTwoKind(kCall, false, kImmediate), 5, 0},
        {"jnz", 0x23FE, JumpKind(0), 2},
        {"jge", 0x3400, JumpKind(5), 2},
        {"jmp", 0x3FFF, JumpKind(7), 2},
        {"reti", 0x1300, kRetiKind, 5},
        // The reference path's: a fast executor would get these wrong.
        {"invalid 0000", 0x0000, kReferenceKind},
        {"invalid 1380", 0x1380, kReferenceKind},
        {"reti with operand bits", 0x1301, kReferenceKind},
        {"mov r5,sr (SR keeps the flags out)", 0x4502, kReferenceKind},
        {"mov r3,r3 (R3 drops the result)", 0x4303, kReferenceKind},
        {"mov r5,0(r3)", 0x4583, kReferenceKind},
        {"rrc pc", 0x1000, kReferenceKind},
        {"rrc sr", 0x1002, kReferenceKind},
        {"rrc r3 (a constant)", 0x1003, kReferenceKind},
        {"rrc #n (an immediate)", 0x1030, kReferenceKind},
        {"swpb.b", 0x10C5, kReferenceKind},
        {"sxt.b", 0x11C5, kReferenceKind},
        {"call.b", 0x12C5, kReferenceKind},
        {"push @sr+", 0x1232, kReferenceKind},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        // FormOf sees only the opcode word, so offsets and immediate values never change a form.
        const Form form = FormOf(c.opcode);
        EXPECT_EQ(form.kind, c.kind);
        // For opcodes left to the reference path only the kind matters, and no other field is
        // checked.
        if (c.kind == kReferenceKind)
            continue;
        EXPECT_EQ(form.cycles, c.cycles);
        if (c.kind < kJumpKinds || (c.kind >= kFormatTwoKinds && c.kind != kRetiKind)) {
            EXPECT_EQ(form.source, c.source);
            EXPECT_EQ(form.increment, c.increment);
        }
        if (c.kind < kJumpKinds) {
            EXPECT_EQ(form.destination, c.destination);
        }
    }
}

TEST(Forms, EachExecutorNamesTheRegistersItCanWrite) {
    const struct {
        const char* name;
        // This is the mask that FormatOneWrites or FormatTwoWrites computes for the named
        // instruction.
        unsigned writes;
        // A PC destination is not part of the mask, so mov #n,pc writes nothing even though its
        // source increments PC.
        unsigned expected;
    } cases[] = {
        {"mov r4,r5", FormatOneWrites(4, kRegister, kToRegister), kWritesDestination},
        {"add @r4+,r5", FormatOneWrites(5, kAutoIncrement, kToRegister),
         kWritesDestination | kWritesSource},
        {"cmp r4,r5 only sets flags", FormatOneWrites(9, kRegister, kToRegister), kWritesNothing},
        {"bit @r4+,2(r5)", FormatOneWrites(11, kAutoIncrement, kToIndexed), kWritesSource},
        {"mov r4,2(r5)", FormatOneWrites(4, kRegister, kToIndexed), kWritesNothing},
        {"mov #n,pc", FormatOneWrites(4, kImmediate, kToPC), kWritesNothing},
        {"rrc r5", FormatTwoWrites(0, kRegister), kWritesSource},
        {"sxt 2(r5)", FormatTwoWrites(3, kIndexed), kWritesNothing},
        {"swpb @r5+", FormatTwoWrites(1, kAutoIncrement), kWritesSource},
        {"push r5", FormatTwoWrites(4, kRegister), kWritesSP},
        {"call @r5+", FormatTwoWrites(5, kAutoIncrement), kWritesSource | kWritesSP},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.writes, c.expected) << c.name;
}

} // namespace
