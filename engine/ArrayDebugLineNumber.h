#pragma once
// The line table of the debug information, sorted by address once loaded.
#include <cstdint>
#include <memory>

#include "engine/DebugLineNumber.h"
#include "platform/OwningArray.h"

class CArrayDebugLineNumber {
public:
    void Add(std::unique_ptr<CDebugLineNumber> entry);
    // Ascending address; entries at one address keep their order. The mode is not used.
    void Sort(int mode = 0);
    void DeleteAll();

    int GetSize() const { return m_entries.GetSize(); }
    // nullptr outside 0 to size - 1.
    [[nodiscard]] const CDebugLineNumber* GetAt(int index) const { return m_entries.GetAt(index); }

    // The first entry (in sorted order) at exactly this address gives file
    // and line; both are 0 when there is none.
    [[nodiscard]] bool FindAddress(std::uint32_t address, int& file, int& line) const;
    // Among the entries of the file whose line is at least line, the one
    // with the smallest line (the first of them on a tie) gives the address;
    // 0 when there is none.
    [[nodiscard]] bool FindLine(int file, std::uint16_t& address, int line) const;

private:
    COwningArray<CDebugLineNumber> m_entries;
    // Sorted tables are searched by bisection: the processor asks for the
    // line of every address it stops at.
    bool m_sorted = true;
};
