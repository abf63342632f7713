/*
 * Reads one source line, splits it into label, mnemonic and operand fields, and recognizes
 * directives through a sorted keyword table. Read takes text from a reader and tells the owner
 * which labels are coming before parsing; SetText parses a given text. Parse runs Split, which
 * fills the fields or reports error 1001, then classifies the mnemonic. List and Assemble hand the
 * line to its owner.
 */
#include "assembler/SourceLine.h"

#include <algorithm>
#include <array>

#include "assembler/AsmSyntax.h"
#include "assembler/AssemblerMain.h"
#include "assembler/SourceReader.h"
#include "platform/Format.h"
#include "platform/PrintableText.h"

namespace Directive {
namespace {

// In index order; index 0 is the unknown word.
constexpr std::array<std::string_view, Count + 1> kKeywords = {
    "",           ".align",  ".asg",    ".break",  ".bss",     ".byte",    ".copy",     ".data",
    ".def",       ".else",   ".elseif", ".emsg",   ".end",     ".endif",   ".endloop",  ".endm",
    ".endstruct", ".equ",    ".eval",   ".even",   ".exitm",   ".fclist",  ".fcnolist", ".field",
    ".global",    ".if",     ".ifdef",  ".ifndef", ".include", ".label",   ".length",   ".list",
    ".loop",      ".macro",  ".mlib",   ".mlist",  ".mmsg",    ".mnolist", ".newblock", ".nolist",
    ".option",    ".page",   ".ref",    ".sect",   ".set",     ".space",   ".sslist",   ".ssnolist",
    ".string",    ".struct", ".tag",    ".text",   ".title",   ".usect",   ".var",      ".width",
    ".wmsg",      ".word",
};

// Checked at compile time: the binary search in FindKeyword needs entries 1 to Count in strictly
// ascending order, so a keyword added out of place or twice stops the build.
constexpr bool KeywordsSorted() {
    for (std::size_t i = 2; i < kKeywords.size(); ++i)
        if (!(kKeywords[i - 1] < kKeywords[i]))
            return false;
    return true;
}
static_assert(KeywordsSorted(), "keyword indexes follow alphabetical order, found by bisection");
static_assert(Word == 57 && Text == 51 && Bss == 4 && Newblock == 38 && Usect == 53);

} // namespace

std::string_view Keyword(int index) {
    // Index 0 and anything past Count give an empty view instead of reading outside the table.
    return index >= 1 && index <= Count ? kKeywords[std::size_t(index)] : std::string_view();
}

int FindKeyword(std::string_view word) {
    // The search starts at entry 1, so the unknown word's slot never matches; a prefix such as
    // ".el" lands on ".else", fails the equality test and gives Unknown.
    auto first = kKeywords.begin() + 1;
    auto it = std::lower_bound(first, kKeywords.end(), word);
    return it != kKeywords.end() && *it == word ? int(it - kKeywords.begin()) : Unknown;
}

} // namespace Directive

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

CSourceLine::CSourceLine(CSourceLineOwner* owner, std::string fileName)
    : m_fileName(std::move(fileName)), m_owner(owner) {}

Flow CSourceLine::Read(CSourceReader& file, int lineNumber, bool& endOfFile) {
    endOfFile = false;
    m_lineNumber = lineNumber;
    bool cut = false;
    // False means there is no line: either the reader failed, which is answered with stop, or the
    // file ended, which clears the fields and sets endOfFile.
    if (!file.ReadLine(m_text, kMaxLineLength, cut)) {
        m_text.clear();
        ClearFields();
        m_directive = Directive::None;
        if (file.Failed()) {
            m_error.Set(file.Error());
            return Flow::Stop;
        }
        endOfFile = true;
        return Flow::GoOn;
    }
    // The owner hears of coming labels before the line is parsed, even when the line is then
    // refused as too long.
    if (m_owner) {
        if (const std::size_t labels = file.TakeLabelLineCount())
            m_owner->AnticipateLabels(labels);
        m_owner->AnticipateLabel(file.PeekLeadingName());
    }
    if (cut) {
        m_text.clear();
        ClearFields();
        m_directive = Directive::None;
        return Error(1001, platform::Format("Line longer than %zu characters", kMaxLineLength));
    }
    return Parse();
}

Flow CSourceLine::SetText(std::string_view text) {
    m_text.assign(text);
    return Parse();
}

Flow CSourceLine::Parse() {
    m_directive = Directive::None;
    const Flow goOn = Split();
    // This runs even after Split reported an error; every error path leaves the mnemonic empty, so
    // such a line is classed as no directive.
    ClassifyDirective();
    return goOn;
}

void CSourceLine::ClearFields() {
    m_label.clear();
    m_mnemonic.clear();
    m_operands.clear();
}

Flow CSourceLine::Split() {
    ClearFields();
    if (m_text.empty())
        return Flow::GoOn;
    // Every reader of a field stops at a NUL as the end of a C string would,
    // so such a line would silently lose what follows it.
    if (const std::size_t nul = m_text.find('\0'); nul != std::string::npos)
        return Error(1001, platform::Format("Invalid character %s at column %d",
                                            platform::PrintableText(m_text.substr(nul, 1)).c_str(),
                                            int(nul) + 1));
    std::size_t position = 0;
    // Column one decides the form: a blank means no label, '*' or ';' makes the whole line a
    // comment, and anything else begins a label.
    const char first = m_text[0];
    if (IsSeparator(first)) {
        position = 1;
    } else if (first == '*' || first == ';') {
        return Flow::GoOn;
    } else {
        const Flow goOn = SplitLabel(position);
        // Stops after a label error, and also when the label stays empty, so the rest of such a
        // line is not split.
        if (ShouldStop(goOn) || m_label.empty())
            return goOn;
    }
    SplitMnemonic(position);
    SplitOperands(position);
    // The limits are tested only after both fields are taken, so a long mnemonic is reported
    // before a long operand field, and either one clears every field.
    if (m_mnemonic.size() > kMaxFieldLength)
        return RefuseLongField("Mnemonic");
    if (m_operands.size() > kMaxFieldLength)
        return RefuseLongField("Operand");
    return Flow::GoOn;
}

// A field longer than the line's fields hold is refused as a whole rather
// than cut: a cut operand would assemble into something the source does not
// say.
Flow CSourceLine::RefuseLongField(const char* field) {
    ClearFields();
    return Error(1001, platform::Format("%s field must be no longer than %d characters", field,
                                        int(kMaxFieldLength)));
}

Flow CSourceLine::SplitLabel(std::size_t& position) {
    // Most labels are a name, perhaps with a colon, up to the end of the
    // line or a blank: taken as they are, without a second pass over them.
    const std::size_t size = m_text.size();
    // Example: in "loop: add", if its four letters are name characters, the scan stops at the
    // colon with position 4, end moves to 5 at the blank, and "loop" is kept without its colon.
    while (position < size && CAsmSyntax::IsNameChar(m_text[position]))
        ++position;
    std::size_t end = position;
    if (end < size && m_text[end] == ':')
        ++end;
    // The quick path needs a name of 1 to kMaxLabelLength characters, a valid first character, and
    // a blank or the line's end after the optional colon; otherwise ParseLabel gets the whole
    // first word.
    if (position > 0 && position <= CAsmSyntax::kMaxLabelLength &&
        CAsmSyntax::IsNameStart(m_text[0]) && (end == size || IsSeparator(m_text[end]))) {
        m_label.append(m_text, 0, position); // empty: ClearFields ran
        position = end;
        return Flow::GoOn;
    }
    position = 0;
    while (position < size && !IsSeparator(m_text[position]))
        ++position;
    std::string_view word(m_text.data(), position);
    if (!word.empty() && word.back() == ':')
        word.remove_suffix(1);
    std::string error;
    if (!CAsmSyntax::ParseLabel(word, m_label, error)) {
        position = m_text.size();
        // A directive written in the first column, as other assemblers
        // allow: the rule stays, the message says what it met.
        return Error(1001, error, m_text[0] == '.' ? kFirstColumnHint : nullptr);
    }
    return Flow::GoOn;
}

void CSourceLine::SplitMnemonic(std::size_t& position) {
    while (position < m_text.size() && IsSeparator(m_text[position]))
        ++position;
    // A ';' in place of a mnemonic starts a comment, and the position goes to the end so no
    // operands are looked for.
    if (position >= m_text.size() || m_text[position] == ';') {
        position = m_text.size();
        return;
    }
    const std::size_t start = position;
    while (position < m_text.size() && !IsSeparator(m_text[position]))
        ++position;
    m_mnemonic.assign(m_text, start, position - start);
}

void CSourceLine::SplitOperands(std::size_t& position) {
    while (position < m_text.size() && IsSeparator(m_text[position]))
        ++position;
    if (position >= m_text.size() || m_text[position] == ';')
        return;
    const std::size_t start = position;
    while (position < m_text.size() && m_text[position] != ';')
        ++position;
    std::size_t end = position;
    while (end > start && IsSeparator(m_text[end - 1]))
        --end;
    m_operands.assign(m_text, start, end - start);
}

void CSourceLine::ClassifyDirective() {
    // The lookup needs a dot and at least one more character; a dotted word that is not in the
    // table gets Unknown from FindKeyword rather than None.
    if (m_mnemonic.size() < 2 || m_mnemonic[0] != '.') {
        m_directive = Directive::None;
        return;
    }
    m_directive = Directive::FindKeyword(m_mnemonic);
}

Flow CSourceLine::Error(int number, std::string_view message, const char* hint) {
    // The message is stored in the line's last-error text first, and the report passes that stored
    // copy along with this line's file and number.
    m_error.Set(std::string(message));
    return ReportError(number, m_fileName, m_lineNumber, m_error.Get(), hint);
}

void CSourceLine::Warning(int number, std::string_view message, const char* hint) {
    m_error.Set(std::string(message));
    static_cast<void>(ReportWarning(number, m_fileName, m_lineNumber, m_error.Get(), hint));
}

void CSourceLine::List() {
    if (m_mainFile && m_owner)
        m_owner->ListLine(*this);
}

Flow CSourceLine::Assemble() {
    if (!m_owner)
        return Flow::GoOn;
    return m_owner->AssembleLine(*this);
}

std::unique_ptr<CSourceLine> CSourceLine::Clone() const {
    auto copy = std::make_unique<CSourceLine>(m_owner, m_fileName);
    copy->m_text = m_text;
    copy->m_label = m_label;
    copy->m_mnemonic = m_mnemonic;
    copy->m_operands = m_operands;
    copy->m_lineNumber = m_lineNumber;
    copy->m_mainFile = m_mainFile;
    // The copy carries the fields but not the directive class, which stays None until SetText
    // parses the copy again.
    copy->m_directive = Directive::None;
    return copy;
}

std::unique_ptr<CSourceLine> CSourceLine::CloneOrigin() const {
    auto origin = std::make_unique<CSourceLine>(m_owner, m_fileName);
    origin->m_lineNumber = m_lineNumber;
    // Only the file name and line number are kept, and the origin is marked as outside the main
    // file, so List on it does nothing.
    origin->m_mainFile = false;
    return origin;
}
