#include "linker/ArrayCommandSection.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "linker/ArrayMemoryRange.h"
#include "linker/ArrayObjectFile.h"
#include "linker/LinkerMessages.h"
#include "platform/Format.h"
#include "platform/TextFile.h"

namespace {

constexpr const char* kDefaultSource = "(default)";
constexpr const char* kPlacementHint = "avoid fixed section locations";

std::unique_ptr<CCommandSection> DefaultEntry(const char* name, const char* range) {
    auto entry = std::make_unique<CCommandSection>(name, kDefaultSource);
    entry->SetLoadRange(range);
    return entry;
}

} // namespace

bool CArrayCommandSection::TakeAll(CArrayCommandSection& other) {
    for (auto& entry : other.m_entries)
        m_entries.push_back(std::move(entry));
    other.m_entries.clear();
    return true;
}

void CArrayCommandSection::AddDefaults() {
    m_entries.clear();
    Add(DefaultEntry(".bss", "RAM"));
    Add(DefaultEntry(".text", "ROM"));
    Add(DefaultEntry(".data", "ROM"));
}

bool CArrayCommandSection::Validate() {
    // The entries of each name in list order, so that repeated names are
    // found without comparing every pair.
    std::unordered_map<std::string_view, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        byName[m_entries[i]->GetName()].push_back(i);

    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        CCommandSection& entry = *m_entries[i];
        const ScopedCurrentFile file(entry.GetSource());
        if (!entry.IsLoadDefined()) {
            const std::string text =
                platform::Format("SECTIONS directive %s invalid", entry.GetName().c_str());
            if (!ReportError(LinkerCode::kSections, text, entry.GetError().c_str()))
                return false;
            continue;
        }
        const std::vector<std::size_t>& sameName = byName[entry.GetName()];
        for (auto later = std::upper_bound(sameName.begin(), sameName.end(), i);
             later != sameName.end(); ++later) {
            const CCommandSection& other = *m_entries[*later];
            const std::string text = platform::Format(
                "SECTIONS directive %s conflicts with %s in %s", entry.GetName().c_str(),
                other.GetName().c_str(), other.GetSource().c_str());
            if (!ReportError(LinkerCode::kMatching, text))
                return false;
        }
    }
    // Errors reported here stop the link at its output step.
    return true;
}

bool CArrayCommandSection::AssignSections(const CArrayObjectFile& objects) {
    // The first entry of each name takes the sections of that name.
    std::unordered_map<std::string_view, CCommandSection*> byName;
    byName.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        byName.emplace(entry->GetName(), entry.get());

    for (std::size_t f = 0; f < objects.GetSize(); ++f) {
        const CObjectFile& object = *objects.GetAt(f);
        const CArrayObjectSection* sections = object.GetSections();
        if (sections == nullptr)
            continue;
        for (std::size_t s = 0; s < sections->GetSize(); ++s) {
            CObjectSection* section = sections->GetAt(s);
            const auto found = byName.find(section->GetName());
            if (found == byName.end()) {
                m_error.Set(
                    platform::Format("No matching SECTIONS directive for section %s in file %s",
                                     section->GetName().c_str(), object.GetFileName().c_str()));
                ReportError(LinkerCode::kMatching, m_error.Get());
                return false;
            }
            found->second->AddInput(section);
        }
    }
    return true;
}

bool CArrayCommandSection::Allocate() {
    for (const auto& entry : m_entries) {
        if (!entry->Allocate()) {
            m_error.Set(entry->GetError());
            ReportError(LinkerCode::kAllocation, m_error.Get());
            return false;
        }
    }
    return true;
}

bool CArrayCommandSection::Relocate(const CArrayObjectSymbol& globals) {
    for (const auto& entry : m_entries) {
        if (!entry->Relocate(globals))
            return false;
    }
    return true;
}

std::size_t CArrayCommandSection::FindFirstOverlapping() const {
    // Sorted by start, an entry shares an address with an earlier one when it
    // starts before the furthest end so far, and with a later one when the
    // next one starts before its own end.
    std::vector<const CCommandSection*> byStart;
    byStart.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        if (entry->GetSize() != 0)
            byStart.push_back(entry.get());
    std::stable_sort(byStart.begin(), byStart.end(),
                     [](const CCommandSection* a, const CCommandSection* b) {
                         return a->GetStart() < b->GetStart();
                     });
    std::unordered_set<const CCommandSection*> overlapping;
    std::uint64_t furthestLast = 0;
    for (std::size_t p = 0; p < byStart.size(); ++p) {
        const CCommandSection& entry = *byStart[p];
        const std::uint64_t last = std::uint64_t(entry.GetStart()) + entry.GetSize() - 1;
        if ((p > 0 && entry.GetStart() <= furthestLast) ||
            (p + 1 < byStart.size() && byStart[p + 1]->GetStart() <= last))
            overlapping.insert(&entry);
        furthestLast = std::max(furthestLast, last);
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (overlapping.count(m_entries[i].get()) != 0)
            return i;
    return m_entries.size();
}

bool CArrayCommandSection::CheckPlacement(CArrayMemoryRange& ranges) {
    // No entry before this one shares an address with any other, so only
    // this one's later entries need comparing.
    const std::size_t firstOverlapping = FindFirstOverlapping();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const CCommandSection& entry = *m_entries[i];
        if (!ranges.CheckContains(entry.GetStart(), entry.GetSize())) {
            m_error.Set(platform::Format("Section %s %s", entry.GetName().c_str(),
                                         ranges.GetError().c_str()));
            ReportError(LinkerCode::kPlacement, m_error.Get(), kPlacementHint);
            return false;
        }
        if (i != firstOverlapping)
            continue;
        for (std::size_t j = i + 1; j < m_entries.size(); ++j) {
            const CCommandSection& later = *m_entries[j];
            if (entry.IsDisjoint(later))
                continue;
            m_error.Set(platform::Format("Section %s overlaps %s", entry.GetName().c_str(),
                                         later.GetName().c_str()));
            ReportError(LinkerCode::kPlacement, m_error.Get(), kPlacementHint);
            return false;
        }
    }
    return true;
}

bool CArrayCommandSection::ExtractImage(CHexImageFile& image) {
    for (const auto& entry : m_entries) {
        if (!entry->ExtractImage(image)) {
            m_error.Set(entry->GetError());
            return false;
        }
    }
    return true;
}

bool CArrayCommandSection::WriteMap(platform::TextFileWriter& file) const {
    bool ok = file.WriteLine("SECTION ALLOCATION MAP");
    ok = file.WriteLine("") && ok;
    ok = file.WriteLine("                Name  Orig  Size  Source") && ok;
    ok = file.WriteLine("    ----------------  ----  ----  --------") && ok;
    for (const auto& entry : m_entries)
        ok = entry->WriteMap(file) && ok;
    return file.WriteLine("") && ok;
}

CCommandSection* CArrayCommandSection::FindByName(std::string_view name) const {
    for (const auto& entry : m_entries) {
        if (entry->GetName() == name)
            return entry.get();
    }
    return nullptr;
}
