#include "engine/MSP430_DoubleOperand.h"

#include "engine/MSP430.h"
#include "platform/MessageHook.h"

namespace {

constexpr const char* kR3DestinationText = "Invalid use of R3 as a destination operand";

} // namespace

bool CMSP430_DoubleOperand::Decode(uint16_t opcode, uint16_t& source, uint16_t& destination)
{
    source = 0;
    destination = 0;
    m_byteOperation = (opcode & 0x0040) != 0;
    m_sourceRegister = (opcode >> 8) & 0x0F;
    m_destinationRegister = opcode & 0x0F;
    m_destinationMode = opcode & 0x0080;
    m_sourceMode = opcode & 0x0030;
    // The source comes first: its extension word precedes the destination's
    // and its auto-increment happens before the destination is read.
    uint16_t sourceValue = 0;
    uint16_t destinationValue = 0;
    if (!DecodeSource(sourceValue) || !DecodeDestination(destinationValue))
        return false;
    m_sourceValue = sourceValue;
    m_destinationValue = destinationValue;
    source = sourceValue;
    destination = destinationValue;
    return true;
}

bool CMSP430_DoubleOperand::DecodeSource(uint16_t& value)
{
    CMSP430& cpu = m_processor;
    const unsigned reg = m_sourceRegister;
    switch (m_sourceMode) {
    case 0x00:
        if (reg == 3)
            value = 0;
        else
            value = m_byteOperation ? (cpu.Reg(reg) & 0xFF) : cpu.Reg(reg);
        return true;
    case 0x10: {
        if (reg == 3) {
            value = 1;
            return true;
        }
        // For PC the base is the address of the extension word (symbolic mode).
        const uint16_t base = reg == 2 ? 0 : cpu.Reg(reg);
        const uint16_t address = static_cast<uint16_t>(base + cpu.Fetch());
        value = m_byteOperation ? cpu.LoadByte(address) : cpu.LoadWord(address);
        return true;
    }
    case 0x20:
        if (reg == 2) {
            value = 4;
            return true;
        }
        if (reg == 3) {
            value = 2;
            return true;
        }
        value = m_byteOperation ? cpu.LoadByte(cpu.Reg(reg)) : cpu.LoadWord(cpu.Reg(reg));
        return true;
    default: {
        if (reg == 0) {
            value = cpu.Fetch();
            return true;
        }
        if (reg == 2) {
            value = 8;
            return true;
        }
        if (reg == 3) {
            value = 0xFFFF;
            return true;
        }
        const uint16_t address = cpu.Reg(reg);
        // SP always moves by a word, keeping the stack aligned.
        const uint16_t step = (m_byteOperation && reg != 1) ? 1 : 2;
        cpu.StoreRegister(reg, static_cast<uint16_t>(address + step));
        value = m_byteOperation ? cpu.LoadByte(address) : cpu.LoadWord(address);
        return true;
    }
    }
}

bool CMSP430_DoubleOperand::DecodeDestination(uint16_t& value)
{
    CMSP430& cpu = m_processor;
    const unsigned reg = m_destinationRegister;
    if (m_destinationMode == 0) {
        m_destinationAddress = 0;
        if (reg == 3) {
            // The constant generator reads 0 and drops what is written to it.
            value = 0;
            m_storageMode = kStoreDiscard;
            return true;
        }
        value = m_byteOperation ? (cpu.Reg(reg) & 0xFF) : cpu.Reg(reg);
        m_storageMode = m_byteOperation ? kStoreRegisterByte : kStoreRegisterWord;
        return true;
    }
    if (reg == 3) {
        cpu.m_error.Set(kR3DestinationText);
        return false;
    }
    const uint16_t base = reg == 2 ? 0 : cpu.Reg(reg);
    m_destinationAddress = static_cast<uint16_t>(base + cpu.Fetch());
    value = m_byteOperation ? cpu.LoadByte(m_destinationAddress) : cpu.LoadWord(m_destinationAddress);
    m_storageMode = m_byteOperation ? kStoreMemoryByte : kStoreMemoryWord;
    return true;
}

bool CMSP430_DoubleOperand::StoreDestination(uint16_t value)
{
    CMSP430& cpu = m_processor;
    switch (m_storageMode) {
    case kStoreRegisterWord:
        cpu.StoreRegister(m_destinationRegister, value);
        return true;
    case kStoreRegisterByte:
        cpu.StoreRegister(m_destinationRegister, value & 0x00FF);
        return true;
    case kStoreMemoryWord:
        cpu.StoreWord(m_destinationAddress, value);
        return true;
    case kStoreMemoryByte:
        cpu.StoreByte(m_destinationAddress, static_cast<uint8_t>(value));
        return true;
    case kStoreDiscard:
        return true;
    default:
        platform::ReportCriticalError("CMSP_DoubleOperand", "StoreDestination",
                                      "Unrecognized destination storage mode");
        return false;
    }
}

int CMSP430_DoubleOperand::GetCycles() const
{
    // Columns: register destination, PC destination, memory destination.
    static constexpr int kRegisterSource[3] = {1, 2, 4};
    static constexpr int kConstantOne[3] = {1, 1, 4};
    static constexpr int kIndexedSource[3] = {3, 3, 6};
    static constexpr int kConstant[3] = {1, 2, 4};
    static constexpr int kIndirectSource[3] = {2, 2, 5};
    static constexpr int kAutoIncrementSource[3] = {2, 3, 5};

    const int column = m_destinationMode != 0 ? 2 : (m_destinationRegister == 0 ? 1 : 0);
    const bool constantRegister = m_sourceRegister == 2 || m_sourceRegister == 3;
    switch (m_sourceMode) {
    case 0x00:
        return kRegisterSource[column];
    case 0x10:
        return m_sourceRegister == 3 ? kConstantOne[column] : kIndexedSource[column];
    case 0x20:
        return constantRegister ? kConstant[column] : kIndirectSource[column];
    default:
        return constantRegister ? kConstant[column] : kAutoIncrementSource[column];
    }
}
