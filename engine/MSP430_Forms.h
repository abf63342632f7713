#pragma once
// The forms of the threaded run: for each of the 65536 opcodes, what its
// fast executor needs, worked out once (see engine/MSP430_ThreadedRun.h for
// the run's terms).
//
// A kind numbers one fast executor; kind 0 leaves the opcode to the
// reference path. The lists below (MSP_FORMS1, MSP_JUMPS, MSP_FORMS2, all
// of them in order in MSP_EVERY_KIND) make the run's executors, its jump
// table and kKindOfEntry, the kind of each table entry, which must read 0 to
// the last kind in order: so the numbering of FormatOneKind, JumpKind and
// FormatTwoKind cannot drift from the table.
#include <cstdint>
#include <iterator>

#include "engine/MSP430_Arithmetic.h"
#include "engine/MSP430_ConstantGenerator.h"
#include "engine/MSP430_Cycles.h"
#include "engine/MSP430_Operands.h"

namespace msp430_forms {

// The slots of a run's register file: R0 to R15, then one slot for each
// constant of the constant generator, which the fast executors read like a
// register. The slot of R3's 0 is also the base of absolute addresses.
inline constexpr unsigned kRegisterSlots = 16;
constexpr unsigned ConstantSlot(unsigned reg, unsigned mode) {
    return reg == 3 ? kRegisterSlots + mode : kRegisterSlots + 4 + (mode - 2);
}
inline constexpr unsigned kZeroSlot = ConstantSlot(3, 0);
// The slot an indexed operand on the register takes its base from.
constexpr unsigned IndexedBaseSlot(unsigned reg) {
    return msp430_operands::IsAbsoluteBase(reg) ? kZeroSlot : reg;
}
inline constexpr unsigned kSlots = 24; // 22 used
// No slot: what a run watches when it watches no register.
inline constexpr unsigned kNoSlot = 0xFF;

// Source and operand classes: a register, an immediate, an indexed
// (absolute, symbolic) address, an indirect one, an auto-increment, a
// constant of the constant generator (its slot).
enum Source : unsigned { kRegister, kImmediate, kIndexed, kIndirect, kAutoIncrement, kConstant };
inline constexpr unsigned kSourceClasses = 6;
// Destination classes: a register, an indexed (absolute, symbolic) address, PC.
enum Destination : unsigned { kToRegister, kToIndexed, kToPC };
inline constexpr unsigned kDestinationClasses = 3;

// The kinds: the reference path's, then format I by operation (4 to 15),
// width, source class and destination class; the jumps by condition;
// format II by operation (0 RRC, 1 SWPB, 2 RRA, 3 SXT, 4 PUSH, 5 CALL),
// width and operand class; RETI.
inline constexpr unsigned kReferenceKind = 0;
inline constexpr unsigned kFormatOneKinds = 1;
inline constexpr unsigned kJumpKinds =
    kFormatOneKinds + 12 * 2 * kSourceClasses * kDestinationClasses;
inline constexpr unsigned kFormatTwoKinds = kJumpKinds + 8;
inline constexpr unsigned kRetiKind = kFormatTwoKinds + 6 * 2 * kSourceClasses;
inline constexpr unsigned kKinds = kRetiKind + 1;
constexpr unsigned FormatOneKind(unsigned op, bool byte, unsigned source, unsigned destination) {
    return kFormatOneKinds +
           (((op - 4) * 2 + (byte ? 1 : 0)) * kSourceClasses + source) * kDestinationClasses +
           destination;
}
constexpr unsigned JumpKind(unsigned condition) {
    return kJumpKinds + condition;
}
constexpr unsigned FormatTwoKind(unsigned operation, bool byte, unsigned operand) {
    return kFormatTwoKinds + (operation * 2 + (byte ? 1 : 0)) * kSourceClasses + operand;
}

// The lists of the fast executors, in the order of their kinds:
// F(op, byte, source, destination) for format I, F(condition) for jumps,
// F(operation, byte, operand) for format II (whose byte forms of SWPB, SXT
// and CALL no opcode takes: msp430_arithmetic::IsRefusedByteForm leaves
// them to the reference path).
#define MSP_FORM1_DESTINATIONS(F, op, byte, source)                                                \
    F(op, byte, source, kToRegister) F(op, byte, source, kToIndexed) F(op, byte, source, kToPC)
#define MSP_FORM1_SOURCES(F, op, byte)                                                             \
    MSP_FORM1_DESTINATIONS(F, op, byte, kRegister)                                                 \
    MSP_FORM1_DESTINATIONS(F, op, byte, kImmediate)                                                \
    MSP_FORM1_DESTINATIONS(F, op, byte, kIndexed)                                                  \
    MSP_FORM1_DESTINATIONS(F, op, byte, kIndirect)                                                 \
    MSP_FORM1_DESTINATIONS(F, op, byte, kAutoIncrement)                                            \
    MSP_FORM1_DESTINATIONS(F, op, byte, kConstant)
#define MSP_FORM1_OPERATION(F, op) MSP_FORM1_SOURCES(F, op, false) MSP_FORM1_SOURCES(F, op, true)
#define MSP_FORMS1(F)                                                                              \
    MSP_FORM1_OPERATION(F, 0x4)                                                                    \
    MSP_FORM1_OPERATION(F, 0x5)                                                                    \
    MSP_FORM1_OPERATION(F, 0x6)                                                                    \
    MSP_FORM1_OPERATION(F, 0x7)                                                                    \
    MSP_FORM1_OPERATION(F, 0x8)                                                                    \
    MSP_FORM1_OPERATION(F, 0x9)                                                                    \
    MSP_FORM1_OPERATION(F, 0xA)                                                                    \
    MSP_FORM1_OPERATION(F, 0xB)                                                                    \
    MSP_FORM1_OPERATION(F, 0xC)                                                                    \
    MSP_FORM1_OPERATION(F, 0xD)                                                                    \
    MSP_FORM1_OPERATION(F, 0xE)                                                                    \
    MSP_FORM1_OPERATION(F, 0xF)
#define MSP_JUMPS(F) F(0) F(1) F(2) F(3) F(4) F(5) F(6) F(7)
#define MSP_FORM2_OPERANDS(F, operation, byte)                                                     \
    F(operation, byte, kRegister)                                                                  \
    F(operation, byte, kImmediate)                                                                 \
    F(operation, byte, kIndexed)                                                                   \
    F(operation, byte, kIndirect)                                                                  \
    F(operation, byte, kAutoIncrement)                                                             \
    F(operation, byte, kConstant)
#define MSP_FORM2_OPERATION(F, operation)                                                          \
    MSP_FORM2_OPERANDS(F, operation, false) MSP_FORM2_OPERANDS(F, operation, true)
#define MSP_FORMS2(F)                                                                              \
    MSP_FORM2_OPERATION(F, 0)                                                                      \
    MSP_FORM2_OPERATION(F, 1)                                                                      \
    MSP_FORM2_OPERATION(F, 2)                                                                      \
    MSP_FORM2_OPERATION(F, 3)                                                                      \
    MSP_FORM2_OPERATION(F, 4)                                                                      \
    MSP_FORM2_OPERATION(F, 5)
// Every kind in order: REFERENCE() and RETI() stand for one kind each.
#define MSP_EVERY_KIND(REFERENCE, FORM1, JUMP, FORM2, RETI)                                        \
    REFERENCE() MSP_FORMS1(FORM1) MSP_JUMPS(JUMP) MSP_FORMS2(FORM2) RETI()

#define MSP_REFERENCE_KIND() kReferenceKind,
#define MSP_FORM1_KIND(op, byte, source, destination) FormatOneKind(op, byte, source, destination),
#define MSP_JUMP_KIND(condition) JumpKind(condition),
#define MSP_FORM2_KIND(operation, byte, operand) FormatTwoKind(operation, byte, operand),
#define MSP_RETI_KIND() kRetiKind
inline constexpr unsigned kKindOfEntry[] = {MSP_EVERY_KIND(
    MSP_REFERENCE_KIND, MSP_FORM1_KIND, MSP_JUMP_KIND, MSP_FORM2_KIND, MSP_RETI_KIND)};
#undef MSP_RETI_KIND
#undef MSP_FORM2_KIND
#undef MSP_JUMP_KIND
#undef MSP_FORM1_KIND
#undef MSP_REFERENCE_KIND

constexpr bool KindsReadInOrder() {
    for (unsigned entry = 0; entry < std::size(kKindOfEntry); ++entry)
        if (kKindOfEntry[entry] != entry)
            return false;
    return true;
}
static_assert(std::size(kKindOfEntry) == kKinds, "one table entry for every kind");
static_assert(KindsReadInOrder(), "the lists give the kinds in the order of their numbers");

// What a fast executor needs of an opcode: its kind, the instruction's
// cycles, the slots of its source (format II: its operand) and destination,
// and the step of an auto-increment.
struct alignas(8) Form {
    uint16_t kind = kReferenceKind;
    uint8_t cycles = 0;
    uint8_t source = 0;
    uint8_t destination = 0;
    uint8_t increment = 0;
};

// The reference path keeps every form whose result or failure needs more
// than a fast executor does: SR or R3 as a destination, the refused byte
// forms, SR's auto-increment, a store to an immediate or a constant, a
// shift of PC or SR, invalid opcodes.
constexpr Form FormOfFormatOne(uint16_t opcode) {
    Form form;
    const unsigned op = opcode >> 12;
    const bool byte = (opcode & 0x0040) != 0;
    const unsigned mode = (opcode >> 4) & 3;
    const unsigned sourceRegister = (opcode >> 8) & 0xF;
    const unsigned destinationRegister = opcode & 0xF;
    const bool indexedDestination = (opcode & 0x0080) != 0;
    unsigned source = kRegister;
    unsigned slot = sourceRegister;
    if (msp430_constants::IsGenerated(sourceRegister, mode)) {
        source = kConstant;
        slot = ConstantSlot(sourceRegister, mode);
    } else if (mode == 1) {
        source = kIndexed; // absolute through the zero slot, symbolic through PC
        slot = IndexedBaseSlot(sourceRegister);
    } else if (mode == 2) {
        source = kIndirect;
    } else if (mode == 3) {
        source = msp430_operands::IsImmediate(mode, sourceRegister) ? kImmediate : kAutoIncrement;
    }
    unsigned destination = kToRegister;
    unsigned destinationSlot = destinationRegister;
    if (indexedDestination) {
        if (destinationRegister == 3)
            return form; // refused
        destination = kToIndexed;
        destinationSlot = IndexedBaseSlot(destinationRegister);
    } else if (destinationRegister == 0) {
        destination = kToPC;
    } else if (destinationRegister == 2 || destinationRegister == 3) {
        return form; // SR keeps its flags, R3 drops the result
    }
    form.kind = static_cast<uint16_t>(FormatOneKind(op, byte, source, destination));
    form.source = static_cast<uint8_t>(slot);
    form.destination = static_cast<uint8_t>(destinationSlot);
    form.increment = static_cast<uint8_t>(msp430_operands::AutoIncrementStep(byte, sourceRegister));
    form.cycles = msp430_cycles::FormatOneCycles(mode, sourceRegister, indexedDestination,
                                                 destinationRegister);
    return form;
}

constexpr Form FormOfFormatTwo(uint16_t opcode) {
    Form form;
    const bool byte = (opcode & 0x0040) != 0;
    const unsigned mode = (opcode >> 4) & 3;
    const unsigned operation = (opcode >> 7) & 0x1F;
    if (operation > 5)
        return form; // RETI has a form of its own; the rest are invalid
    const unsigned reg = opcode & 0xF;
    const bool stores = operation < 4;
    if (msp430_arithmetic::IsRefusedByteForm(operation, byte))
        return form;
    unsigned operand = kRegister;
    unsigned slot = reg;
    if (reg == 3) {
        if (stores)
            return form; // a constant has nowhere to be stored
        operand = kConstant;
        slot = ConstantSlot(3, mode);
    } else if (mode == 0) {
        if (stores && (reg == 0 || reg == 2))
            return form; // a shift of PC or SR
    } else if (mode == 1) {
        operand = kIndexed;
        slot = IndexedBaseSlot(reg);
    } else if (mode == 2) {
        operand = kIndirect; // R2 too: an ordinary pointer here
    } else if (msp430_operands::IsImmediate(mode, reg)) {
        if (stores)
            return form; // an immediate has nowhere to be stored
        operand = kImmediate;
    } else {
        if (reg == 2)
            return form; // SR's auto-increment
        operand = kAutoIncrement;
    }
    form.kind = static_cast<uint16_t>(FormatTwoKind(operation, byte, operand));
    form.source = static_cast<uint8_t>(slot);
    form.increment = static_cast<uint8_t>(msp430_operands::AutoIncrementStep(byte, reg));
    form.cycles =
        msp430_cycles::FormatTwoCycles(mode, reg, msp430_cycles::FormatTwoColumnOf(operation));
    return form;
}

constexpr Form FormOf(uint16_t opcode) {
    const unsigned op = opcode >> 12;
    if (op >= 4)
        return FormOfFormatOne(opcode);
    Form form;
    if (op >= 2) {
        form.kind = static_cast<uint16_t>(JumpKind((opcode >> 10) & 7));
        form.cycles = msp430_cycles::kJump;
    } else if (opcode == 0x1300) {
        form.kind = kRetiKind;
        form.cycles = msp430_cycles::kReti;
    } else if (op == 1) {
        form = FormOfFormatTwo(opcode);
    }
    return form;
}

// The registers but PC and SR that a fast executor can write (a run that
// watches SR tests it after every instruction): the register of its form's
// destination slot, that of its source slot, SP, or any.
inline constexpr unsigned kWritesNothing = 0;
inline constexpr unsigned kWritesDestination = 1;
inline constexpr unsigned kWritesSource = 2;
inline constexpr unsigned kWritesSP = 4;
inline constexpr unsigned kWritesAnything = 8;
// Format I: its destination register, the register of an auto-increment.
constexpr unsigned FormatOneWrites(unsigned op, unsigned source, unsigned destination) {
    return (msp430_arithmetic::StoresResult(op) && destination == kToRegister ? kWritesDestination
                                                                              : 0) |
           (source == kAutoIncrement ? kWritesSource : 0);
}
// Format II: a register operand of RRC, SWPB, RRA and SXT, the register of
// an auto-increment, SP for PUSH and CALL.
constexpr unsigned FormatTwoWrites(unsigned operation, unsigned operand) {
    return ((operand == kRegister && operation < 4) || operand == kAutoIncrement ? kWritesSource
                                                                                 : 0) |
           (operation >= 4 ? kWritesSP : 0);
}

} // namespace msp430_forms
