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

class CArrayObjectFile;
class CArrayObjectSymbol;
class CArrayMemoryRange;
class CHexImageFile;
namespace platform {
class TextFileWriter;
}

class CArrayCommandSection {
public:
    void Add(std::unique_ptr<CCommandSection> entry) { m_entries.push_back(std::move(entry)); }
    std::size_t GetSize() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    CCommandSection* GetAt(std::size_t index) const { return m_entries[index].get(); }
    // Appends all of other's entries in their order and leaves other empty.
    bool TakeAll(CArrayCommandSection& other);

    // Replaces the list with .bss into RAM, .text and .data into ROM, source "(default)".
    void AddDefaults();
    // Reports every entry without load= (3005) and every repeated name
    // (3006); true unless told to stop.
    bool Validate();
    // Every kept section of every object goes to the first entry of its
    // name; a section without an entry is reported (3006) and gives false.
    bool AssignSections(const CArrayObjectFile& objects);
    // The entries in list order; the first failure is reported (3007).
    bool Allocate();
    bool Relocate(const CArrayObjectSymbol& globals);
    // Every entry inside a MEMORY range and no two entries overlapping; the
    // first fault is reported (3008) and gives false.
    bool CheckPlacement(CArrayMemoryRange& ranges);
    bool ExtractImage(CHexImageFile& image);
    // The map's SECTION ALLOCATION MAP block.
    bool WriteMap(platform::TextFileWriter& file) const;

    // The first entry of exactly that name, or null.
    CCommandSection* FindByName(std::string_view name) const;
    void DeleteAll() { m_entries.clear(); }
    void GetError(std::string& out) const { out = m_error.Get(); }
    const std::string& GetError() const { return m_error.Get(); }

private:
    // Index of the first entry that shares an address with any other, or
    // the size when none does.
    std::size_t FindFirstOverlapping() const;

    std::vector<std::unique_ptr<CCommandSection>> m_entries;
    platform::ErrorText m_error;
};
