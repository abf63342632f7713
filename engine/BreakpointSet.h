#pragma once
// The enabled breakpoints of a manager in the form the run tests after every
// instruction: program-counter breakpoints (register breakpoints on R0, as
// source-line and run-to-cursor breakpoints are) as a map of 64 K bits, one
// test per instruction however many there are; breakpoints on another
// register as pairs of register and value; any other breakpoint through its
// own Evaluate. Rebuilt by the manager whenever a breakpoint is added,
// removed or changed, with the processor's lock held, as the run reads it.
#include <array>
#include <cstdint>
#include <vector>

class CBreakpoint;
class CMSP430;

class CBreakpointSet {
public:
    // Takes in the conditions of the enabled breakpoints of the list.
    void Rebuild(const std::vector<CBreakpoint*>& breakpoints);

    bool HoldsAtPC(uint16_t pc) const { return (m_pcMap[pc >> 6] >> (pc & 63)) & 1; }
    // Whether anything but the program-counter map has to be tested.
    bool HasOtherThanPC() const { return !m_registerConditions.empty() || !m_generic.empty(); }
    bool AnyRegisterConditionHolds(const uint16_t* registers) const {
        for (const RegisterCondition& condition : m_registerConditions)
            if (registers[condition.index] == condition.value)
                return true;
        return false;
    }
    bool HasGeneric() const { return !m_generic.empty(); }
    // In list order; called with the processor's state up to date.
    bool AnyGenericHolds(CMSP430& processor) const;
    // Whether any breakpoint holds with the processor as it is.
    bool HoldsAfter(CMSP430& processor) const;

private:
    struct RegisterCondition {
        uint16_t index;
        uint16_t value;
    };

    std::array<uint64_t, 0x10000 / 64> m_pcMap{};
    std::vector<RegisterCondition> m_registerConditions;
    std::vector<CBreakpoint*> m_generic;
};
