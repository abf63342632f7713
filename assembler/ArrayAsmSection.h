#pragma once
// The sections of one source, owned, in number order: ".text" 1, ".data" 2,
// ".bss" 3, then the others in the order the source first named them.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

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
    // A source may name tens of thousands of sections, each looked up on
    // every .sect: found through an index rather than a walk of the list.
    [[nodiscard]] CAsmSection* FindByName(std::string_view name) const;
    [[nodiscard]] CAsmSection* FindByNumber(uint16_t number) const;
    // Every section in number order; false at the first that failed.
    [[nodiscard]] bool ResolveAll();
    void RemoveAll();

    CAsmContext* GetContext() const { return m_context; }

    // True only the first time: a line past the object's line numbers is
    // reported once per source, not once per instruction.
    [[nodiscard]] bool NoteLineBeyondObjectLimit() {
        return !std::exchange(m_lineLimitNoted, true);
    }

    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }
    void ClearError() { m_error.Clear(); }

private:
    // Sections come and go only through AddSection and RemoveAll, which keep
    // the index by name in step with the list.
    using COwningArray::Add;
    using COwningArray::DeleteAll;
    using COwningArray::InsertAt;
    using COwningArray::Remove;
    using COwningArray::RemoveAt;
    using COwningArray::StableSort;

    platform::ErrorText m_error;
    CAsmContext* m_context;
    // Keys view the names the sections own.
    std::unordered_map<std::string_view, CAsmSection*> m_byName;
    bool m_lineLimitNoted = false;
};
