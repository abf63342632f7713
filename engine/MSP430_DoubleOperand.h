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
    constexpr uint8_t kIndexedSource[3] = {3, 3, 6};
    constexpr uint8_t kConstant[3] = {1, 2, 4};
    constexpr uint8_t kIndirectSource[3] = {2, 2, 5};
    constexpr uint8_t kAutoIncrementSource[3] = {2, 3, 5};
    for (int reg = 0; reg < 16; ++reg) {
        const bool constantRegister = reg == 2 || reg == 3;
        for (int column = 0; column < 3; ++column) {
            table.cycles[0][reg][column] = kRegisterSource[column];
            table.cycles[1][reg][column] = reg == 3 ? kConstantOne[column] : kIndexedSource[column];
            table.cycles[2][reg][column] =
                constantRegister ? kConstant[column] : kIndirectSource[column];
            table.cycles[3][reg][column] =
                constantRegister ? kConstant[column] : kAutoIncrementSource[column];
        }
    }
    return table;
}

inline constexpr FormatOneTable kFormatOne = MakeFormatOneTable();

} // namespace msp430_cycles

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
        const int column = m_destinationMode != 0 ? 2 : (m_destinationRegister == 0 ? 1 : 0);
        return msp430_cycles::kFormatOne.cycles[m_sourceMode >> 4][m_sourceRegister][column];
    }

private:
    [[gnu::always_inline]] uint16_t DecodeSource(Execution& step) {
        const unsigned reg = m_sourceRegister;
        switch (m_sourceMode) {
        case 0x00:
            if (reg == 3)
                return 0;
            return m_byteOperation ? (step.Reg(reg) & 0xFF) : step.Reg(reg);
        case 0x10: {
            if (reg == 3)
                return 1;
            // For PC the base is the address of the extension word (symbolic mode).
            const uint16_t base = reg == 2 ? 0 : step.Reg(reg);
            const uint16_t address = static_cast<uint16_t>(base + step.Fetch());
            return m_byteOperation ? step.LoadByte(address) : step.LoadWord(address);
        }
        case 0x20:
            if (reg == 2)
                return 4;
            if (reg == 3)
                return 2;
            return m_byteOperation ? step.LoadByte(step.Reg(reg)) : step.LoadWord(step.Reg(reg));
        default: {
            if (reg == 0)
                return step.Fetch();
            if (reg == 2)
                return 8;
            if (reg == 3)
                return 0xFFFF;
            const uint16_t address = step.Reg(reg);
            // SP always moves by a word, keeping the stack aligned.
            const uint16_t increment = (m_byteOperation && reg != 1) ? 1 : 2;
            step.StoreRegister(reg, static_cast<uint16_t>(address + increment));
            return m_byteOperation ? step.LoadByte(address) : step.LoadWord(address);
        }
        }
    }

    [[gnu::always_inline]] bool DecodeDestination(Execution& step, uint16_t& value) {
        const unsigned reg = m_destinationRegister;
        if (m_destinationMode == 0) {
            m_destinationAddress = 0;
            if (reg == 3) {
                // The constant generator reads 0 and drops what is written to it.
                value = 0;
                m_storageMode = kStoreDiscard;
                return true;
            }
            value = m_byteOperation ? (step.Reg(reg) & 0xFF) : step.Reg(reg);
            m_storageMode = m_byteOperation ? kStoreRegisterByte : kStoreRegisterWord;
            return true;
        }
        if (reg == 3)
            return step.Fail("Invalid use of R3 as a destination operand");
        const uint16_t base = reg == 2 ? 0 : step.Reg(reg);
        m_destinationAddress = static_cast<uint16_t>(base + step.Fetch());
        value = m_byteOperation ? step.LoadByte(m_destinationAddress)
                                : step.LoadWord(m_destinationAddress);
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
