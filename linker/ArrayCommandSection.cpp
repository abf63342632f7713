/*
 * Holds the linker's SECTIONS entries and drives them through the link, entry by entry in list
 * order. AddDefaults replaces the list with .bss in RAM and .text and .data in ROM. Validate
 * reports invalid load ranges and repeated names. AssignSections hands each object section to the
 * first entry of its name. Allocate, CheckPlacement, Relocate, ExtractImage and WriteMap then call
 * each entry in turn. The steps that return bool keep their error text in m_error, while Validate
 * and Relocate return Flow::Stop as soon as ShouldStop says the link must end.
 */
#include "linker/ArrayCommandSection.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "linker/ArrayMemoryRange.h"
#include "linker/ArrayObjectFile.h"
#include "linker/IntervalOverlap.h"
#include "linker/LinkerMessages.h"
#include "linker/OutputFile.h"
#include "linker/TakeAll.h"
#include "platform/Format.h"

namespace {

// Stands where a command-file name would be, as the source of the entries AddDefaults makes, for
// instance in a conflict message.
constexpr const char* kDefaultSource = "(default)";
constexpr const char* kPlacementHint = "avoid fixed section locations";

std::unique_ptr<CCommandSection> DefaultEntry(const char* name, const char* range) {
    auto entry = std::make_unique<CCommandSection>(name, kDefaultSource);
    entry->SetLoadRange(range);
    return entry;
}

} // namespace

void CArrayCommandSection::TakeAll(CArrayCommandSection& other) {
    TakeAllElements(*this, other);
}

// DeleteAll runs first, so calling this again still leaves exactly three entries.
void CArrayCommandSection::AddDefaults() {
    DeleteAll();
    Add(DefaultEntry(".bss", "RAM"));
    Add(DefaultEntry(".text", "ROM"));
    Add(DefaultEntry(".data", "ROM"));
}

Flow CArrayCommandSection::Validate() {
    // The entries of each name in list order, so that repeated names are
    // found without comparing every pair.
    std::unordered_map<std::string_view, std::vector<int>> byName;
    // Indexes go in ascending order: names .text, .data, .text give byName[".text"] = {0, 2}.
    for (int i = 0; i < GetSize(); ++i)
        byName[GetAt(i)->GetName()].push_back(i);

    for (int i = 0; i < GetSize(); ++i) {
        CCommandSection& entry = *GetAt(i);
        const ScopedCurrentFile file(entry.GetSource());
        if (!entry.IsLoadValid()) {
            const std::string text =
                platform::Format("SECTIONS directive %s invalid", entry.GetName().c_str());
            // An invalid entry is reported and its name is not checked for conflicts.
            if (ShouldStop(ReportError(LinkerCode::kSections, text, entry.GetError().c_str())))
                return Flow::Stop;
            continue;
        }
        const std::vector<int>& sameName = byName[entry.GetName()];
        // upper_bound skips indexes up to i, so each same-named pair is reported once, by the
        // earlier entry: with {0, 2}, entry 0 reports against 2 and entry 2 reports nothing.
        for (auto later = std::upper_bound(sameName.begin(), sameName.end(), i);
             later != sameName.end(); ++later) {
            const CCommandSection& other = *GetAt(*later);
            const std::string text = platform::Format(
                "SECTIONS directive %s conflicts with %s in %s", entry.GetName().c_str(),
                other.GetName().c_str(), other.GetSource().c_str());
            if (ShouldStop(ReportError(LinkerCode::kMatching, text)))
                return Flow::Stop;
        }
    }
    // Errors reported here stop the link at its output step.
    return Flow::GoOn;
}

bool CArrayCommandSection::AssignSections(const CArrayObjectFile& objects) {
    // The first entry of each name takes the sections of that name.
    std::unordered_map<std::string_view, CCommandSection*> byName;
    byName.reserve(std::size_t(GetSize()));
    // emplace leaves an existing key alone, so a repeated name keeps its first entry.
    for (const auto& entry : *this)
        byName.emplace(entry->GetName(), entry.get());

    for (const auto& object : objects) {
        const CArrayObjectSection* sections = object->GetSections();
        if (sections == nullptr)
            continue;
        // The kept and the empty sections in file order: an empty one takes
        // its place among the others, so its labels get the address where
        // it would have started. An empty one needs no entry.
        const COwningArray<CObjectSection>& empty = sections->GetEmptySections();
        int nextEmpty = 0;
        // Hands out the empty sections numbered below number, advancing nextEmpty so each is given
        // once; this relies on the empty sections being in ascending number order.
        const auto assignEmptyBefore = [&](std::uint32_t number) {
            for (; nextEmpty < empty.GetSize() && empty.GetAt(nextEmpty)->GetNumber() < number;
                 ++nextEmpty) {
                CObjectSection* section = empty.GetAt(nextEmpty);
                const auto found = byName.find(section->GetName());
                // An empty section whose name has no entry is left out without an error.
                if (found != byName.end())
                    found->second->AddEmptyInput(section);
            }
        };
        for (const auto& section : *sections) {
            assignEmptyBefore(section->GetNumber());
            const auto found = byName.find(section->GetName());
            // The first unmatched section ends the whole assignment; sections already added to
            // entries stay there.
            if (found == byName.end()) {
                m_error.Set(
                    platform::Format("No matching SECTIONS directive for section %s in file %s",
                                     section->GetName().c_str(), object->GetFileName().c_str()));
                (void)ReportError(LinkerCode::kMatching, m_error.Get());
                return false;
            }
            found->second->AddInput(section.get());
        }
        // Flushes every remaining empty section numbered below 0x10000, after the last kept
        // section.
        assignEmptyBefore(0x10000);
    }
    return true;
}

bool CArrayCommandSection::Allocate() {
    for (const auto& entry : *this) {
        // Stops at the first entry that fails; entries before it keep their allocation.
        if (!entry->Allocate()) {
            platform::RelayError(m_error, *entry);
            (void)ReportError(LinkerCode::kAllocation, m_error.Get());
            return false;
        }
    }
    return true;
}

Flow CArrayCommandSection::Relocate(const CArrayObjectSymbol& globals) {
    for (const auto& entry : *this) {
        // Entries after one that asks to stop are not relocated.
        if (ShouldStop(entry->Relocate(globals)))
            return Flow::Stop;
    }
    return Flow::GoOn;
}

int CArrayCommandSection::FindFirstOverlapping() const {
    std::vector<AddressInterval> intervals;
    intervals.reserve(std::size_t(GetSize()));
    for (const auto& entry : *this)
        intervals.push_back({entry->GetStart(),
                             std::uint64_t(entry->GetStart()) + entry->GetSize() - 1,
                             entry->GetSize() == 0});
    return int(FirstOverlappingInterval(intervals));
}

bool CArrayCommandSection::CheckPlacement(CArrayMemoryRange& ranges) {
    // No entry before this one shares an address with any other, so only
    // this one's later entries need comparing.
    const int firstOverlapping = FindFirstOverlapping();
    for (int i = 0; i < GetSize(); ++i) {
        const CCommandSection& entry = *GetAt(i);
        // An entry refused for want of a load= was placed nowhere.
        if (!entry.IsLoadGiven())
            continue;
        // Containment is checked first, so an entry outside memory is reported even when it also
        // overlaps another.
        if (!ranges.CheckContains(entry.GetStart(), entry.GetSize())) {
            m_error.Set(platform::Format("Section %s %s", entry.GetName().c_str(),
                                         ranges.GetError().c_str()));
            (void)ReportError(LinkerCode::kPlacement, m_error.Get(), kPlacementHint);
            return false;
        }
        // Only the entry at firstOverlapping is compared pair by pair, so at most one overlap is
        // reported; when no index matches it, no pair is compared.
        if (i != firstOverlapping)
            continue;
        for (int j = i + 1; j < GetSize(); ++j) {
            const CCommandSection& later = *GetAt(j);
            if (entry.IsDisjoint(later))
                continue;
            m_error.Set(platform::Format("Section %s overlaps %s", entry.GetName().c_str(),
                                         later.GetName().c_str()));
            (void)ReportError(LinkerCode::kPlacement, m_error.Get(), kPlacementHint);
            return false;
        }
    }
    return true;
}

bool CArrayCommandSection::ExtractImage(CHexImageFile& image) {
    for (const auto& entry : *this) {
        // The first failing entry's error is relayed and the result of RelayError returned, and
        // later entries are not extracted.
        if (!entry->ExtractImage(image))
            return platform::RelayError(m_error, *entry);
    }
    return true;
}

void CArrayCommandSection::WriteMap(COutputFile& file) const {
    file.WriteLine("SECTION ALLOCATION MAP");
    file.WriteLine("");
    file.WriteLine("                Name  Orig  Size  Source");
    file.WriteLine("    ----------------  ----  ----  --------");
    for (const auto& entry : *this)
        entry->WriteMap(file);
    file.WriteLine("");
}
