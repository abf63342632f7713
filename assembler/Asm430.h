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
    bool Open(const std::string& listingPath);
    // Releases everything and completes the listing. False (with the error
    // text) when the listing could not be written.
    bool Close();

    // One line; answers go on (1) or stop (0).
    int AssembleLine(CSourceLine& line);
    // Writes the line to the listing without assembling it; answers 1.
    int ListLine(CSourceLine& line);

    // A -d define: "name" (value 0) or "name=value".
    bool AddCommandLineDefine(std::string_view defineText);
    // Records the full path of an included file for the -e symbols.
    void AddDependency(const std::string& path);
    // Resolves the current section's pending jumps to "$" labels and forgets
    // its local labels.
    bool CloseLocalBlock();
    // End of source: globals never defined become external references, then
    // every section resolves its pending jumps and words.
    bool ResolveReferences();
    bool WriteObjectFile(const std::string& path, uint8_t symbolClass);

    CAsmContext* GetContext() const { return m_context.get(); }
    CArrayAsmSection* GetSections() const { return m_sections.get(); }
    CAsmSection* GetCurrentSection() const { return m_currentSection; }
    // Copies the last-error text out and empties it.
    std::string GetError() { return m_lastError.Take(); }
    void GetError(std::string& out) { out = m_lastError.Take(); }

private:
    class LineScope;

    bool Fail(std::string message);
    bool OpenListing();
    bool CloseListing();
    bool CreateContext();
    bool DefineRegisters();
    bool CreateSections();
    void BuildOpcodeTable();

    void WriteListingLine(CSourceLine& line);
    void DiscardLineListing();
    bool DefineLineLabel(CSourceLine& line);
    bool AssembleInstruction(CSourceLine& line);
    bool SplitOperands(std::string_view text);
    bool SplitLineOperands(CSourceLine& line);
    bool EncodeInstruction(const CAsmOpcode& opcode);
    bool EncodeSingleOperand();
    bool EncodeReti();
    bool EncodeDoubleOperand();
    bool EncodeJump();
    bool EmitFailed();

    bool ProcessDirective(CSourceLine& line, bool& isDirective);
    void WarnLabelIgnored(CSourceLine& line);
    void WarnOperandsIgnored(CSourceLine& line);
    void WarnDirectiveIgnored(CSourceLine& line);
    bool CloseLocalBlockOrStop();
    bool DirectiveDeclare(CSourceLine& line);
    bool DirectiveTextOrData(CSourceLine& line, const char* sectionName);
    bool DirectiveSect(CSourceLine& line);
    bool DirectiveBss(CSourceLine& line);
    bool DirectiveUsect(CSourceLine& line);
    bool EmitByteList(CSourceLine& line);
    bool EmitByteItem(const std::string& operand, const std::string& keyword);
    bool DirectiveWord(CSourceLine& line);
    bool DefineListLabel(CSourceLine& line);
    bool CheckSymbolName(const std::string& name);

    bool SwitchSection(const std::string& name, const std::string* address);
    bool SelectSection(const std::string& name);
    CAsmSection* FindOrCreateSection(const std::string& name, bool initialised);
    bool ApplyAddress(CAsmSection& section, const std::string& address);
    bool EvaluateAddress(const std::string& text, uint32_t& value);
    bool ParseAllocation(const std::string* argument, std::string& typeText, uint32_t& size);

    platform::ErrorText m_lastError;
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
