#pragma once
// How an operand is reached, for the operand decoders (Step's way), the
// register forms of the reference path and the fast executors of the
// threaded run alike: the immediate, a register's value as an operation of a
// width reads it, a memory operand's read and its address by mode, the base
// and address of an indexed operand, and an auto-increment with its step.
//
// Access is an execution's view of the machine: Reg and StoreRegister (a
// register, or a slot of the threaded run's register file), LoadByte,
// LoadWord, and Fetch (the next instruction word, PC stepped past it).
#include <cstdint>

#include "engine/MSP430_ConstantGenerator.h"

namespace msp430_operands {

// The immediate: the auto-increment of PC, which reads the word after the
// opcode as the operand.
[[gnu::always_inline]] constexpr bool IsImmediate(unsigned mode, unsigned reg) {
    return mode == 3 && reg == 0;
}

// A register operand: a byte operation reads its low byte.
[[gnu::always_inline]] constexpr uint16_t RegisterValue(uint16_t value, bool byte) {
    return byte ? static_cast<uint16_t>(value & 0x00FF) : value;
}

// A source that needs neither memory nor an extension word: a constant of
// the constant generator, else the register itself (mode 0).
template <class Access>
[[gnu::always_inline]] inline uint16_t RegisterSource(const Access& access, unsigned reg,
                                                      unsigned mode, bool byte) {
    return msp430_constants::IsGenerated(reg, mode) ? msp430_constants::Generated(reg, mode)
                                                    : RegisterValue(access.Reg(reg), byte);
}

// A memory operand: a byte (zero-extended) for a byte operation, else a word.
template <class Access>
[[gnu::always_inline]] inline uint16_t LoadOperand(const Access& access, uint16_t address,
                                                   bool byte) {
    return byte ? access.LoadByte(address) : access.LoadWord(address);
}

// Indexed mode on R2 is absolute: its base is 0, not SR.
[[gnu::always_inline]] constexpr bool IsAbsoluteBase(unsigned reg) {
    return reg == 2;
}
template <class Access>
[[gnu::always_inline]] inline uint16_t IndexedBase(const Access& access, unsigned reg) {
    return IsAbsoluteBase(reg) ? 0 : access.Reg(reg);
}
// An indexed address: the base plus the extension word. The caller reads the
// base first, so PC's base is the address of the extension word (symbolic
// mode).
template <class Access>
[[gnu::always_inline]] inline uint16_t IndexedAddress(Access& access, uint16_t base) {
    return static_cast<uint16_t>(base + access.Fetch());
}

// An auto-increment steps its register by the operand's size, except SP,
// which always moves by a word and so stays aligned.
[[gnu::always_inline]] constexpr uint16_t AutoIncrementStep(bool byte, unsigned reg) {
    return (byte && reg != 1) ? 1 : 2;
}
// The address of an auto-increment operand: what the register held; the
// register is stepped before the operand is read.
template <class Access>
[[gnu::always_inline]] inline uint16_t AutoIncrementAddress(Access& access, unsigned reg,
                                                            uint16_t step) {
    const uint16_t address = access.Reg(reg);
    access.StoreRegister(reg, static_cast<uint16_t>(address + step));
    return address;
}

// The address of a memory operand of mode 1 (indexed), 2 (indirect) or 3
// (auto-increment; not the immediate) on a register.
template <class Access>
[[gnu::always_inline]] inline uint16_t MemoryOperandAddress(Access& access, unsigned mode,
                                                            unsigned reg, bool byte) {
    switch (mode) {
    case 1:
        return IndexedAddress(access, IndexedBase(access, reg));
    case 2:
        return access.Reg(reg);
    default:
        return AutoIncrementAddress(access, reg, AutoIncrementStep(byte, reg));
    }
}

} // namespace msp430_operands
