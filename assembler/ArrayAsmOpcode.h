#pragma once
// The opcode table: every mnemonic the assembler accepts, kept sorted by
// name; a line's mnemonic is found by one probe of a hash table of the sorted
// rows (by bisection where the table cannot serve).
#include <array>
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
    void RemoveAll();
    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    // A mnemonic of up to eight bytes without a NUL as one number, its
    // bytes from the most significant on and zeros behind them, so that the
    // numbers sort as the mnemonics do and the bisection compares numbers.
    static constexpr std::size_t kKeyLength = 8;
    [[nodiscard]] static bool FitsKey(std::string_view mnemonic);
    [[nodiscard]] static uint64_t KeyOf(std::string_view mnemonic);
    void RebuildKeys();
    // Files the key of a row in the hash table unless a row before it has
    // the same mnemonic (the bisection finds the first of equal rows too).
    void HashKey(uint64_t key, std::size_t row);
    [[nodiscard]] CAsmOpcode* FindByKey(uint64_t key) const;

    [[nodiscard]] bool ParseMnemonic(std::string_view mnemonic);
    CAsmOpcode* Fail(std::string message);

    std::vector<std::unique_ptr<CAsmOpcode>> m_rows;
    // The rows' keys in row order, while every row's mnemonic fits one.
    std::vector<uint64_t> m_keys;
    bool m_keyed = true;
    // The sorted rows by key, one probe for most mnemonics, while the table
    // is at most half full.
    static constexpr std::size_t kHashSlots = 256;
    struct KeySlot {
        uint64_t key = 0;
        uint32_t row = 0; // 1 + the row's index; 0 for an empty slot
    };
    std::array<KeySlot, kHashSlots> m_hashed{};
    std::size_t m_hashedCount = 0;
    bool m_sorted = true;
    platform::ErrorText m_error;
    // The mnemonic of the line, letters folded, without its size suffix.
    std::array<char, kKeyLength> m_parsed{};
    std::size_t m_parsedLength = 0;
    uint64_t m_parsedKey = 0;
    char m_sizeLetter = 0;
};
