/*
 * Keeps the link's MEMORY ranges: defaults, a validation that reports the first fault in list
 * order, the merging of command-file lists, and the containment check for placed sections. The
 * containment check works from an index of the ranges that have bytes, sorted by origin. The index
 * is built on first use and rebuilt once Add, DeleteAll or TakeAll mark it stale or the count has
 * changed. When any two ranges overlap, the check falls back to a scan in list order. Failure
 * reasons go to m_error, and only Validate also reports them.
 */
#include "linker/ArrayMemoryRange.h"

#include <algorithm>
#include <unordered_map>

#include "linker/IntervalOverlap.h"

#include "linker/LinkerMessages.h"
#include "linker/OutputFile.h"
#include "linker/TakeAll.h"
#include "platform/Format.h"

namespace {

constexpr const char* kDefaultSource = "(default)";

// Every default range gets all flags and the source "(default)", which Validate's messages print
// where a command-file name would stand.
std::unique_ptr<CMemoryRange> DefaultRange(const char* name, std::uint32_t origin,
                                           std::uint32_t length) {
    auto range = std::make_unique<CMemoryRange>(name, kDefaultSource);
    range->SetFlags(CMemoryRange::kAllFlags);
    range->SetOrigin(origin);
    range->SetLength(length);
    return range;
}

} // namespace

void CArrayMemoryRange::AddDefaults() {
    // The defaults replace whatever was listed rather than joining it, and DeleteAll also marks
    // the index stale.
    DeleteAll();
    Add(DefaultRange("ROM", 0xF000, 0x1000));
    Add(DefaultRange("RAM", 0x0200, 0x0100));
}

bool CArrayMemoryRange::Validate() {
    // The first fault in list order is reported. Of two ranges that share a
    // name or an address the earlier one is no earlier than the first such
    // range, so only that one is compared with the ranges behind it.
    std::size_t firstConflict = std::size_t(GetSize());
    std::unordered_map<std::string_view, std::size_t> firstOfName;
    std::vector<AddressInterval> intervals;
    intervals.reserve(std::size_t(GetSize()));
    for (int i = 0; i < GetSize(); ++i) {
        const CMemoryRange& range = *GetAt(i);
        // emplace keeps the first index of each name, so a repeat makes that first index a
        // conflict candidate: names A, B, A give 0.
        const auto [earlier, added] = firstOfName.emplace(range.GetName(), std::size_t(i));
        if (!added)
            firstConflict = std::min(firstConflict, earlier->second);
        // Intervals are inclusive, last = end - 1, and the third field flags a range with no bytes
        // for FirstOverlappingInterval.
        intervals.push_back({range.GetOrigin(), range.GetEnd() - 1, range.GetLength() == 0});
    }
    // Whichever conflict comes first in the list wins, the size meaning none.
    firstConflict = std::min(firstConflict, FirstOverlappingInterval(intervals));

    for (int i = 0; i < GetSize(); ++i) {
        CMemoryRange& range = *GetAt(i);
        // Each range's own checks run before any conflict is looked at, so an invalid range ahead
        // of the first conflict is what gets reported.
        if (!range.Validate()) {
            m_error.Set(platform::Format("MEMORY directive %s in %s invalid",
                                         range.GetName().c_str(), range.GetSource().c_str()));
            (void)ReportError(LinkerCode::kMemory, m_error.Get(), range.GetError().c_str());
            return false;
        }
        if (std::size_t(i) != firstConflict)
            continue;
        for (int j = i + 1; j < GetSize(); ++j) {
            const CMemoryRange& other = *GetAt(j);
            const char* relation = nullptr;
            // The name is tested before the overlap, so a pair that shares both is reported as
            // "same name as".
            if (range.GetName() == other.GetName())
                relation = "same name as";
            else if (!range.IsDisjoint(other))
                relation = "overlaps";
            if (relation != nullptr) {
                m_error.Set(platform::Format("MEMORY directive %s in %s %s %s in %s",
                                             range.GetName().c_str(), range.GetSource().c_str(),
                                             relation, other.GetName().c_str(),
                                             other.GetSource().c_str()));
                (void)ReportError(LinkerCode::kMemory, m_error.Get());
                return false;
            }
        }
    }
    return true;
}

void CArrayMemoryRange::TakeAll(CArrayMemoryRange& other) {
    TakeAllElements(*this, other);
    // Both lists changed, so both indexes are stale and the next containment check rebuilds them.
    m_indexed = false;
    other.m_indexed = false;
}

void CArrayMemoryRange::Index() {
    m_byOrigin.clear();
    std::vector<AddressInterval> intervals;
    for (int i = 0; i < GetSize(); ++i) {
        const CMemoryRange* range = GetAt(i);
        intervals.push_back({range->GetOrigin(), range->GetEnd() - 1, range->GetLength() == 0});
        // A range with no bytes can hold no block and stays out of the sorted list, but it still
        // takes part in the disjointness test above.
        if (range->GetLength() != 0)
            m_byOrigin.emplace_back(i, range);
    }
    // The sort is stable, so ranges that share an origin keep their list order.
    std::stable_sort(m_byOrigin.begin(), m_byOrigin.end(), [](const auto& a, const auto& b) {
        return a.second->GetOrigin() < b.second->GetOrigin();
    });
    m_disjoint = FirstOverlappingInterval(intervals) == intervals.size();
    m_indexed = true;
    m_indexedSize = GetSize();
}

const CMemoryRange* CArrayMemoryRange::FindFirstIntersecting(std::uint64_t first,
                                                             std::uint64_t last) {
    // The count is compared as well, so a change of size that bypassed the stale flag still forces
    // a rebuild.
    if (!m_indexed || m_indexedSize != GetSize())
        Index();
    // Overlapping ranges break the ordering the bisection relies on, so the list is scanned
    // instead, and the first match in list order is returned.
    if (!m_disjoint) {
        for (const auto& range : *this)
            if (range->Intersects(first, last))
                return range.get();
        return nullptr;
    }
    // Disjoint ranges by origin end in the same order: those that share an
    // address with the block follow one another from the first that ends in
    // or behind it.
    auto candidate = std::lower_bound(m_byOrigin.begin(), m_byOrigin.end(), first,
                                      [](const auto& entry, std::uint64_t address) {
                                          return entry.second->GetEnd() - 1 < address;
                                      });
    const CMemoryRange* found = nullptr;
    int foundIndex = GetSize();
    // With RAM 0x0200-0x02FF and ROM 0xF000-0xFFFF, a block 0x0280-0x0290 starts at RAM, and the
    // loop stops at ROM because 0xF000 > 0x0290.
    for (; candidate != m_byOrigin.end() && candidate->second->GetOrigin() <= last; ++candidate) {
        // Several ranges can meet the block, and keeping the smallest list index makes the answer
        // match the scan in list order.
        if (candidate->first < foundIndex) {
            foundIndex = candidate->first;
            found = candidate->second;
        }
    }
    return found;
}

bool CArrayMemoryRange::CheckContains(std::uint32_t address, std::uint32_t size) {
    // An empty block needs no room and always passes.
    if (size == 0)
        return true;
    const std::uint64_t first = address;
    // 64-bit arithmetic keeps address 0xFFFFFFFF with size 2 from wrapping to a small last
    // address.
    const std::uint64_t last = first + size - 1;
    const CMemoryRange* range = FindFirstIntersecting(first, last);
    if (range == nullptr) {
        m_error.Set("not contained in any defined MEMORY range");
        return false;
    }
    // Example: a block at 0xEFF0 of 0x20 bytes meets ROM at 0xF000 but starts before it, so it is
    // reported as overlapping the beginning. A block that spans two adjacent ranges fails at the
    // end of the first one.
    if (first < range->GetOrigin()) {
        m_error.Set(
            platform::Format("overlaps beginning of MEMORY range %s", range->GetName().c_str()));
        return false;
    }
    if (last > range->GetEnd() - 1) {
        m_error.Set(platform::Format("overlaps end of MEMORY range %s", range->GetName().c_str()));
        return false;
    }
    return true;
}

void CArrayMemoryRange::WriteMap(COutputFile& file) const {
    file.WriteLine("MEMORY CONFIGURATION");
    file.WriteLine("");
    file.WriteLine("                Name  Orig  Size  Attr  Fill");
    file.WriteLine("    ----------------  ----  ----  ----  ----");
    // The header is fixed, and each range writes its own row under it.
    for (const auto& range : *this)
        range->WriteMap(file);
    file.WriteLine("");
}
