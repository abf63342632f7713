#pragma once
// The sections of one source, owned, in number order: ".text" 1, ".data" 2,
// ".bss" 3, then the others in the order the source first named them.
#include <cstdint>
#include <string>
#include <string_view>

#include "assembler/AsmSection.h"
#include "platform/ErrorText.h"
#include "platform/OwningArray.h"

class CAsmContext;

class CArrayAsmSection : public COwningArray<CAsmSection> {
public:
    explicit CArrayAsmSection(CAsmContext* context) : m_context(context) {}

    [[nodiscard]] bool CreateStandardSections();
    // "Section %s already exists", "Section names must be no larger than
    // eight characters"; else the new, opened section numbered by the count.
    [[nodiscard]] CAsmSection* AddSection(std::string_view name, bool initialised);
    [[nodiscard]] CAsmSection* FindByNumber(uint16_t number) const;
    // Every section in number order; false at the first that failed.
    [[nodiscard]] bool ResolveAll();
    void RemoveAll() { DeleteAll(); }

    CAsmContext* GetContext() const { return m_context; }

    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }
    void ClearError() { m_error.Clear(); }

private:
    platform::ErrorText m_error;
    CAsmContext* m_context;
};
