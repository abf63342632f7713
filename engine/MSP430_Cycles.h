#pragma once
// The cycles of every instruction, one table per format: read by the operand
// decoders (Step's way) and by the forms of the threaded run, so both count
// alike. Jumps and RETI take a fixed count.
#include <cstdint>

#include "engine/MSP430_ConstantGenerator.h"

namespace msp430_cycles {

// Format I cycles by source mode (0 to 3), source register and destination
// column (0 register, 1 PC, 2 memory).
struct FormatOneTable {
    uint8_t cycles[4][16][3];
};

constexpr FormatOneTable MakeFormatOneTable() {
    FormatOneTable table{};
    constexpr uint8_t kRegisterSource[3] = {1, 2, 4};
    constexpr uint8_t kConstantOne[3] = {1, 1, 4};
    constexpr uint8_t kConstant[3] = {1, 2, 4};
    // Indexed (symbolic, absolute), indirect, auto-increment (immediate).
    constexpr uint8_t kMemorySource[3][3] = {{3, 3, 6}, {2, 2, 5}, {2, 3, 5}};
    for (unsigned mode = 0; mode < 4; ++mode)
        for (unsigned reg = 0; reg < 16; ++reg)
            for (unsigned column = 0; column < 3; ++column) {
                uint8_t cycles = kRegisterSource[column];
                if (mode != 0 && msp430_constants::IsGenerated(reg, mode))
                    cycles = mode == 1 ? kConstantOne[column] : kConstant[column];
                else if (mode != 0)
                    cycles = kMemorySource[mode - 1][column];
                table.cycles[mode][reg][column] = cycles;
            }
    return table;
}

inline constexpr FormatOneTable kFormatOne = MakeFormatOneTable();

// The column of a format I destination: memory (indexed mode), PC, or any
// other register.
enum FormatOneColumn : unsigned { kRegisterColumn, kPCColumn, kMemoryColumn };
[[gnu::always_inline]] constexpr FormatOneColumn FormatOneColumnOf(bool indexedDestination,
                                                                   unsigned destinationRegister) {
    return indexedDestination ? kMemoryColumn
                              : (destinationRegister == 0 ? kPCColumn : kRegisterColumn);
}
// The cycles of a format I instruction by its source mode (0 to 3), source
// register and destination.
[[gnu::always_inline]] constexpr uint8_t FormatOneCycles(unsigned sourceMode,
                                                         unsigned sourceRegister,
                                                         bool indexedDestination,
                                                         unsigned destinationRegister) {
    return kFormatOne.cycles[sourceMode][sourceRegister]
                            [FormatOneColumnOf(indexedDestination, destinationRegister)];
}

// Format II cycles by the operand's mode (0 to 3), its register and the
// instruction's column.
enum FormatTwoColumn : unsigned { kShift, kPush, kCall }; // kShift: RRC, SWPB, RRA, SXT

struct FormatTwoTable {
    uint8_t cycles[4][16][3];
};

constexpr FormatTwoTable MakeFormatTwoTable() {
    FormatTwoTable table{};
    // A register, or a form of the constant generator's (R2's as well,
    // though format II reads R2 as a pointer).
    constexpr uint8_t kRegisterOperand[3] = {1, 3, 4};
    // Indexed (symbolic, absolute), indirect, auto-increment (immediate).
    // CALL @Rn takes 4 cycles, as the family's published tables give it.
    constexpr uint8_t kMemoryOperand[3][3] = {{4, 5, 5}, {3, 4, 4}, {3, 4, 5}};
    for (unsigned mode = 0; mode < 4; ++mode)
        for (unsigned reg = 0; reg < 16; ++reg)
            for (unsigned column = 0; column < 3; ++column)
                table.cycles[mode][reg][column] =
                    mode == 0 || msp430_constants::IsGenerated(reg, mode)
                        ? kRegisterOperand[column]
                        : kMemoryOperand[mode - 1][column];
    return table;
}

inline constexpr FormatTwoTable kFormatTwo = MakeFormatTwoTable();

// The column of a format II operation (0 RRC, 1 SWPB, 2 RRA, 3 SXT, 4 PUSH,
// 5 CALL).
[[gnu::always_inline]] constexpr FormatTwoColumn FormatTwoColumnOf(unsigned operation) {
    return operation == 4 ? kPush : operation == 5 ? kCall : kShift;
}
// The cycles of a format II instruction by its operand's mode (0 to 3) and
// register, and its column.
[[gnu::always_inline]] constexpr uint8_t FormatTwoCycles(unsigned mode, unsigned reg,
                                                         FormatTwoColumn column) {
    return kFormatTwo.cycles[mode][reg][column];
}

inline constexpr uint8_t kJump = 2;
inline constexpr uint8_t kReti = 5;

// The most cycles one instruction takes.
constexpr unsigned MostOfOneInstruction() {
    unsigned most = kJump > kReti ? kJump : kReti;
    for (unsigned mode = 0; mode < 4; ++mode)
        for (unsigned reg = 0; reg < 16; ++reg)
            for (unsigned column = 0; column < 3; ++column) {
                if (kFormatOne.cycles[mode][reg][column] > most)
                    most = kFormatOne.cycles[mode][reg][column];
                if (kFormatTwo.cycles[mode][reg][column] > most)
                    most = kFormatTwo.cycles[mode][reg][column];
            }
    return most;
}

} // namespace msp430_cycles
