#pragma once
// The enabled breakpoints of a manager in the form the run tests after every
// instruction: program-counter breakpoints (register breakpoints on R0, as
// source-line and run-to-cursor breakpoints are) as a map of 64 K bytes, one
// test per instruction however many there are; breakpoints on another
// register as a map of 64 K bits of values for each register that has any; any other
// breakpoint through its own Evaluate. Rebuilt by the manager whenever a breakpoint is added,
// removed or changed, with the processor's lock held, as the run reads it.
#include <array>
#include <cstdint>
#include <vector>

class CBreakpoint;
class CMSP430;

class CBreakpointSet {
    using ValueMap = std::array<uint64_t, 0x10000 / 64>;

public:
    // The values of one register at which breakpoints hold.
    struct RegisterMap {
        uint16_t index;
        ValueMap values;
    };

    // Takes in the conditions of the enabled breakpoints of the list.
    void Rebuild(const std::vector<CBreakpoint*>& breakpoints);

    bool HoldsAtPC(uint16_t pc) const { return m_pcBreaks[pc] != 0; }
    // The same as a byte for each address, not 0 where breakpoints hold: a
    // run tests it inline after every instruction.
    const uint8_t* PCBreaks() const { return m_pcBreaks.data(); }
    // The map of the first register but PC that breakpoints watch (nullptr
    // when there is none), for a run that tests it from its own registers;
    // whether any other register has breakpoints too.
    const RegisterMap* FirstRegisterMap() const {
        return m_registerMaps.empty() ? nullptr : &m_registerMaps.front();
    }
    bool HasMoreThanOneRegisterMap() const { return m_registerMaps.size() > 1; }
    static bool Holds(const RegisterMap& map, const uint16_t* registers) {
        return Holds(map.values, registers[map.index]);
    }
    // Whether the register of the map holds breakpoints at value.
    static bool HoldsAt(const RegisterMap& map, uint16_t value) { return Holds(map.values, value); }
    bool AnyRegisterConditionHolds(const uint16_t* registers) const {
        for (const RegisterMap& map : m_registerMaps)
            if (Holds(map, registers))
                return true;
        return false;
    }
    bool HasGeneric() const { return !m_generic.empty(); }
    // In list order; called with the processor's state up to date.
    bool AnyGenericHolds(CMSP430& processor) const;
    // Whether any breakpoint holds with the processor as it is.
    bool HoldsAfter(CMSP430& processor) const;

private:
    static bool Holds(const ValueMap& map, uint16_t value) {
        return (map[value >> 6] >> (value & 63)) & 1;
    }
    static void Add(ValueMap& map, uint16_t value) {
        map[value >> 6] |= uint64_t{1} << (value & 63);
    }
    // The map of the register's values, made when it has none yet.
    ValueMap& MapOf(uint16_t index);

    // A byte rather than a bit each: the test after every instruction is
    // then one load.
    std::vector<uint8_t> m_pcBreaks = std::vector<uint8_t>(0x10000, 0);
    std::vector<RegisterMap> m_registerMaps;
    std::vector<CBreakpoint*> m_generic;
};
