#pragma once
// A named, separately relocatable block of the program: ".text", ".data",
// ".bss" and the sections a source names with .sect or .usect. Each keeps its
// own 64 KB address space with its section program counter (SPC), the image
// of what was emitted, the line-number entries of its instructions, the words
// still to be relocated, its block-local labels and the jumps that wait for a
// label, and writes its header, data, relocations and line numbers into the
// object.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "assembler/ArrayAsmSymbol.h"
#include "assembler/ArrayLineNumberEntry.h"
#include "assembler/ArrayRelocationEntry.h"
#include "assembler/MemoryBlock.h"
#include "assembler/ValueFit.h"
#include "platform/ErrorText.h"

namespace platform {
class ByteWriter;
}
class CArrayAsmSection;
class CAsmContext;
class CAsmOperand;
class CAsmSymbol;
class CSymbolCache;

class CAsmSection {
public:
    static constexpr std::size_t kMaxNameLength = 8;
    static constexpr uint32_t kMaximumAddress = 0xFFFF;
    // Width of the code column of a listing line.
    static constexpr int kListingWidth = 18;
    // Error number of the end-of-source fix-ups, reported at the line that made each.
    static constexpr int kFixupError = 1212;
    // Error number of a local block that cannot be closed.
    static constexpr int kLocalBlockError = 1201;
    // The last source line that the object's line-number records can hold.
    static constexpr uint32_t kMaxObjectLineNumber = 0xFFFF;
    static constexpr int kLineBeyondObjectLimitWarning = 2008;

    CAsmSection(CArrayAsmSection* owner, CAsmContext* context, std::string name, bool initialised);
    ~CAsmSection();
    CAsmSection(const CAsmSection&) = delete;
    CAsmSection& operator=(const CAsmSection&) = delete;

    // Releases everything: SPC, base and number 0, a new section symbol, an
    // empty image rooted at 0 and empty lists.
    void Open();

    void SetNumber(uint16_t number);
    uint16_t GetNumber() const { return m_number; }
    uint32_t GetSPC() const { return m_spc; }
    uint32_t GetBase() const { return m_base; }
    // Bytes from the base to the SPC.
    uint32_t GetSize() const { return m_spc - m_base; }
    bool IsInitialised() const { return m_initialised; }
    const std::string& GetName() const { return m_name; }
    CAsmSymbol* GetSectionSymbol() const { return m_sectionSymbol.get(); }
    CMemoryBlock* GetImage() const { return m_image.get(); }
    CArrayRelocationEntry* GetRelocations() const { return m_relocations.get(); }
    CArrayLineNumberEntry* GetLineNumbers() const { return m_lineNumbers.get(); }
    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

    // Only while the SPC is 0: moves SPC and base to base.
    [[nodiscard]] bool SetSectionBase(uint32_t base);
    // A label at the SPC: "$" names are labels of the current local block,
    // every other name goes to the context (typed when typeText is not empty).
    [[nodiscard]] bool DefineLabel(std::string_view name, std::string_view typeText = {},
                                   uint32_t size = 0);
    // .bss, .usect: a typed label at the SPC, then count bytes are skipped.
    [[nodiscard]] bool Reserve(std::string_view name, std::string_view typeText, uint32_t count);
    // .even: an odd SPC moves on by one; no byte is stored.
    void Align();
    // .align accepts every location.
    [[nodiscard]] bool CheckAlignment() const { return true; }

    // .byte and .string.
    void BeginByteList();
    // A constant, or the difference of two labels of one section: when a
    // label is not defined yet, a placeholder 0 that the end of the source
    // patches. The object file has no byte relocation, so a value that
    // depends on where the linker puts a section is refused.
    [[nodiscard]] bool EmitByte(std::string_view expression);
    [[nodiscard]] bool EmitByteValue(uint8_t value);
    void EndByteList() {}
    // .word: a constant, or a placeholder with a relocation entry.
    void BeginWordList();
    [[nodiscard]] bool EmitWord(std::string_view expression);
    [[nodiscard]] bool EmitWordValue(uint16_t value);
    [[nodiscard]] bool EndWordList() { return true; }

    // Instructions: the first word with its line-number entry, an operand's
    // extension word, a jump to a label (pending when not yet defined).
    [[nodiscard]] bool EmitOpcode(uint16_t opcode, uint32_t line);
    [[nodiscard]] bool EmitExtensionWord(const CAsmOperand& operand);
    [[nodiscard]] bool EmitJump(std::string_view target, uint16_t opcode, uint32_t line);

    [[nodiscard]] bool StoreByte(uint8_t value, bool list);
    [[nodiscard]] bool StoreWord(uint16_t value, bool list);

    // The listing text of the current line, left-justified in 18 columns;
    // the section's text is emptied.
    void TakeListingText(std::string& out);
    // The line will not be listed: its text must not land on another line.
    void DiscardListingText() { m_listingText.clear(); }

    // Resolves the pending jumps to "$" labels, then forgets the block's
    // labels whatever the outcome. Each jump whose label is missing is
    // reported at the jump's own line. False only when a report answered
    // stop (the section's text says why).
    [[nodiscard]] bool NewBlock();
    // End of source: pending block jumps, pending jumps, the relocation
    // list, then the bytes to patch; each failure is reported at the line that made the entry.
    // False only when a report answered stop.
    [[nodiscard]] bool ResolveAll();

    // Object file: the 40-byte header, the section symbol, then data,
    // relocations and line numbers. An initialised section's data, its
    // relocations and its line numbers follow each other from dataPosition
    // on, GetObjectDataBytes long, so the header is written complete before
    // them and the object goes to its file in one forward pass; an
    // uninitialised section has none and its pointers stay 0.
    [[nodiscard]] uint64_t GetObjectDataBytes() const;
    [[nodiscard]] bool WriteHeader(platform::ByteWriter& file, uint32_t dataPosition);
    [[nodiscard]] bool WriteSectionSymbol(CSymbolCache& cache);
    [[nodiscard]] bool WriteData(platform::ByteWriter& file);

private:
    bool Fail(std::string message);
    void AddLineNumber(uint32_t line);
    [[nodiscard]] CAsmSymbol* FindBlockLabel(std::string_view name) const;
    void StartListing(int columns);
    void ListByte(uint8_t value);
    void ListWord(uint16_t value);
    [[nodiscard]] CListingFileReference* AddListingReference(int column, bool word);
    CRelocationEntry* AddRelocation(CArrayRelocationEntry& list, std::string_view expression,
                                    int listingColumn, bool word = true);
    // The listing column of the next byte of a byte list, -1 when not shown.
    [[nodiscard]] int NextByteColumn() const;
    [[nodiscard]] static bool ComputeJumpOffset(uint32_t from, uint32_t to, uint16_t& offset);
    [[nodiscard]] bool PatchJump(const CRelocationEntry& jump, const CAsmSymbol& label);
    [[nodiscard]] bool ReportAt(const CRelocationEntry& entry, int number,
                                const std::string& message);
    [[nodiscard]] bool ResolveBlockJumps(int errorNumber);
    [[nodiscard]] bool ResolvePendingJumps();
    // Warning 2007 (when truncated is not empty) at the entry's line.
    static void WarnAt(const CRelocationEntry& entry, const std::string& truncated);
    [[nodiscard]] bool EvaluateEntry(const CRelocationEntry& entry, CAsmSymbol*& symbol,
                                     uint32_t& constant, ValueTrace& trace);
    [[nodiscard]] bool ResolveRelocations();
    [[nodiscard]] bool ResolveRelocation(CRelocationEntry& entry);
    [[nodiscard]] bool ResolveByteFixups();
    [[nodiscard]] bool ResolveByteFixup(const CRelocationEntry& entry);

    platform::ErrorText m_error;
    CArrayAsmSection* m_owner;
    std::string m_name;
    uint32_t m_spc = 0;
    uint32_t m_base = 0;
    bool m_initialised;
    std::unique_ptr<CArrayLineNumberEntry> m_lineNumbers;
    std::unique_ptr<CArrayRelocationEntry> m_relocations;
    std::string m_listingText;
    // Null until the section's first local label.
    std::unique_ptr<CArrayAsmSymbol> m_blockLabels;
    CAsmContext* m_context;
    std::unique_ptr<CMemoryBlock> m_image;
    std::unique_ptr<CArrayRelocationEntry> m_pendingBlockJumps;
    std::unique_ptr<CArrayRelocationEntry> m_pendingJumps;
    // Bytes whose value is known only at the end of the source; never
    // written to the object.
    std::unique_ptr<CArrayRelocationEntry> m_byteFixups;
    int m_listingColumn = 0;
    int m_wordsListed = 0;
    int m_bytesListed = 0;
    uint16_t m_number = 0;
    std::unique_ptr<CAsmSymbol> m_sectionSymbol;
};
