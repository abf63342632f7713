#pragma once
// One name of a source: a constant, a register or register alias, a label or
// declaration, or the symbol of a section.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "assembler/ValueFit.h"

class CSymbolCache;

class CAsmSymbol {
public:
    // Kinds of symbol.
    static constexpr int kConstant = 1;
    static constexpr int kRegister = 2;
    static constexpr int kRegisterAlias = 3;
    static constexpr int kExportedLabel = 4;
    static constexpr int kInternalDeclaration = 5; // .def, not yet defined
    static constexpr int kExternalReference = 6;
    static constexpr int kLabel = 7;
    static constexpr int kGlobalDeclaration = 8; // .global, not yet defined
    static constexpr int kSection = 9;

    // Value 0, index -1, no type. The name is not copied: its text must
    // outlive the symbol (a symbol list keeps its symbols' names in its own
    // text area, a section symbol views the section's name).
    CAsmSymbol(std::string_view name, int kind, uint16_t section);

    std::string_view GetName() const { return {m_nameText, m_nameLength}; }
    // Views text that holds the same name (the text area that takes the
    // symbol in).
    void MoveNameTo(std::string_view name) { m_nameText = name.data(); }
    uint32_t GetValue() const { return m_value; }
    int GetKind() const { return m_kind; }
    uint16_t GetSection() const { return m_section; }
    int GetIndex() const { return m_index; }
    // Empty for every symbol but a typed label.
    const std::string& GetTypeText() const;
    uint32_t GetSize() const { return m_type ? m_type->size : 0; }

    void SetValue(uint32_t value) { m_value = value; }
    // A constant defined by a negative value: in the wider arithmetic that
    // follows expressions its 32 bits stand for that negative number.
    void SetNegative(bool negative) { m_negative = negative; }
    ExactValue GetExactValue() const {
        return {m_negative ? int64_t(int32_t(m_value)) : int64_t(m_value), true};
    }
    void SetKind(int kind) { m_kind = uint8_t(kind); }
    void SetSection(uint16_t section) { m_section = section; }
    void SetIndex(int index) { m_index = index; }
    void SetType(std::string_view typeText, uint32_t size);

    // A label defined in this source (exported or not).
    bool IsDefinedLabel() const { return m_kind == kExportedLabel || m_kind == kLabel; }
    // The object storage class of this kind; 0 for kinds that are not written
    // by the context.
    uint8_t GetStorageClass() const;

    // Kinds 3, 4, 6 and 7 become symbol-table entries (classes 4, 2, 5, 6);
    // the index becomes the cache's count. Other kinds write nothing.
    [[nodiscard]] bool Write(CSymbolCache& cache);

private:
    // Held apart: only typed labels have one.
    struct Type {
        std::string text;
        uint32_t size;
    };

    // Packed into 32 bytes: a source may have hundreds of thousands of
    // symbols.
    const char* m_nameText;
    std::unique_ptr<Type> m_type;
    uint32_t m_nameLength;
    uint32_t m_value = 0;
    int m_index = -1;
    uint16_t m_section;
    uint8_t m_kind;
    bool m_negative = false;
};
