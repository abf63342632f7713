#pragma once
// Operand decoding, store-back and cycle counts of the single-operand
// (format II) instructions RRC, SWPB, RRA, SXT, PUSH and CALL. Used only
// inside a step, with the processor lock held; inline like the format I
// decoder because it runs for every such instruction.
#include <cstdint>

#include "engine/MSP430.h"

class CMSP430_SingleOperand {
public:
    enum StorageMode : int32_t {
        // An immediate or a constant-generator operand: nowhere to store.
        kStoreNone = -1,
        kStoreRegisterWord = 0,
        kStoreRegisterByte = 1,
        kStoreMemoryWord = 2,
        kStoreMemoryByte = 3,
    };

    explicit CMSP430_SingleOperand(CMSP430& processor) : m_processor(processor) {}
    CMSP430_SingleOperand(const CMSP430_SingleOperand&) = delete;
    CMSP430_SingleOperand& operator=(const CMSP430_SingleOperand&) = delete;

    // The output is 0 unless the decode succeeds.
    bool Decode(uint16_t opcode, uint16_t& value);
    // Fails with a last-error text in the processor when the operand cannot
    // be written (an immediate or a constant).
    bool StoreDestination(uint16_t value);
    bool IsDestinationSR() const {
        return (m_storageMode == kStoreRegisterWord || m_storageMode == kStoreRegisterByte) &&
               m_register == 2;
    }
    bool IsByte() const { return m_byteOperation; }
    // An immediate (@PC+) operand, which PUSH.B pushes as the whole word.
    bool IsImmediate() const { return m_mode == 0x30 && m_register == 0; }
    int GetShiftCycles() const { return kShiftCycles[CycleRow()]; }
    int GetPushCycles() const { return kPushCycles[CycleRow()]; }
    int GetCallCycles() const { return kCallCycles[CycleRow()]; }
    int GetRetiCycles() const { return 5; }

private:
    // Rows of the cycle table: the constant-generator and register forms,
    // indexed, indirect, and auto-increment (immediate included). CALL @Rn
    // takes 4 cycles, as the family's published tables give it.
    static constexpr int kShiftCycles[4] = {1, 4, 3, 3};
    static constexpr int kPushCycles[4] = {3, 5, 4, 4};
    static constexpr int kCallCycles[4] = {4, 5, 4, 5};
    int CycleRow() const {
        if (m_mode == 0x00 || m_register == 3 || (m_mode != 0x10 && m_register == 2))
            return 0;
        return m_mode >> 4;
    }
    bool FailNoStorage();
    bool ReportBadStorageMode();

    CMSP430& m_processor;
    bool m_byteOperation = false;
    uint16_t m_register = 0;
    uint16_t m_mode = 0;
    uint16_t m_value = 0;
    uint16_t m_address = 0;
    int32_t m_storageMode = kStoreNone;
};

[[gnu::always_inline]] inline bool CMSP430_SingleOperand::Decode(uint16_t opcode, uint16_t& value) {
    CMSP430& cpu = m_processor;
    value = 0;
    m_storageMode = kStoreNone;
    m_register = opcode & 0x0F;
    m_mode = opcode & 0x0030;
    m_byteOperation = (opcode & 0x0040) != 0;
    m_address = 0;
    const unsigned reg = m_register;

    if (reg == 3) {
        // The constant generator: 0, 1, 2 and -1 in modes 0 to 3, nowhere to store.
        static constexpr uint16_t kConstants[4] = {0, 1, 2, 0xFFFF};
        m_value = kConstants[m_mode >> 4];
        value = m_value;
        return true;
    }
    switch (m_mode) {
    case 0x00:
        m_value = m_byteOperation ? (cpu.Reg(reg) & 0xFF) : cpu.Reg(reg);
        m_storageMode = m_byteOperation ? kStoreRegisterByte : kStoreRegisterWord;
        break;
    case 0x10: {
        const uint16_t base = reg == 2 ? 0 : cpu.Reg(reg);
        m_address = static_cast<uint16_t>(base + cpu.Fetch());
        m_value = m_byteOperation ? cpu.LoadByte(m_address) : cpu.LoadWord(m_address);
        m_storageMode = m_byteOperation ? kStoreMemoryByte : kStoreMemoryWord;
        break;
    }
    case 0x20:
        // R2 is an ordinary pointer here, as on the device (no constant 4).
        m_address = cpu.Reg(reg);
        m_value = m_byteOperation ? cpu.LoadByte(m_address) : cpu.LoadWord(m_address);
        m_storageMode = m_byteOperation ? kStoreMemoryByte : kStoreMemoryWord;
        break;
    default:
        if (reg == 0) {
            m_value = cpu.Fetch();
            break;
        }
        m_address = cpu.Reg(reg);
        {
            // SP always moves by a word, keeping the stack aligned.
            const uint16_t step = (m_byteOperation && reg != 1) ? 1 : 2;
            cpu.StoreRegister(reg, static_cast<uint16_t>(m_address + step));
        }
        m_value = m_byteOperation ? cpu.LoadByte(m_address) : cpu.LoadWord(m_address);
        m_storageMode = m_byteOperation ? kStoreMemoryByte : kStoreMemoryWord;
        break;
    }
    value = m_value;
    return true;
}

[[gnu::always_inline]] inline bool CMSP430_SingleOperand::StoreDestination(uint16_t value) {
    CMSP430& cpu = m_processor;
    switch (m_storageMode) {
    case kStoreRegisterWord:
        cpu.StoreRegister(m_register, value);
        return true;
    case kStoreRegisterByte:
        cpu.StoreRegister(m_register, value & 0x00FF);
        return true;
    case kStoreMemoryWord:
        cpu.StoreWord(m_address, value);
        return true;
    case kStoreMemoryByte:
        cpu.StoreByte(m_address, static_cast<uint8_t>(value));
        return true;
    case kStoreNone:
        return FailNoStorage();
    default:
        return ReportBadStorageMode();
    }
}
