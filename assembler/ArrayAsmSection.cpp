#include "assembler/ArrayAsmSection.h"

#include "platform/Format.h"

bool CArrayAsmSection::CreateStandardSections() {
    return AddSection(".text", true) && AddSection(".data", true) && AddSection(".bss", false);
}

CAsmSection* CArrayAsmSection::AddSection(std::string_view name, bool initialised) {
    if (FindByName(name)) {
        m_lastError.Set(
            platform::Format("Section %.*s already exists", int(name.size()), name.data()));
        return nullptr;
    }
    if (name.size() > CAsmSection::kMaxNameLength) {
        m_lastError.Set("Section names must be no larger than eight characters");
        return nullptr;
    }
    m_sections.push_back(
        std::make_unique<CAsmSection>(this, m_context, std::string(name), initialised));
    CAsmSection* section = m_sections.back().get();
    section->SetNumber(uint16_t(m_sections.size()));
    return section;
}

CAsmSection* CArrayAsmSection::FindByName(std::string_view name) const {
    for (const auto& section : m_sections)
        if (section->GetName() == name)
            return section.get();
    return nullptr;
}

CAsmSection* CArrayAsmSection::FindByNumber(uint16_t number) const {
    if (number == 0 || number > m_sections.size())
        return nullptr;
    return m_sections[number - 1u].get();
}

bool CArrayAsmSection::ResolveAll() {
    for (const auto& section : m_sections) {
        if (!section->ResolveAll()) {
            m_lastError.Set(section->GetError());
            return false;
        }
    }
    return true;
}
