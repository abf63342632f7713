#pragma once
// A 16-bit word whose value cannot be computed when it is emitted: it is
// evaluated again when references are resolved and, when it still depends
// on a symbol, written as a 10-byte relocation record. The sections use the
// same class for jumps that wait for their target; those are resolved in
// place and never written.
#include <cstdint>
#include <string>
#include <string_view>

#include "assembler/AssemblerMain.h"
#include "platform/ErrorText.h"

namespace platform {
class ByteWriter;
}
class CAsmSymbol;
class CListingFileReference;

class CRelocationEntry {
public:
    // The record holds the symbol's index in 16 bits.
    static constexpr int kMaxSymbolIndex = 0xFFFF;

    // Empties the class-wide last-error text.
    CRelocationEntry(uint32_t address, std::string_view expression);

    uint32_t GetAddress() const { return m_address; }
    const std::string& GetExpression() const { return m_expression; }
    CListingFileReference* GetListingReference() const { return m_listingReference; }
    void SetListingReference(CListingFileReference* reference) { m_listingReference = reference; }
    CAsmSymbol* GetSymbol() const { return m_symbol; }
    void SetSymbol(CAsmSymbol* symbol) { m_symbol = symbol; }
    bool IsAbsolute() const { return m_absolute; }
    void SetAbsolute(bool absolute) { m_absolute = absolute; }
    const std::string& GetSourceFile() const { return m_sourceFile; }
    int GetSourceLine() const { return m_sourceLine; }

    // The file name and number of the line being assembled (GetCurrentLine),
    // or "Unknown" and 0 when no line is current, and the place that a
    // message about it takes among the others.
    void SetSourcePosition();
    void SetSourcePosition(std::string_view file, int line);
    MessageOrder GetMessageOrder() const { return m_messageOrder; }

    // One record: address, symbol index, 0, type 0x0010. Fails with
    // "Cannot resolve symbolic reference %s" (no symbol), "Missing symbolic
    // reference %s" (symbol never written) or when the index does not fit
    // the record's 16 bits.
    [[nodiscard]] bool Write(platform::ByteWriter& file);

    // Copies the class-wide text and empties it.
    [[nodiscard]] static std::string GetError();

private:
    static bool Fail(std::string message);

    uint32_t m_address;
    uint16_t m_symbolIndex = 0;
    uint16_t m_reserved = 0;
    std::string m_expression;
    CListingFileReference* m_listingReference = nullptr;
    bool m_absolute = false;
    CAsmSymbol* m_symbol = nullptr;
    std::string m_sourceFile = "Unknown";
    int m_sourceLine = 0;
    MessageOrder m_messageOrder = 0;
};
