#pragma once
// Holds when a register has a given value.
#include <cstdint>

#include "engine/Breakpoint.h"

class CBreakpointRegister : public CBreakpoint {
public:
    explicit CBreakpointRegister(uint16_t registerIndex) : m_register(registerIndex) {
        SetRegisterCondition(m_register, m_value);
    }

    // Final: the run tests the register condition itself.
    [[nodiscard]] bool Test(CMSP430& processor) final;

    uint16_t GetRegisterIndex() const { return m_register; }
    uint16_t GetValue() const { return m_value; }
    void SetValue(uint16_t value);

private:
    uint16_t m_register;
    uint16_t m_value = 0;
};
