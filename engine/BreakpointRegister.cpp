/*
 * A breakpoint that holds when the watched register equals the stored value; SetValue also
 * republishes that pair as the register condition.
 */
#include "engine/BreakpointRegister.h"

#include "engine/MSP430.h"

bool CBreakpointRegister::Test(CMSP430& processor) {
    return processor.GetRegister(m_register) == m_value;
}

void CBreakpointRegister::SetValue(uint16_t value) {
    ChangeGuard guard(*this);
    m_value = value;
    SetRegisterCondition(m_register, m_value);
}
