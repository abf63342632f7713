#pragma once
// One line of assembly source on its way through the assembler: its raw text,
// where it came from, the three fields it splits into (label, mnemonic,
// operands) and the directive index of its mnemonic. Numbered messages about
// a line are reported through it so that they carry its file and line number.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/SourceLineOwner.h"
#include "platform/ErrorText.h"

class CSourceReader;

// Directive indexes of the keywords a mnemonic may name. None: the mnemonic
// does not begin with '.'; Unknown: it does, but names no keyword.
namespace Directive {
enum Index : int {
    None = -1,
    Unknown = 0,
    Align = 1,
    Asg,
    Break,
    Bss,
    Byte,
    Copy,
    Data,
    Def,
    Else,
    Elseif,
    Emsg,
    End,
    Endif,
    Endloop,
    Endm,
    Endstruct,
    Equ,
    Eval,
    Even,
    Exitm,
    Fclist,
    Fcnolist,
    Field,
    Global,
    If,
    Ifdef,
    Ifndef,
    Include,
    Label,
    Length,
    List,
    Loop,
    Macro,
    Mlib,
    Mlist,
    Mmsg,
    Mnolist,
    Newblock,
    Nolist,
    Option,
    Page,
    Ref,
    Sect,
    Set,
    Space,
    Sslist,
    Ssnolist,
    String,
    Struct,
    Tag,
    Text,
    Title,
    Usect,
    Var,
    Width,
    Wmsg,
    Word,
    Count = Word // the highest keyword index
};
// The keyword of an index 1 to Count ("" for any other index).
std::string_view Keyword(int index);
// The index of a keyword (exact, case-sensitive), Unknown when it is none.
int FindKeyword(std::string_view word);
} // namespace Directive

// The hint for a word in the first column that was meant as a directive or
// an instruction.
inline constexpr const char* kFirstColumnHint =
    "A word in the first column is a label: indent directives and instructions by a blank or "
    "a tab";

class CSourceLine {
public:
    // The label, mnemonic and operand fields hold at most this many characters.
    static constexpr std::size_t kMaxFieldLength = 1023;
    // Longer lines are refused as they are read, so that one line without
    // an end cannot take all the memory.
    static constexpr std::size_t kMaxLineLength = std::size_t(1) << 20;

    CSourceLine(CSourceLineOwner* owner, std::string fileName);

    // Sets the line number and reads the next line of the file. At the end of
    // the file sets endOfFile and goes on; a read error stops. The answer of
    // a successful read is that of Parse; a line longer than kMaxLineLength
    // is error 1001 and counts as blank.
    Flow Read(CSourceReader& file, int lineNumber, bool& endOfFile);
    // Replaces the text and parses it again (macro expansion).
    Flow SetText(std::string_view text);
    // Splits the text into its fields and classifies the mnemonic. A field
    // that breaks the rules is reported as error 1001 and leaves the line
    // blank; the result is the answer of that report (go on otherwise).
    Flow Parse();

    // Reports through the run's message counters with this line's file and
    // number; Error answers go on or stop, a warning never stops.
    Flow Error(int number, std::string_view message, const char* hint = nullptr);
    void Warning(int number, std::string_view message, const char* hint = nullptr);

    // Hands the line to the owner's listing (main-file lines only) / assembly.
    void List();
    Flow Assemble();

    [[nodiscard]] bool IsBlank() const {
        return m_label.empty() && m_mnemonic.empty() && m_operands.empty();
    }
    // A macro body line: same owner, file, text, fields, number and main-file
    // flag; no directive.
    [[nodiscard]] std::unique_ptr<CSourceLine> Clone() const;
    // The carrier of expanded lines: same owner, file name and line number;
    // no text; not of the main file.
    [[nodiscard]] std::unique_ptr<CSourceLine> CloneOrigin() const;

    int GetDirective() const { return m_directive; }
    bool IsDirective(int index) const { return m_directive == index; }
    bool HasLabel() const { return !m_label.empty(); }
    bool HasMnemonic() const { return !m_mnemonic.empty(); }
    bool HasOperands() const { return !m_operands.empty(); }
    const std::string& GetLabel() const { return m_label; }
    const std::string& GetMnemonic() const { return m_mnemonic; }
    const std::string& GetOperands() const { return m_operands; }
    const std::string& GetText() const { return m_text; }
    int GetLineNumber() const { return m_lineNumber; }
    void SetLineNumber(int lineNumber) { m_lineNumber = lineNumber; }
    bool IsMainFile() const { return m_mainFile; }
    void SetMainFile(bool mainFile) { m_mainFile = mainFile; }
    const std::string& GetFileName() const { return m_fileName; }
    // The message of the last error or warning reported through this line.
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    Flow Split();
    Flow SplitLabel(std::size_t& position);
    void SplitMnemonic(std::size_t& position);
    void SplitOperands(std::size_t& position);
    Flow RefuseLongField(const char* field);
    void ClassifyDirective();
    void ClearFields();

    std::string m_fileName;
    platform::ErrorText m_error;
    bool m_mainFile = false;
    std::string m_label;
    std::string m_mnemonic;
    std::string m_operands;
    CSourceLineOwner* m_owner = nullptr;
    std::string m_text;
    int m_lineNumber = 0;
    int m_directive = Directive::None;
};
