#pragma once
// Operand decoding, store-back and cycle counts of the single-operand
// (format II) instructions RRC, SWPB, RRA, SXT, PUSH and CALL. Like the
// format I decoder, one lives on the stack of each instruction's executor and
// works on the step's registers and memory.
#include <cstdint>

#include "engine/MSP430_ConstantGenerator.h"
#include "engine/MSP430_Cycles.h"

template <class Execution> class CMSP430_SingleOperand {
public:
    enum StorageMode : int32_t {
        // An immediate or a constant-generator operand: nowhere to store.
        kStoreNone = -1,
        kStoreRegisterWord = 0,
        kStoreRegisterByte = 1,
        kStoreMemoryWord = 2,
        kStoreMemoryByte = 3,
    };

    CMSP430_SingleOperand() = default;
    CMSP430_SingleOperand(const CMSP430_SingleOperand&) = delete;
    CMSP430_SingleOperand& operator=(const CMSP430_SingleOperand&) = delete;

    // The operand's value; every form decodes.
    [[gnu::always_inline]] uint16_t Decode(Execution& step, uint16_t opcode) {
        m_storageMode = kStoreNone;
        m_register = opcode & 0x0F;
        m_mode = opcode & 0x0030;
        m_byteOperation = (opcode & 0x0040) != 0;
        m_address = 0;
        const unsigned reg = m_register;

        if (reg == 3) // a constant, nowhere to store
            return msp430_constants::Generated(3, m_mode >> 4);
        switch (m_mode) {
        case 0x00:
            m_storageMode = m_byteOperation ? kStoreRegisterByte : kStoreRegisterWord;
            return m_byteOperation ? (step.Reg(reg) & 0xFF) : step.Reg(reg);
        case 0x10: {
            const uint16_t base = reg == 2 ? 0 : step.Reg(reg);
            m_address = static_cast<uint16_t>(base + step.Fetch());
            break;
        }
        case 0x20:
            // R2 is an ordinary pointer here, as on the device (no constant 4).
            m_address = step.Reg(reg);
            break;
        default:
            if (reg == 0)
                return step.Fetch();
            m_address = step.Reg(reg);
            {
                // SP always moves by a word, keeping the stack aligned.
                const uint16_t increment = (m_byteOperation && reg != 1) ? 1 : 2;
                step.StoreRegister(reg, static_cast<uint16_t>(m_address + increment));
            }
            break;
        }
        m_storageMode = m_byteOperation ? kStoreMemoryByte : kStoreMemoryWord;
        return m_byteOperation ? step.LoadByte(m_address) : step.LoadWord(m_address);
    }

    // Fails with a last-error text in the processor when the operand cannot
    // be written (an immediate or a constant).
    [[gnu::always_inline]] bool StoreDestination(Execution& step, uint16_t value) {
        switch (m_storageMode) {
        case kStoreRegisterWord:
            step.StoreRegister(m_register, value);
            return true;
        case kStoreRegisterByte:
            step.StoreRegister(m_register, value & 0x00FF);
            return true;
        case kStoreMemoryWord:
            step.StoreWord(m_address, value);
            return true;
        case kStoreMemoryByte:
            step.StoreByte(m_address, static_cast<uint8_t>(value));
            return true;
        case kStoreNone:
            break;
        }
        // An instruction that would write to an immediate or a constant is a
        // fault of the program being run, reported as an ordinary step failure.
        return step.Fail("Unrecognized destination storage mode");
    }
    [[gnu::always_inline]] bool IsDestinationSR() const {
        return (m_storageMode == kStoreRegisterWord || m_storageMode == kStoreRegisterByte) &&
               m_register == 2;
    }
    [[gnu::always_inline]] bool IsByte() const { return m_byteOperation; }
    // An immediate (@PC+) operand, which PUSH.B pushes as the whole word.
    [[gnu::always_inline]] bool IsImmediate() const { return m_mode == 0x30 && m_register == 0; }
    [[gnu::always_inline]] int GetShiftCycles() const { return Cycles(msp430_cycles::kShift); }
    [[gnu::always_inline]] int GetPushCycles() const { return Cycles(msp430_cycles::kPush); }
    [[gnu::always_inline]] int GetCallCycles() const { return Cycles(msp430_cycles::kCall); }
    [[gnu::always_inline]] static int GetRetiCycles() { return msp430_cycles::kReti; }

private:
    [[gnu::always_inline]] int Cycles(msp430_cycles::FormatTwoColumn column) const {
        return msp430_cycles::kFormatTwo.cycles[m_mode >> 4][m_register][column];
    }

    bool m_byteOperation = false;
    uint16_t m_register = 0;
    uint16_t m_mode = 0;
    uint16_t m_address = 0;
    StorageMode m_storageMode = kStoreNone;
};
