#pragma once
// Operand decoding, store-back and cycle count of the two-operand (format I)
// instructions MOV to AND. Extension words are fetched through the step in
// instruction order (source before destination), so PC advances exactly as
// on the device.
//
// One decoder lives on the stack of each instruction's executor and works on
// the step's registers and memory (Execution: Reg, StoreRegister, LoadByte,
// LoadWord, StoreByte, StoreWord, Fetch, Fail), so its fields stay in the
// machine's registers; it is inline because it runs for every instruction.
#include <cstdint>

#include "engine/MSP430_ConstantGenerator.h"
#include "engine/MSP430_Cycles.h"
#include "engine/MSP430_Operands.h"

template <class Execution> class CMSP430_DoubleOperand {
public:
    // Where StoreDestination puts the result.
    enum StorageMode : int32_t {
        kStoreRegisterWord = 0,
        kStoreRegisterByte = 1,
        kStoreMemoryWord = 2,
        kStoreMemoryByte = 3,
        // The constant generator R3 as a register destination: the device
        // drops the write, so the assembler's NOP (MOV R3,R3) runs.
        kStoreDiscard = 4,
    };

    CMSP430_DoubleOperand() = default;
    CMSP430_DoubleOperand(const CMSP430_DoubleOperand&) = delete;
    CMSP430_DoubleOperand& operator=(const CMSP430_DoubleOperand&) = delete;

    // Both outputs are 0 unless the decode succeeds. A failure leaves its text
    // in the processor; extension words fetched and auto-increments made stay.
    [[gnu::always_inline]] bool Decode(Execution& step, uint16_t opcode, uint16_t& source,
                                       uint16_t& destination) {
        source = 0;
        destination = 0;
        m_byteOperation = (opcode & 0x0040) != 0;
        m_sourceRegister = (opcode >> 8) & 0x0F;
        m_destinationRegister = opcode & 0x0F;
        m_destinationMode = opcode & 0x0080;
        m_sourceMode = opcode & 0x0030;
        // The source comes first: its extension word precedes the destination's
        // and its auto-increment happens before the destination is read.
        const uint16_t sourceValue = DecodeSource(step);
        uint16_t destinationValue = 0;
        if (!DecodeDestination(step, destinationValue))
            return false;
        source = sourceValue;
        destination = destinationValue;
        return true;
    }

    [[gnu::always_inline]] void StoreDestination(Execution& step, uint16_t value) {
        switch (m_storageMode) {
        case kStoreRegisterWord:
            step.StoreRegister(m_destinationRegister, value);
            break;
        case kStoreRegisterByte:
            step.StoreRegister(m_destinationRegister, value & 0x00FF);
            break;
        case kStoreMemoryWord:
            step.StoreWord(m_destinationAddress, value);
            break;
        case kStoreMemoryByte:
            step.StoreByte(m_destinationAddress, static_cast<uint8_t>(value));
            break;
        case kStoreDiscard:
            break;
        }
    }
    [[gnu::always_inline]] bool IsDestinationSR() const {
        return (m_storageMode == kStoreRegisterWord || m_storageMode == kStoreRegisterByte) &&
               m_destinationRegister == 2;
    }
    [[gnu::always_inline]] bool IsByte() const { return m_byteOperation; }
    // Cycles of the last decoded instruction, also when it failed.
    [[gnu::always_inline]] int GetCycles() const {
        return msp430_cycles::FormatOneCycles(m_sourceMode >> 4, m_sourceRegister,
                                              m_destinationMode != 0, m_destinationRegister);
    }

private:
    [[gnu::always_inline]] uint16_t DecodeSource(Execution& step) {
        using namespace msp430_operands;
        const unsigned reg = m_sourceRegister;
        const unsigned mode = m_sourceMode >> 4;
        if (mode == 0 || msp430_constants::IsGenerated(reg, mode))
            return RegisterSource(step, reg, mode, m_byteOperation);
        if (IsImmediate(mode, reg))
            return step.Fetch();
        const uint16_t address = MemoryOperandAddress(step, mode, reg, m_byteOperation);
        return LoadOperand(step, address, m_byteOperation);
    }

    [[gnu::always_inline]] bool DecodeDestination(Execution& step, uint16_t& value) {
        using namespace msp430_operands;
        const unsigned reg = m_destinationRegister;
        if (m_destinationMode == 0) {
            m_destinationAddress = 0;
            if (reg == 3) {
                // The constant generator reads 0 and drops what is written to it.
                value = 0;
                m_storageMode = kStoreDiscard;
                return true;
            }
            value = RegisterValue(step.Reg(reg), m_byteOperation);
            m_storageMode = m_byteOperation ? kStoreRegisterByte : kStoreRegisterWord;
            return true;
        }
        if (reg == 3)
            return step.Fail("Invalid use of R3 as a destination operand");
        m_destinationAddress = IndexedAddress(step, IndexedBase(step, reg));
        value = LoadOperand(step, m_destinationAddress, m_byteOperation);
        m_storageMode = m_byteOperation ? kStoreMemoryByte : kStoreMemoryWord;
        return true;
    }

    bool m_byteOperation = false;
    uint16_t m_sourceRegister = 0;
    uint16_t m_destinationRegister = 0;
    uint16_t m_destinationMode = 0;
    uint16_t m_sourceMode = 0;
    uint16_t m_destinationAddress = 0;
    StorageMode m_storageMode = kStoreRegisterWord;
};
