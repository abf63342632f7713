/*
 * Patches the relocated 16-bit words of one section through its public accessors. For each entry,
 * RelocateSection checks that the word lies in the loaded data, asks FindAddend for the value to
 * add, and stores the sum in place. Failures are reported with the section's object as current
 * file. A failing entry is skipped, and the pass ends early only when ReportError returns false.
 */
#include "linker/Relocation.h"

#include <cstdint>
#include <string>

#include "linker/ArrayObjectSymbol.h"
#include "linker/LinkerMessages.h"
#include "linker/ObjectFile.h"
#include "linker/ObjectSection.h"
#include "platform/BinaryIO.h"
#include "platform/Format.h"

namespace {

// The symbol index that stands for the section's own displacement.
constexpr std::uint16_t kSectionItself = 0xFFFF;
// The storage class this code treats as a section symbol.
constexpr std::uint8_t kSectionSymbolClass = 3;

bool ReportRelocationError(const CObjectSection& section, const std::string& text)
{
    // The current-file name is set only while the message is reported.
    const ScopedCurrentFile file(section.GetFileName());
    return ReportError(LinkerCode::kPlacement, text);
}

// What the word refers to, as the amount to add; false with the message.
bool FindAddend(const CObjectSection& section, std::uint16_t symbolIndex,
                const CArrayObjectSymbol& globals, std::uint32_t* addend, std::string& error)
{
    if (symbolIndex == kSectionItself) {
        *addend = std::uint32_t(section.GetDisplacement());
        return true;
    }
    const CObjectFile* object = section.GetOwner();
    // Without an owning object, no symbol index can be resolved.
    const CObjectSymbol* symbol = object != nullptr ? object->FindSymbolByIndex(symbolIndex) : nullptr;
    if (symbol == nullptr) {
        error = platform::Format("Unable to find symbol index %d", int(symbolIndex));
        return false;
    }
    if (symbol->GetStorageClass() == kSectionSymbolClass) {
        // A section symbol moves with its own section, whatever globals
        // of the same name other objects define.
        const CObjectSection* target = object->GetSections() != nullptr
                                           ? object->GetSections()->FindByNumber(symbol->GetSection())
                                           : nullptr;
        // A missing section list or section number gives the not-found message.
        if (target == nullptr) {
            error = platform::Format("Unable to find symbol %s", symbol->GetName().c_str());
            return false;
        }
        *addend = std::uint32_t(target->GetDisplacement());
        return true;
    }
    // A global wins over a same-named section of this object.
    if (const CObjectSymbol* global = globals.FindByName(symbol->GetName())) {
        *addend = global->GetAddress();
        return true;
    }
    if (const CObjectSection* target = object->FindSectionByName(symbol->GetName())) {
        *addend = std::uint32_t(target->GetDisplacement());
        return true;
    }
    error = platform::Format("Unable to find symbol %s", symbol->GetName().c_str());
    return false;
}

} // namespace

bool RelocateSection(CObjectSection& section, const CArrayObjectSymbol& globals)
{
    const CArrayRelocationEntry* relocations = section.GetRelocations();
    if (relocations == nullptr)
        return true;
    // Null when the section loaded no data, in which case every entry fails the check below.
    std::uint8_t* data = section.GetData();
    const std::uint32_t size = section.GetSize();
    std::string error;
    for (std::size_t i = 0; i < relocations->GetSize(); ++i) {
        const CRelocationEntry& entry = *relocations->GetAt(i);
        // An address below the physical address wraps to a huge offset and fails. offset >= size
        // is tested first so size - offset cannot wrap: with size 10, offset 9 fails and offset 8
        // passes.
        const std::uint32_t offset = entry.GetAddress() - section.GetPhysicalAddress();
        // The whole word must lie in the data; a section without data has
        // nothing that could be patched.
        if (data == nullptr || offset >= size || size - offset < 2) {
            const std::string text =
                platform::Format("Corrupted address for symbol index %d", int(entry.GetSymbolIndex()));
            // A false result ends the pass, and the words patched so far stay patched.
            if (!ReportRelocationError(section, text))
                return false;
            continue;
        }
        std::uint32_t addend = 0;
        // error is reused across entries; it is set and read only when a lookup fails.
        if (!FindAddend(section, entry.GetSymbolIndex(), globals, &addend, error)) {
            if (!ReportRelocationError(section, error))
                return false;
            continue;
        }
        // The sum wraps to 16 bits; for example, 0x1234 plus addend 0x10000 stores 0x1234
        // unchanged.
        const std::uint16_t word = platform::LoadLE16(data + offset);
        platform::StoreLE16(data + offset, std::uint16_t(word + addend));
    }
    return true;
}
