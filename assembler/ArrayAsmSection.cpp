/*
 * Keeps the section list and a name index in step. AddSection rejects duplicates and names over
 * eight characters, appends the section, numbers it by the new count (index plus one) and files
 * its name.
 */
#include "assembler/ArrayAsmSection.h"

#include "platform/Format.h"

bool CArrayAsmSection::CreateStandardSections() {
    // These get numbers 1 to 3 only on an empty list; && stops at the first failure.
    return AddSection(".text", true) && AddSection(".data", true) && AddSection(".bss", false);
}

CAsmSection* CArrayAsmSection::AddSection(std::string_view name, bool initialised) {
    if (FindByName(name)) {
        m_error.Set(platform::Format("Section %.*s already exists", int(name.size()), name.data()));
        return nullptr;
    }
    if (name.size() > CAsmSection::kMaxNameLength) {
        m_error.Set("Section names must be no larger than eight characters");
        return nullptr;
    }
    CAsmSection* section =
        GetAt(Add(std::make_unique<CAsmSection>(this, m_context, std::string(name), initialised)));
    // Numbers start at 1, leaving 0 for FindByNumber to answer null.
    section->SetNumber(uint16_t(GetSize()));
    m_byName.emplace(section->GetName(), section);
    return section;
}

CAsmSection* CArrayAsmSection::FindByName(std::string_view name) const {
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}

void CArrayAsmSection::RemoveAll() {
    // The index's keys view the sections' names, so it is emptied before the sections are deleted.
    m_byName.clear();
    DeleteAll();
}

CAsmSection* CArrayAsmSection::FindByNumber(uint16_t number) const {
    return number == 0 ? nullptr : GetAt(number - 1);
}

bool CArrayAsmSection::ResolveAll() {
    for (const auto& section : *this) {
        if (!section->ResolveAll())
            return platform::RelayError(m_error, *section);
    }
    return true;
}
