#pragma once
// Operand decoding, store-back and cycle counts of the single-operand
// (format II) instructions RRC, SWPB, RRA, SXT, PUSH and CALL. Like the
// format I decoder, one lives on the stack of each instruction's executor and
// works on the step's registers and memory.
#include <cstdint>

#include "engine/MSP430_ConstantGenerator.h"
#include "engine/MSP430_Cycles.h"
#include "engine/MSP430_Operands.h"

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
        using namespace msp430_operands;
        m_storageMode = kStoreNone;
        m_register = opcode & 0x0F;
        m_mode = opcode & 0x0030;
        m_byteOperation = (opcode & 0x0040) != 0;
        m_address = 0;
        const unsigned reg = m_register;

        if (reg == 3) // a constant, nowhere to store
            return msp430_constants::Generated(3, m_mode >> 4);
        const unsigned mode = m_mode >> 4;
        if (mode == 0) {
            m_storageMode = m_byteOperation ? kStoreRegisterByte : kStoreRegisterWord;
            return RegisterValue(step.Reg(reg), m_byteOperation);
        }
        if (msp430_operands::IsImmediate(mode, reg))
            return step.Fetch();
        // R2 is an ordinary pointer here in modes 2 and 3, as on the device
        // (no constants 4 and 8).
        m_address = MemoryOperandAddress(step, mode, reg, m_byteOperation);
        m_storageMode = m_byteOperation ? kStoreMemoryByte : kStoreMemoryWord;
        return LoadOperand(step, m_address, m_byteOperation);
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
    [[gnu::always_inline]] bool IsImmediate() const {
        return msp430_operands::IsImmediate(m_mode >> 4, m_register);
    }
    [[gnu::always_inline]] static int GetRetiCycles() { return msp430_cycles::kReti; }
    // The cycles of the last decoded operand in an instruction's column
    // (msp430_cycles::FormatTwoColumnOf).
    [[gnu::always_inline]] int GetCycles(msp430_cycles::FormatTwoColumn column) const {
        return msp430_cycles::FormatTwoCycles(m_mode >> 4, m_register, column);
    }

private:
    bool m_byteOperation = false;
    uint16_t m_register = 0;
    uint16_t m_mode = 0;
    uint16_t m_address = 0;
    StorageMode m_storageMode = kStoreNone;
};
