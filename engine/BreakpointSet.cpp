/*
 * Sorts the enabled breakpoints into the forms the run tests and tests them after a step. Rebuild
 * puts R0 breakpoints into the byte map, other registers up to R15 into one bit map per register,
 * and everything else into the generic list. HoldsAfter then checks them in that order.
 */
#include "engine/BreakpointSet.h"

#include <algorithm>

#include "engine/Breakpoint.h"
#include "engine/MSP430.h"

void CBreakpointSet::Rebuild(const std::vector<CBreakpoint*>& breakpoints) {
    // Rebuild starts from nothing, so a breakpoint that was removed or disabled stops holding.
    std::fill(m_pcBreaks.begin(), m_pcBreaks.end(), 0);
    m_registerMaps.clear();
    m_generic.clear();
    for (CBreakpoint* breakpoint : breakpoints) {
        // Disabled breakpoints leave no trace in any map or list.
        if (!breakpoint->IsEnabled())
            continue;
        uint16_t index = 0;
        uint16_t value = 0;
        // A register index beyond R15 keeps its own test and what it reports.
        if (!breakpoint->GetRegisterCondition(index, value) || index > 15)
            m_generic.push_back(breakpoint);
        else if (index == 0)
            m_pcBreaks[value] = 1;
        else
            Add(MapOf(index), value);
    }
}

CBreakpointSet::ValueMap& CBreakpointSet::MapOf(uint16_t index) {
    for (RegisterMap& map : m_registerMaps)
        if (map.index == index)
            return map.values;
    // A register seen for the first time gets a zeroed map. For example, R4 at 0x1234 and R4 at
    // 0x2000 share one map with two bits set.
    m_registerMaps.push_back(RegisterMap{index, {}});
    return m_registerMaps.back().values;
}

bool CBreakpointSet::AnyGenericHolds(CMSP430& processor) const {
    for (CBreakpoint* breakpoint : m_generic)
        if (breakpoint->Evaluate(processor))
            return true;
    return false;
}

bool CBreakpointSet::HoldsAfter(CMSP430& processor) const {
    // A PC hit returns before any register map is read or any generic Evaluate runs.
    if (HoldsAtPC(processor.GetPC()))
        return true;
    for (const RegisterMap& map : m_registerMaps)
        if (Holds(map.values, processor.GetRegister(map.index)))
            return true;
    return AnyGenericHolds(processor);
}
