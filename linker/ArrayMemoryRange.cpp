#include "linker/ArrayMemoryRange.h"

#include "linker/LinkerMessages.h"
#include "linker/TakeAll.h"
#include "platform/Format.h"
#include "platform/TextFile.h"

namespace {

constexpr const char* kDefaultSource = "(default)";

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
    DeleteAll();
    Add(DefaultRange("ROM", 0xF000, 0x1000));
    Add(DefaultRange("RAM", 0x0200, 0x0100));
}

bool CArrayMemoryRange::Validate() {
    for (int i = 0; i < GetSize(); ++i) {
        CMemoryRange& range = *GetAt(i);
        if (!range.Validate()) {
            m_error.Set(platform::Format("MEMORY directive %s in %s invalid",
                                         range.GetName().c_str(), range.GetSource().c_str()));
            (void)ReportError(LinkerCode::kMemory, m_error.Get(), range.GetError().c_str());
            return false;
        }
        for (int j = i + 1; j < GetSize(); ++j) {
            const CMemoryRange& other = *GetAt(j);
            const char* relation = nullptr;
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
}

bool CArrayMemoryRange::CheckContains(std::uint32_t address, std::uint32_t size) {
    if (size == 0)
        return true;
    const std::uint64_t first = address;
    const std::uint64_t last = first + size - 1;
    for (const auto& range : *this) {
        if (!range->Intersects(first, last))
            continue;
        if (first < range->GetOrigin()) {
            m_error.Set(platform::Format("overlaps beginning of MEMORY range %s",
                                         range->GetName().c_str()));
            return false;
        }
        if (last > range->GetEnd() - 1) {
            m_error.Set(
                platform::Format("overlaps end of MEMORY range %s", range->GetName().c_str()));
            return false;
        }
        return true;
    }
    m_error.Set("not contained in any defined MEMORY range");
    return false;
}

bool CArrayMemoryRange::WriteMap(platform::TextFileWriter& file) const {
    bool ok = file.WriteLine("MEMORY CONFIGURATION") && file.WriteLine("") &&
              file.WriteLine("                Name  Orig  Size  Attr  Fill") &&
              file.WriteLine("    ----------------  ----  ----  ----  ----");
    for (const auto& range : *this)
        ok = ok && range->WriteMap(file);
    return ok && file.WriteLine("");
}
