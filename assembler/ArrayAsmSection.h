#pragma once
// The sections of one source, owned, in number order: ".text" 1, ".data" 2,
// ".bss" 3, then the others in the order the source first named them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/AsmSection.h"
#include "platform/ErrorText.h"

class CAsmContext;

class CArrayAsmSection {
public:
    explicit CArrayAsmSection(CAsmContext* context) : m_context(context) {}
    CArrayAsmSection(const CArrayAsmSection&) = delete;
    CArrayAsmSection& operator=(const CArrayAsmSection&) = delete;

    bool CreateStandardSections();
    // "Section %s already exists", "Section names must be no larger than
    // eight characters"; else the new, opened section numbered by the count.
    CAsmSection* AddSection(std::string_view name, bool initialised);
    // Case-sensitive.
    CAsmSection* FindByName(std::string_view name) const;
    CAsmSection* FindByNumber(uint16_t number) const;
    // Every section in number order; false at the first that failed.
    bool ResolveAll();
    void RemoveAll() { m_sections.clear(); }

    int GetSize() const { return int(m_sections.size()); }
    CAsmSection* GetAt(int index) const { return m_sections[std::size_t(index)].get(); }
    auto begin() const { return m_sections.begin(); }
    auto end() const { return m_sections.end(); }
    CAsmContext* GetContext() const { return m_context; }

    // Copies the last-error text out and empties it.
    std::string GetError() { return m_lastError.Take(); }
    void GetError(std::string& out) { out = m_lastError.Take(); }

private:
    std::vector<std::unique_ptr<CAsmSection>> m_sections;
    platform::ErrorText m_lastError;
    CAsmContext* m_context;
};
