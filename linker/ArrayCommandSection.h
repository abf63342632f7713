#pragma once
// The SECTIONS entries of a command file and, once the command files are
// read, of the whole link: defaults, validation, assignment of the object
// sections to entries, allocation, relocation, the placement check, the
// program image and the map block. Owns its entries.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "linker/CommandSection.h"
#include "platform/ErrorText.h"
#include "platform/OwningArray.h"

class CArrayObjectFile;
class CArrayObjectSymbol;
class CArrayMemoryRange;
class CHexImageFile;
class COutputFile;

class CArrayCommandSection : public COwningArray<CCommandSection> {
public:
    // Appends all of other's entries in their order and leaves other empty.
    void TakeAll(CArrayCommandSection& other);

    // Replaces the list with .bss into RAM, .text and .data into ROM, source "(default)".
    void AddDefaults();
    // Reports every entry without load= (3005) and every repeated name
    // (3006); stops only when told to.
    Flow Validate();
    // Every kept section of every object goes to the first entry of its
    // name; a section without an entry is reported (3006) and gives false.
    [[nodiscard]] bool AssignSections(const CArrayObjectFile& objects);
    // The entries in list order; the first failure is reported (3007).
    [[nodiscard]] bool Allocate();
    Flow Relocate(const CArrayObjectSymbol& globals);
    // Every entry inside a MEMORY range and no two entries overlapping; the
    // first fault is reported (3008) and gives false.
    [[nodiscard]] bool CheckPlacement(CArrayMemoryRange& ranges);
    [[nodiscard]] bool ExtractImage(CHexImageFile& image);
    // The map's SECTION ALLOCATION MAP block.
    void WriteMap(COutputFile& file) const;

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    // Index of the first entry that shares an address with any other, or
    // the size when none does.
    [[nodiscard]] int FindFirstOverlapping() const;

    platform::ErrorText m_error;
};
