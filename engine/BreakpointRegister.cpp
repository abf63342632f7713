#include "engine/BreakpointRegister.h"

#include "engine/MSP430.h"

bool CBreakpointRegister::Test(CMSP430& processor) {
    return processor.GetRegister(m_register) == m_value;
}

bool CBreakpointRegister::GetRegisterCondition(uint16_t& index, uint16_t& value) const {
    index = m_register;
    value = m_value;
    return true;
}

void CBreakpointRegister::SetValue(uint16_t value) {
    ChangeGuard guard(*this);
    m_value = value;
}
