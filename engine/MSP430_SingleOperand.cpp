#include "engine/MSP430_SingleOperand.h"

#include "engine/MSP430.h"
#include "platform/MessageHook.h"

namespace {

constexpr const char* kClassName = "CMSP430_SingleOperand";
// Shown as the step's error when an instruction would write to an immediate
// or a constant: an ordinary failure of the program, not of the simulator.
constexpr const char* kNoStorageText = "Unrecognized destination storage mode";

} // namespace

bool CMSP430_SingleOperand::Decode(uint16_t opcode, uint16_t& value)
{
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

bool CMSP430_SingleOperand::StoreDestination(uint16_t value)
{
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
        cpu.m_error.Set(kNoStorageText);
        return false;
    default:
        platform::ReportCriticalError(kClassName, "StoreDestination",
                                      "Unrecognized destination storage mode");
        return false;
    }
}

bool CMSP430_SingleOperand::IsConstantForm() const
{
    switch (m_mode) {
    case 0x00: return true;
    case 0x10: return m_register == 3;
    default: return m_register == 2 || m_register == 3;
    }
}

int CMSP430_SingleOperand::CycleRow() const
{
    if (IsConstantForm())
        return 0;
    return m_mode == 0x10 ? 1 : 2;
}

int CMSP430_SingleOperand::GetShiftCycles() const
{
    static constexpr int kCycles[3] = {1, 4, 3};
    return kCycles[CycleRow()];
}

int CMSP430_SingleOperand::GetPushCycles() const
{
    static constexpr int kCycles[3] = {3, 5, 4};
    return kCycles[CycleRow()];
}

int CMSP430_SingleOperand::GetCallCycles() const
{
    static constexpr int kCycles[3] = {4, 5, 5};
    return kCycles[CycleRow()];
}
