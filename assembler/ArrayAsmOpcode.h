#pragma once
// The opcode table: every mnemonic the assembler accepts, kept sorted by
// name so that a line's mnemonic is found by bisection.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/AsmOpcode.h"
#include "platform/ErrorText.h"

class CSourceLine;

class CArrayAsmOpcode {
public:
    // Appends a row; returns its index.
    int Add(std::string mnemonic, uint16_t baseOpcode, int kind, bool sizeAllowed,
            std::string operandTemplate = std::string());
    // Stable sort of the rows by mnemonic, ascending byte order.
    void SortByName();
    // The 58 rows of the MSP430 instruction set, sorted.
    void AddStandardRows();

    // Parses the line's mnemonic, finds its row, checks the size suffix and
    // builds the row's operand text; null with the error text on failure.
    [[nodiscard]] CAsmOpcode* Find(const CSourceLine& line);
    [[nodiscard]] CAsmOpcode* Find(std::string_view mnemonic, std::string_view operands);
    // Exact, case-sensitive.
    [[nodiscard]] CAsmOpcode* FindByName(std::string_view mnemonic) const;

    int GetSize() const { return int(m_rows.size()); }
    CAsmOpcode* GetAt(int index) const { return m_rows.at(std::size_t(index)).get(); }
    void RemoveAll() { m_rows.clear(); }
    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    [[nodiscard]] bool ParseMnemonic(std::string_view mnemonic);
    CAsmOpcode* Fail(std::string message);

    std::vector<std::unique_ptr<CAsmOpcode>> m_rows;
    bool m_sorted = true;
    platform::ErrorText m_error;
    std::string m_parsedMnemonic;
    char m_sizeLetter = 0;
};
