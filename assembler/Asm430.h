#pragma once
// The line assembler of one run: owns the assembly context, the sections, the
// opcode table, the operand list and the listing, and assembles one source
// line at a time (its label, its directive or its instruction). The driver
// opens it, hands it every line that survives the filter chain and the macro
// expansion, and at the end resolves the forward references and writes the
// object file through it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "assembler/OperandList.h"
#include "platform/ErrorText.h"

class CAsmContext;
class CAsmOpcode;
class CAsmOperand;
class CAsmSection;
class CArrayAsmOpcode;
class CArrayAsmSection;
class CListingFile;
class CSourceLine;

class CAsm430 {
public:
    CAsm430();
    ~CAsm430();
    CAsm430(const CAsm430&) = delete;
    CAsm430& operator=(const CAsm430&) = delete;

    // Prepares a new assembly; an empty listing path writes no listing.
    [[nodiscard]] bool Open(const std::string& listingPath);
    // Releases everything and completes the listing. False (with the error
    // text) when the listing could not be written.
    [[nodiscard]] bool Close();

    // Drops the listing's text: Close then writes no listing.
    void DiscardListing();

    // One line.
    Flow AssembleLine(CSourceLine& line);
    // Writes the line to the listing without assembling it.
    void ListLine(CSourceLine& line);
    // A line to come may define a label of this name: its place among the
    // labels is fetched from memory meanwhile.
    void AnticipateLabel(std::string_view name) const;
    // This many labels more may be defined: the label tables make room for
    // them at once.
    void AnticipateLabels(std::size_t count);

    // A -d define: "name" (value 0) or "name=value".
    [[nodiscard]] bool AddCommandLineDefine(std::string_view defineText);
    // Records the full path of an included file for the -e symbols.
    void AddDependency(const std::string& path);
    // Resolves the current section's pending jumps to "$" labels and forgets
    // its local labels.
    [[nodiscard]] bool CloseLocalBlock();
    // End of source: globals never defined become external references, then
    // every section resolves its pending jumps and words.
    [[nodiscard]] bool ResolveReferences();
    [[nodiscard]] bool WriteObjectFile(const std::string& path, uint8_t symbolClass);

    CAsmContext* GetContext() const { return m_context.get(); }
    CArrayAsmSection* GetSections() const { return m_sections.get(); }
    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    class LineScope;

    bool Fail(std::string message);
    [[nodiscard]] bool OpenListing();
    [[nodiscard]] bool CloseListing();
    [[nodiscard]] bool CreateContext();
    [[nodiscard]] bool DefineRegisters();
    [[nodiscard]] bool CreateSections();
    void BuildOpcodeTable();

    void WriteListingLine(CSourceLine& line);
    void DiscardLineListing();
    [[nodiscard]] bool DefineLineLabel(CSourceLine& line);
    void WarnIfMnemonicAsLabel(CSourceLine& line);
    [[nodiscard]] bool AssembleInstruction(CSourceLine& line);
    [[nodiscard]] bool SplitOperands(std::string_view text);
    [[nodiscard]] bool SplitLineOperands(CSourceLine& line);
    [[nodiscard]] bool EncodeInstruction(const CAsmOpcode& opcode);
    void WarnIfOperandTruncated(const CAsmOperand& operand);
    [[nodiscard]] bool EncodeSingleOperand();
    [[nodiscard]] bool EncodeReti();
    [[nodiscard]] bool EncodeDoubleOperand();
    [[nodiscard]] bool EncodeJump();
    [[nodiscard]] bool EmitFailed();

    [[nodiscard]] bool ProcessDirective(CSourceLine& line, bool& isDirective);
    void WarnLabelIgnored(CSourceLine& line);
    void WarnOperandsIgnored(CSourceLine& line);
    void WarnDirectiveIgnored(CSourceLine& line);
    [[nodiscard]] bool CloseLocalBlockOrStop();
    [[nodiscard]] bool DirectiveDeclare(CSourceLine& line);
    [[nodiscard]] bool DirectiveTextOrData(CSourceLine& line, const char* sectionName);
    [[nodiscard]] bool DirectiveSect(CSourceLine& line);
    [[nodiscard]] bool DirectiveBss(CSourceLine& line);
    [[nodiscard]] bool DirectiveUsect(CSourceLine& line);
    void WarnIfMisalignedReservation(const CAsmSection& section, const std::string& name,
                                     const std::string& typeText);
    [[nodiscard]] bool EmitByteList(CSourceLine& line);
    [[nodiscard]] bool EmitByteItem(const std::string& operand, const std::string& keyword);
    [[nodiscard]] bool DirectiveWord(CSourceLine& line);
    [[nodiscard]] bool DefineListLabel(CSourceLine& line);
    [[nodiscard]] bool CheckSymbolName(const std::string& name);
    [[nodiscard]] bool CheckDeclaredName(const std::string& name, const std::string& keyword);

    [[nodiscard]] bool SwitchSection(const std::string& name, const std::string* address);
    [[nodiscard]] bool SelectSection(const std::string& name);
    [[nodiscard]] CAsmSection* FindOrCreateSection(const std::string& name, bool initialised);
    [[nodiscard]] bool ApplyAddress(CAsmSection& section, const std::string& address);
    [[nodiscard]] bool EvaluateAddress(const std::string& text, uint32_t& value);
    [[nodiscard]] bool ParseAllocation(const std::string* argument, std::string& typeText,
                                       uint32_t& size);

    platform::ErrorText m_error;
    int m_directiveError = 0;
    std::unique_ptr<CAsmContext> m_context;
    std::unique_ptr<CArrayAsmSection> m_sections;
    CAsmSection* m_currentSection = nullptr;
    CAsmSection* m_listingSection = nullptr;
    std::unique_ptr<CListingFile> m_listing;
    std::string m_listingPath;
    std::unique_ptr<CArrayAsmOpcode> m_opcodes;
    uint16_t m_instructionWord = 0;
    COperandList m_operands;
    uint32_t m_codeLineNumber = 0;
    bool m_referencesResolved = false;
    bool m_endReached = false;
    // A report made on the way answered stop: the line is not reported again.
    bool m_stopRequested = false;
    std::string m_listingText; // reused for every listed line
};
