/*
 * Assembles source lines into sections. Each line is either a directive, handled by
 * ProcessDirective, or an optional label with an instruction encoded from its opcode row and
 * operands into the current section. Open must come first: it opens the listing, builds the symbol
 * context with the register names, creates the standard sections with .text current, and loads the
 * opcode table. Close releases them all. After the last line, ResolveReferences must succeed
 * before WriteObjectFile will write. Failures are kept as last-error text and reported against the
 * current line, with the number held in m_directiveError or kInstructionError.
 */
#include "assembler/Asm430.h"

#include <array>
#include <utility>

#include "assembler/ArrayAsmOpcode.h"
#include "assembler/ArrayAsmSection.h"
#include "assembler/AsmContext.h"
#include "assembler/AsmOpcode.h"
#include "assembler/AsmOperand.h"
#include "assembler/AsmSection.h"
#include "assembler/AsmSyntax.h"
#include "assembler/AssemblerMain.h"
#include "assembler/ListingFile.h"
#include "assembler/ObjectFile.h"
#include "assembler/SourceLine.h"
#include "assembler/TypedAllocation.h"
#include "assembler/ValueFit.h"
#include "platform/AsciiCase.h"
#include "platform/Format.h"

namespace {

// Error numbers of the line assembler.
constexpr int kInstructionError = 1200;
constexpr int kLocalBlockError = 1201;
constexpr int kSectionError = 1202;
constexpr int kDeclarationError = 1203;
constexpr int kBssError = 1206;
constexpr int kByteError = 1207;
constexpr int kWordError = 1208;
constexpr int kStringError = 1209;
constexpr int kUsectError = 1210;
// Warning numbers.
constexpr int kIgnoredWarning = 2001;
constexpr int kAddressIgnoredWarning = 2004;
constexpr int kMisalignedWarning = 2005;
constexpr int kMisplacedMnemonicWarning = 2011;

// These opcode ranges pick the format in EncodeInstruction: from kFormatFirst up to
// kSingleOperandLimit a word takes one operand, kReti alone takes none, from kJumpFirst up to
// kDoubleOperandFirst it is a jump, and from kDoubleOperandFirst up it takes two operands.
constexpr uint16_t kSingleOperandLimit = 0x1281;
constexpr uint16_t kReti = 0x1300;
constexpr uint16_t kJumpFirst = 0x2000;
constexpr uint16_t kDoubleOperandFirst = 0x4000;
constexpr uint16_t kFormatFirst = 0x1000;
// ORed into the instruction word for a byte row; WarnIfOperandTruncated reads this bit to treat an
// immediate as a byte.
constexpr uint16_t kByteOperation = 0x0040;

// Four spellings of one register name, with the register number they stand for.
struct RegisterName {
    const char* names[4];
    uint32_t number;
};

// Every spelling of the named registers; other spellings are no registers.
constexpr RegisterName kNamedRegisters[] = {
    {{"pc", "pC", "Pc", "PC"}, 0},     {{"sp", "sP", "Sp", "SP"}, 1},
    {{"sr", "sR", "Sr", "SR"}, 2},     {{"cg1", "cG1", "Cg1", "CG1"}, 2},
    {{"cg2", "cG2", "Cg2", "CG2"}, 3},
};

// The mnemonic as written names the directive in warnings and errors.
std::string Keyword(const CSourceLine& line) {
    return line.GetMnemonic();
}

} // namespace

CAsm430::CAsm430() = default;

CAsm430::~CAsm430() {
    // The driver closes the assembler itself and reports a listing that
    // could not be written; here only what is left is released.
    static_cast<void>(Close());
}

// Stores the message and returns false, so that callers can write return Fail(...).
bool CAsm430::Fail(std::string message) {
    m_error.Set(std::move(message));
    return false;
}

// ---------------------------------------------------------------------------
// Opening and closing.

bool CAsm430::Open(const std::string& listingPath) {
    // Reopening first releases everything from an earlier Open, including closing its listing.
    static_cast<void>(Close());
    m_endReached = false;
    m_stopRequested = false;
    m_listingPath = listingPath;
    if (!OpenListing())
        return false;
    // An assembler that could not be opened assembles nothing: an earlier
    // listing stays as it was.
    if (!CreateContext()) {
        m_context.reset();
        DiscardListing();
        static_cast<void>(CloseListing());
        return false;
    }
    // The same unwinding as above; the sections are released before the context they were built
    // on.
    if (!CreateSections()) {
        m_sections.reset();
        m_context.reset();
        DiscardListing();
        static_cast<void>(CloseListing());
        return false;
    }
    BuildOpcodeTable();
    return true;
}

bool CAsm430::Close() {
    // Pointers into the sections are cleared before the sections are freed. The resolved flag is
    // reset, so a new run must resolve again before it can write.
    m_opcodes.reset();
    m_currentSection = nullptr;
    m_listingSection = nullptr;
    m_sections.reset();
    m_context.reset();
    m_referencesResolved = false;
    return CloseListing();
}

bool CAsm430::OpenListing() {
    // An empty listing path means no listing is wanted, which is not an error.
    if (m_listingPath.empty())
        return true;
    m_listing = std::make_unique<CListingFile>();
    if (!m_listing->Open(m_listingPath)) {
        platform::RelayError(m_error, *m_listing);
        m_listing.reset();
        return false;
    }
    CListingFile::SetCurrent(m_listing.get());
    return true;
}

bool CAsm430::CloseListing() {
    if (!m_listing)
        return true;
    // The process-wide current listing is cleared only when it is this assembler's own listing.
    if (CListingFile::GetCurrent() == m_listing.get())
        CListingFile::SetCurrent(nullptr);
    // Close writes the listing out; if that fails the error is relayed, but the listing object is
    // still released.
    const bool written = m_listing->Close();
    if (!written)
        platform::RelayError(m_error, *m_listing);
    m_listing.reset();
    return written;
}

void CAsm430::DiscardListing() {
    if (m_listing)
        m_listing->Discard();
}

bool CAsm430::CreateContext() {
    m_context = std::make_unique<CAsmContext>();
    m_context->Open();
    return DefineRegisters();
}

bool CAsm430::DefineRegisters() {
    // Defines r0..r15 and R0..R15 as registers 0 to 15, so "r12" and "R12" both name register 12.
    for (uint32_t n = 0; n < 16; ++n) {
        for (const char* format : {"r%u", "R%u"}) {
            if (!m_context->DefineRegister(platform::Format(format, unsigned(n)), n, true))
                return platform::RelayError(m_error, *m_context);
        }
    }
    // The named spellings follow; sr and cg1 both name register 2, and cg2 names register 3.
    for (const RegisterName& named : kNamedRegisters)
        for (const char* name : named.names)
            if (!m_context->DefineRegister(name, named.number, true))
                return platform::RelayError(m_error, *m_context);
    return true;
}

bool CAsm430::CreateSections() {
    m_sections = std::make_unique<CArrayAsmSection>(m_context.get());
    if (!m_sections->CreateStandardSections())
        return platform::RelayError(m_error, *m_sections);
    m_currentSection = m_sections->FindByName(".text");
    // The listing follows the current section until a line moves either one.
    m_listingSection = m_currentSection;
    return true;
}

void CAsm430::BuildOpcodeTable() {
    m_opcodes = std::make_unique<CArrayAsmOpcode>();
    m_opcodes->AddStandardRows();
}

// ---------------------------------------------------------------------------
// One line.

// Whatever a line leaves behind for the listing (code text, references) is
// its own: when it is not listed, it is dropped with the line so that it never
// shows on another line.
class CAsm430::LineScope {
public:
    // Makes the line current, so that warnings raised anywhere in the assembler land on it.
    LineScope(CAsm430& assembler, CSourceLine& line) : m_assembler(assembler) {
        SetCurrentLine(&line);
    }
    // Runs on every return path of AssembleLine, so no listing text left by this line can show on
    // a later line.
    ~LineScope() {
        m_assembler.DiscardLineListing();
        SetCurrentLine(nullptr);
    }
    LineScope(const LineScope&) = delete;
    LineScope& operator=(const LineScope&) = delete;

private:
    CAsm430& m_assembler;
};

// Both sections are cleared, because a .bss or .usect line lists a section other than the current
// one.
void CAsm430::DiscardLineListing() {
    if (m_listingSection)
        m_listingSection->DiscardListingText();
    if (m_currentSection)
        m_currentSection->DiscardListingText();
    if (m_listing)
        m_listing->DiscardPendingReferences();
}

Flow CAsm430::AssembleLine(CSourceLine& line) {
    // Without Open there is no context, section or opcode table, so nothing further could run.
    if (!m_context)
        return line.Error(kInstructionError, "Assembler not open");
    LineScope scope(*this, line);
    // The instruction word and code line number are reset for each line, and the listing starts
    // from the current section; a directive may move it.
    m_instructionWord = 0;
    m_codeLineNumber = uint32_t(line.GetLineNumber());
    m_listingSection = m_currentSection;
    // After .end, each line is only listed and never assembled.
    if (m_endReached) {
        WriteListingLine(line);
        return Flow::GoOn;
    }
    bool isDirective = false;
    if (!ProcessDirective(line, isDirective)) {
        // A directive that asked to stop ends the run without a second error, since the jumps were
        // reported at their own lines; std::exchange also clears the request.
        if (std::exchange(m_stopRequested, false))
            return Flow::Stop;
        // Any other directive failure is reported with the number its case set in
        // ProcessDirective.
        return line.Error(m_directiveError, m_error.Take());
    }
    if (isDirective) {
        WriteListingLine(line);
        return Flow::GoOn;
    }
    // A label that cannot be defined is reported, but the instruction is still assembled unless
    // the report says to stop.
    if (!DefineLineLabel(line) && ShouldStop(line.Error(kInstructionError, m_error.Take())))
        return Flow::Stop;
    // Only a line with a label and no mnemonic can be an instruction name written in the label
    // column.
    if (!line.HasMnemonic() && line.HasLabel())
        WarnIfMnemonicAsLabel(line);
    if (!AssembleInstruction(line))
        return line.Error(kInstructionError, m_error.Take());
    WriteListingLine(line);
    return Flow::GoOn;
}

// Lists a line without assembling it: the code line number is 0, and the line's listing text is
// dropped right afterwards.
void CAsm430::ListLine(CSourceLine& line) {
    m_instructionWord = 0;
    m_codeLineNumber = 0;
    m_listingSection = m_currentSection;
    WriteListingLine(line);
    DiscardLineListing();
}

void CAsm430::AnticipateLabel(std::string_view name) const {
    // Only names that a label could be are prefetched: not empty, not starting with '$', and
    // starting with a name character.
    if (m_context && !name.empty() && name[0] != '$' && CAsmSyntax::IsNameStart(name[0]))
        m_context->PrefetchLabel(name);
}

void CAsm430::AnticipateLabels(std::size_t count) {
    if (m_context)
        m_context->ReserveLabels(count);
}

void CAsm430::WriteListingLine(CSourceLine& line) {
    // Only lines of the main file reach the listing; lines from included files do not.
    if (!m_listing || !m_listing->IsOpen() || !line.IsMainFile())
        return;
    // With no section, the code column is kListingWidth blanks.
    if (m_listingSection)
        m_listingSection->TakeListingText(m_listingText);
    else
        m_listingText.assign(std::size_t(CAsmSection::kListingWidth), ' ');
    m_listing->WriteLine(line, m_listingText);
}

bool CAsm430::DefineLineLabel(CSourceLine& line) {
    if (!line.HasLabel())
        return true;
    if (!m_currentSection->DefineLabel(line.GetLabel()))
        return platform::RelayError(m_error, *m_currentSection);
    return true;
}

// "ret" alone in the first column, as other assemblers take it, is a label
// here that assembles nothing: the rule stays, and the line says so. A label
// written with its colon is taken as meant. (A directive there begins with
// '.' and breaks the label rules, which says as much.)
void CAsm430::WarnIfMnemonicAsLabel(CSourceLine& line) {
    const std::string& label = line.GetLabel();
    const std::string& text = line.GetText();
    std::array<char, 16> folded{};
    // A label longer than the 16-character buffer is skipped, and so is a label followed by ':' in
    // the text.
    if (label.size() > folded.size() || (text.size() > label.size() && text[label.size()] == ':'))
        return;
    // The label is lowered before the lookup, so "RET" is looked up as "ret".
    for (std::size_t i = 0; i < label.size(); ++i)
        folded[i] = platform::AsciiLower(label[i]);
    if (m_opcodes->FindByName(std::string_view(folded.data(), label.size())) == nullptr)
        return;
    line.Warning(kMisplacedMnemonicWarning,
                 platform::Format("Label %s has the name of an instruction and nothing follows it",
                                  label.c_str()),
                 kFirstColumnHint);
}

// Takes NAME or NAME=VALUE from -d; NAME alone defines the constant 0. The text splits at the
// first '=': "X=16" gives "X" and "16", while "=5" and "X=" are refused.
bool CAsm430::AddCommandLineDefine(std::string_view defineText) {
    const std::string whole(defineText);
    std::string_view name = defineText;
    std::string_view valueText;
    uint32_t value = 0;
    ExactValue exact;
    const std::size_t equals = defineText.find('=');
    if (equals != std::string_view::npos) {
        name = defineText.substr(0, equals);
        valueText = defineText.substr(equals + 1);
        if (name.empty())
            return Fail(
                platform::Format("Command line define '%s' missing symbol name", whole.c_str()));
        if (valueText.empty())
            return Fail(
                platform::Format("Command line define '%s' missing symbol value", whole.c_str()));
        CAsmSyntax syntax;
        if (!syntax.ParseNumber(valueText, value, exact))
            return Fail(CAsmSyntax::GetError());
    }
    std::string label;
    std::string error;
    if (!CAsmSyntax::ParseLabel(name, label, error))
        return Fail(error);
    if (!m_context->DefineConstantValue(label, value))
        return platform::RelayError(m_error, *m_context);
    // A number beyond 32 bits is cut here as in the source.
    if (!FitsIn32Bits(exact))
        static_cast<void>(ReportOptionWarning(
            kTruncatedValueWarning, "-d" + whole,
            CutMessage(valueText, ValueCut{0, valueText.size(), exact, value})));
    return true;
}

void CAsm430::AddDependency(const std::string& path) {
    if (m_context)
        m_context->AddDependency(path);
}

bool CAsm430::CloseLocalBlock() {
    // Before Open there is no section, so there is no block to close.
    if (!m_currentSection)
        return true;
    if (!m_currentSection->NewBlock())
        return platform::RelayError(m_error, *m_currentSection);
    return true;
}

bool CAsm430::ResolveReferences() {
    if (!m_context)
        return Fail("Assembler not open");
    // Globals are converted before the sections resolve their references.
    m_context->ConvertGlobals();
    if (!m_sections->ResolveAll())
        return platform::RelayError(m_error, *m_sections);
    m_referencesResolved = true;
    return true;
}

bool CAsm430::WriteObjectFile(const std::string& path, uint8_t symbolClass) {
    // Writing needs a successful ResolveReferences and a run with no errors.
    if (!m_referencesResolved)
        return Fail("Unresolved references");
    if (GetErrorCount() != 0)
        return Fail("Errors prevent writing object file");
    CObjectFile object;
    const bool written =
        object.Open(path) && object.Write(m_context.get(), m_sections.get(), symbolClass);
    if (!written)
        platform::RelayError(m_error, object);
    // The object is closed whether or not the write succeeded.
    object.Close();
    return written;
}

// ---------------------------------------------------------------------------
// Instructions.

bool CAsm430::AssembleInstruction(CSourceLine& line) {
    // A line with only a label emits nothing.
    if (!line.HasMnemonic())
        return true;
    CAsmOpcode* opcode = m_opcodes->Find(line);
    if (!opcode)
        return platform::RelayError(m_error, *m_opcodes);
    if (!SplitOperands(opcode->GetOperandText()))
        return false;
    return EncodeInstruction(*opcode);
}

bool CAsm430::SplitOperands(std::string_view text) {
    if (!m_operands.Split(text))
        return platform::RelayError(m_error, m_operands);
    return true;
}

bool CAsm430::EncodeInstruction(const CAsmOpcode& opcode) {
    m_instructionWord = opcode.GetOpcode();
    // For example, a byte row whose word is in the double-operand range gets 0x0040 ORed in before
    // the range dispatch below.
    if (m_instructionWord >= kFormatFirst && opcode.IsByte())
        m_instructionWord |= kByteOperation;
    if (m_instructionWord < kFormatFirst)
        return Fail("Unrecognized instruction mnemonic");
    if (m_instructionWord < kSingleOperandLimit)
        return EncodeSingleOperand();
    if (m_instructionWord == kReti)
        return EncodeReti();
    if (m_instructionWord < kJumpFirst)
        return Fail("Unrecognized instruction mnemonic");
    if (m_instructionWord >= kDoubleOperandFirst)
        return EncodeDoubleOperand();
    return EncodeJump();
}

bool CAsm430::EmitFailed() {
    return platform::RelayError(m_error, *m_currentSection);
}

// The value of an operand is cut to its field: a word. The immediate of a
// byte instruction is a word as well (an extension word, or the constant
// generator's value), of which the instruction uses the low byte; it may be
// written as a byte or as a word's negative value, as the templates of inv.b
// and not.b are.
void CAsm430::WarnIfOperandTruncated(const CAsmOperand& operand) {
    if (!operand.IsValueKnown() || operand.GetExpression().empty())
        return;
    const uint32_t value = operand.GetFullValue();
    const ValueTrace& trace = operand.GetTrace();
    const bool byteImmediate = operand.IsImmediate() && (m_instructionWord & kByteOperation) != 0;
    if (!byteImmediate) {
        WarnIfTruncated(operand.GetExpression(), value, trace, 16);
        return;
    }
    // A byte immediate is first checked only against 32 bits, because its word may legally hold a
    // negative byte.
    WarnIfTruncated(operand.GetExpression(), value, trace, 32);
    // Byte values from 0 to 0xFF pass, and so do 0xFF80 to 0xFFFF as a negative byte in a word:
    // 0xFFFE passes, but 0x1FF warns.
    if (FitsInBits(value, 8) || (value >= 0xFF80 && value <= 0xFFFF))
        return;
    if (CSourceLine* line = GetCurrentLine())
        line->Warning(kTruncatedValueWarning, ByteImmediateMessage(operand.GetExpression(), value));
}

bool CAsm430::EncodeSingleOperand() {
    if (m_operands.GetCount() != 1)
        return Fail("Invalid number of operands");
    CAsmOperand operand(m_context.get());
    uint16_t bits = 0;
    if (!operand.EncodeSingle(m_operands.GetOperand(0), bits))
        return platform::RelayError(m_error, operand);
    WarnIfOperandTruncated(operand);
    m_instructionWord |= bits;
    // The opcode word is emitted first, then the operand's extension word.
    if (!m_currentSection->EmitOpcode(m_instructionWord, m_codeLineNumber) ||
        !m_currentSection->EmitExtensionWord(operand))
        return EmitFailed();
    return true;
}

bool CAsm430::EncodeReti() {
    if (m_operands.GetCount() != 0)
        return Fail("RETI takes no operands");
    if (!m_currentSection->EmitOpcode(m_instructionWord, m_codeLineNumber))
        return EmitFailed();
    return true;
}

bool CAsm430::EncodeDoubleOperand() {
    if (m_operands.GetCount() != 2)
        return Fail("Invalid number of operands");
    CAsmOperand source(m_context.get());
    CAsmOperand destination(m_context.get());
    uint16_t sourceBits = 0;
    uint16_t destinationBits = 0;
    if (!source.EncodeSource(m_operands.GetOperand(0), sourceBits))
        return platform::RelayError(m_error, source);
    if (!destination.EncodeDestination(m_operands.GetOperand(1), destinationBits))
        return platform::RelayError(m_error, destination);
    WarnIfOperandTruncated(source);
    WarnIfOperandTruncated(destination);
    m_instructionWord |= sourceBits | destinationBits;
    // The source's extension word comes before the destination's, in operand order.
    if (!m_currentSection->EmitOpcode(m_instructionWord, m_codeLineNumber) ||
        !m_currentSection->EmitExtensionWord(source) ||
        !m_currentSection->EmitExtensionWord(destination))
        return EmitFailed();
    return true;
}

bool CAsm430::EncodeJump() {
    if (m_operands.GetCount() != 1)
        return Fail("Invalid number of operands");
    // The target is looked up by name: "start+2" or an address could only
    // ever end as an undefined label.
    const std::string& target = m_operands.GetOperand(0);
    if (!CAsmSyntax::IsName(target))
        return Fail(platform::Format("A jump takes a label name, not '%s'", target.c_str()));
    if (!m_currentSection->EmitJump(target, m_instructionWord, m_codeLineNumber))
        return EmitFailed();
    return true;
}

// ---------------------------------------------------------------------------
// Directives.

void CAsm430::WarnLabelIgnored(CSourceLine& line) {
    if (line.HasLabel())
        line.Warning(kIgnoredWarning,
                     platform::Format("%s directive does not use labels, '%s' ignored",
                                      Keyword(line).c_str(), line.GetLabel().c_str()));
}

void CAsm430::WarnOperandsIgnored(CSourceLine& line) {
    if (line.HasOperands())
        line.Warning(kIgnoredWarning,
                     platform::Format("%s directive does not use operands, '%s' ignored",
                                      Keyword(line).c_str(), line.GetOperands().c_str()));
}

// Accepting such a line silently would lay out code differently from what
// the source says, so the user is told that it had no effect.
void CAsm430::WarnDirectiveIgnored(CSourceLine& line) {
    line.Warning(kIgnoredWarning, platform::Format("Directive %s has no effect, line ignored",
                                                   Keyword(line).c_str()));
}

bool CAsm430::ProcessDirective(CSourceLine& line, bool& isDirective) {
    isDirective = true;
    // isDirective starts true and only the None case clears it; m_directiveError is reset, so a
    // failing case reports the number it set, or 0 if it set none.
    m_directiveError = 0;
    switch (line.GetDirective()) {
    case Directive::None:
        isDirective = false;
        return true;
    case Directive::Align:
        WarnLabelIgnored(line);
        WarnOperandsIgnored(line);
        // Unlike .even, .align does not call Align: it only checks the section.
        return m_currentSection->CheckAlignment();
    case Directive::Even:
        WarnLabelIgnored(line);
        WarnOperandsIgnored(line);
        m_currentSection->Align();
        return true;
    case Directive::Newblock:
        m_directiveError = kLocalBlockError;
        WarnLabelIgnored(line);
        WarnOperandsIgnored(line);
        return CloseLocalBlockOrStop();
    case Directive::End:
        WarnLabelIgnored(line);
        WarnOperandsIgnored(line);
        // From here on, AssembleLine only lists lines.
        m_endReached = true;
        return true;
    case Directive::Def:
    case Directive::Ref:
    case Directive::Global:
        return DirectiveDeclare(line);
    case Directive::Text:
        return DirectiveTextOrData(line, ".text");
    case Directive::Data:
        return DirectiveTextOrData(line, ".data");
    case Directive::Sect:
        return DirectiveSect(line);
    case Directive::Bss:
        return DirectiveBss(line);
    case Directive::Usect:
        return DirectiveUsect(line);
    case Directive::Byte:
        m_directiveError = kByteError;
        return EmitByteList(line);
    case Directive::String:
        m_directiveError = kStringError;
        return EmitByteList(line);
    case Directive::Word:
        return DirectiveWord(line);
    // Any other directive is accepted with a warning and emits nothing.
    default:
        WarnDirectiveIgnored(line);
        return true;
    }
}

bool CAsm430::CloseLocalBlockOrStop() {
    if (CloseLocalBlock())
        return true;
    // Each unresolved jump was reported at its own line; the limit was reached.
    m_stopRequested = true;
    return false;
}

bool CAsm430::SplitLineOperands(CSourceLine& line) {
    return SplitOperands(line.GetOperands());
}

bool CAsm430::DirectiveDeclare(CSourceLine& line) {
    m_directiveError = kDeclarationError;
    WarnLabelIgnored(line);
    if (!SplitLineOperands(line))
        return false;
    // Each operand is one name: "ticks x" or "t+1" declared as it stands
    // would be a symbol no line can name, and the link would miss it.
    for (int i = 0; i < m_operands.GetCount(); ++i)
        if (!CheckDeclaredName(m_operands.GetOperand(i), Keyword(line)))
            return false;
    // Every name is checked before any is declared, so one bad name means none of the list is
    // declared.
    const int directive = line.GetDirective();
    for (int i = 0; i < m_operands.GetCount(); ++i) {
        const std::string& name = m_operands.GetOperand(i);
        const bool declared = directive == Directive::Def   ? m_context->DeclareDef(name)
                              : directive == Directive::Ref ? m_context->DeclareRef(name)
                                                            : m_context->DeclareGlobal(name);
        if (!declared)
            return platform::RelayError(m_error, *m_context);
    }
    return true;
}

bool CAsm430::DirectiveTextOrData(CSourceLine& line, const char* sectionName) {
    m_directiveError = kSectionError;
    WarnLabelIgnored(line);
    if (!SplitLineOperands(line))
        return false;
    // With no operand the section just switches; one operand is an address, unquoted by
    // SplitQuoted, as in .text "100".
    if (m_operands.GetCount() == 0)
        return SwitchSection(sectionName, nullptr);
    if (m_operands.GetCount() > 1)
        return Fail(platform::Format("Directive %s can have at most one parameter", sectionName));
    std::string address;
    bool quoted = false;
    if (!CAsmSyntax::SplitQuoted(address, m_operands.GetOperand(0), quoted))
        return Fail("Invalid quoted identifier");
    return SwitchSection(sectionName, &address);
}

bool CAsm430::DirectiveSect(CSourceLine& line) {
    m_directiveError = kSectionError;
    WarnLabelIgnored(line);
    if (!SplitLineOperands(line))
        return false;
    if (m_operands.GetCount() == 0)
        return Fail(".sect directive requires a section name");
    std::string name;
    bool quoted = false;
    if (!CAsmSyntax::SplitQuoted(name, m_operands.GetOperand(0), quoted))
        return Fail("Invalid quoted identifier");
    // .sect takes a name and an optional address, so three operands or more are refused.
    if (m_operands.GetCount() >= 3)
        return Fail("Directive .sect can have at most two parameters");
    if (m_operands.GetCount() == 2) {
        const std::string address = m_operands.GetOperand(1);
        return SwitchSection(name, &address);
    }
    return SwitchSection(name, nullptr);
}

bool CAsm430::SwitchSection(const std::string& name, const std::string* address) {
    // Leaving a section first closes its local block; a failure there stops the run, with
    // kLocalBlockError as the line's number.
    if (!CloseLocalBlockOrStop()) {
        m_directiveError = kLocalBlockError;
        return false;
    }
    m_directiveError = kSectionError;
    if (!SelectSection(name))
        return false;
    if (address)
        return ApplyAddress(*m_currentSection, *address);
    return true;
}

bool CAsm430::SelectSection(const std::string& name) {
    // Sections reached by .text, .data or .sect are initialised; a .usect section is not, and one
    // name cannot serve both kinds.
    CAsmSection* section = FindOrCreateSection(name, true);
    if (!section)
        return false;
    m_currentSection = section;
    m_listingSection = section;
    return true;
}

CAsmSection* CAsm430::FindOrCreateSection(const std::string& name, bool initialised) {
    CAsmSection* section = name.empty() ? nullptr : m_sections->FindByName(name);
    if (!section) {
        // A section without a name could not be told apart in the object.
        if (name.empty()) {
            Fail("Couldn't find or create section ''");
            return nullptr;
        }
        section = m_sections->AddSection(name, initialised);
        if (!section) {
            // The collection's own error is cleared and replaced by a message that names the
            // section.
            m_sections->ClearError();
            Fail(platform::Format("Couldn't find or create section '%s'", name.c_str()));
        }
        return section;
    }
    if (section->IsInitialised() != initialised) {
        Fail(platform::Format("Section %s initialization mismatch", name.c_str()));
        return nullptr;
    }
    return section;
}

bool CAsm430::ApplyAddress(CAsmSection& section, const std::string& address) {
    // An address applies only to a section that is still empty (SPC 0); otherwise it is ignored
    // with a warning, not an error.
    if (section.GetSPC() != 0) {
        if (CSourceLine* line = GetCurrentLine())
            line->Warning(kAddressIgnoredWarning,
                          platform::Format("%s section already used, address option ignored",
                                           section.GetName().c_str()));
        return true;
    }
    uint32_t base = 0;
    if (!EvaluateAddress(address, base))
        return false;
    if (!section.SetSectionBase(base))
        return platform::RelayError(m_error, section);
    return true;
}

bool CAsm430::EvaluateAddress(const std::string& text, uint32_t& value) {
    ValueTrace trace;
    // Truncation is warned before the result is checked; a failure then relays the context's
    // error.
    const bool evaluated = m_context->EvaluateConstant(text, value, &trace);
    WarnIfTruncated(text, value, trace, 32);
    return evaluated || platform::RelayError(m_error, *m_context);
}

bool CAsm430::ParseAllocation(const std::string* argument, std::string& typeText, uint32_t& size) {
    CTypedAllocation allocation(m_context.get());
    if (!allocation.Parse(argument, typeText, size))
        return platform::RelayError(m_error, allocation);
    return true;
}

bool CAsm430::CheckDeclaredName(const std::string& name, const std::string& keyword) {
    std::string label;
    std::string error;
    if (CAsmSyntax::ParseLabel(name, label, error))
        return true;
    // A name holding a blank or tab suggests missing commas, so ".def a b" gets the hint ";
    // separate the names with commas".
    const bool blank = name.find_first_of(" \t") != std::string::npos;
    return Fail(platform::Format("Name '%s' in directive %s: %s%s", name.c_str(), keyword.c_str(),
                                 error.c_str(),
                                 blank ? "; separate the names with commas" : ""));
}

// The name a .bss line reserves becomes a symbol of the object: it must be
// one that a label could be.
bool CAsm430::CheckSymbolName(const std::string& name) {
    std::string label;
    std::string error;
    if (!CAsmSyntax::ParseLabel(name, label, error))
        return Fail(error);
    return true;
}

bool CAsm430::DirectiveBss(CSourceLine& line) {
    m_directiveError = kBssError;
    WarnLabelIgnored(line);
    if (!SplitLineOperands(line))
        return false;
    const int count = m_operands.GetCount();
    if (count == 0)
        return Fail("Directive .bss must have a symbol name");
    // .bss takes a name, an optional size or type, and an optional address: one to three operands.
    if (count >= 4)
        return Fail("Directive .bss can have at most three parameters");
    CAsmSection* bss = m_sections->FindByName(".bss");
    if (!bss)
        return Fail("Couldn't find or create section .bss");
    const std::string name = m_operands.GetOperand(0);
    if (!CheckSymbolName(name))
        return false;
    std::string typeText;
    uint32_t size = 0;
    // A missing second operand is passed to the allocation parser as null.
    const std::string* argument = count >= 2 ? &m_operands.GetOperand(1) : nullptr;
    if (!ParseAllocation(argument, typeText, size))
        return false;
    // The address is applied before the reservation, so it takes effect only while .bss is still
    // empty.
    if (count == 3 && !ApplyAddress(*bss, m_operands.GetOperand(2)))
        return false;
    WarnIfMisalignedReservation(*bss, name, typeText);
    if (!bss->Reserve(name, typeText, size))
        return platform::RelayError(m_error, *bss);
    // The listing shows the .bss address, not the current section's.
    m_listingSection = bss;
    return true;
}

// Storage that the program reads in words straddles two words at an odd
// address, as a .word there would: it gets the .word's warning.
void CAsm430::WarnIfMisalignedReservation(const CAsmSection& section, const std::string& name,
                                          const std::string& typeText) {
    // At SPC 0x0003 a word-accessed type warns; at 0x0004, or for a byte-accessed type, nothing is
    // said.
    if ((section.GetSPC() & 1) == 0 || !CTypedAllocation::IsWordAccessed(typeText))
        return;
    if (CSourceLine* line = GetCurrentLine())
        line->Warning(kMisalignedWarning,
                      platform::Format("Misaligned WORD storage %s (\"%s\") at SPC=%04X",
                                       name.c_str(), typeText.c_str(), unsigned(section.GetSPC())),
                      "Reserve word-sized storage before byte-sized storage in the section");
}

bool CAsm430::DirectiveUsect(CSourceLine& line) {
    m_directiveError = kUsectError;
    if (!line.HasLabel())
        return Fail(".usect directive requires a label");
    // A .def or .global declaration may precede the label: it turns into an
    // exported label like any other.
    if (const CAsmSymbol* existing = m_context->FindLabel(line.GetLabel());
        existing && existing->GetKind() != CAsmSymbol::kInternalDeclaration &&
        existing->GetKind() != CAsmSymbol::kGlobalDeclaration)
        return Fail(platform::Format(".usect directive label '%s' already defined",
                                     line.GetLabel().c_str()));
    if (!SplitLineOperands(line))
        return false;
    if (m_operands.GetCount() != 2)
        return Fail(".usect directive requires a section name and size in bytes");
    std::string name;
    bool quoted = false;
    if (!CAsmSyntax::ParseQuotedString(name, m_operands.GetOperand(0), quoted))
        return Fail(CAsmSyntax::GetError());
    // The section name must be a non-empty quoted string: label .usect "SEC",4 is accepted, but
    // .usect SEC,4 is not.
    if (!quoted || name.empty())
        return Fail(".usect directive syntax: label .usect \"SECTION\",size");
    if (name.size() > CAsmSection::kMaxNameLength)
        return Fail(".usect directive section names limited to eight characters");
    // The false asks for an uninitialised section, which clashes with an initialised section of
    // the same name.
    CAsmSection* section = FindOrCreateSection(name, false);
    if (!section)
        return false;
    std::string typeText;
    uint32_t size = 0;
    if (!ParseAllocation(&m_operands.GetOperand(1), typeText, size))
        return false;
    WarnIfMisalignedReservation(*section, line.GetLabel(), typeText);
    if (!section->Reserve(line.GetLabel(), typeText, size))
        return platform::RelayError(m_error, *section);
    m_listingSection = section;
    return true;
}

bool CAsm430::DefineListLabel(CSourceLine& line) {
    // The label is defined before BeginByteList or BeginWordList, at the address where the list
    // starts.
    if (line.HasLabel() && !m_currentSection->DefineLabel(line.GetLabel()))
        return platform::RelayError(m_error, *m_currentSection);
    return true;
}

bool CAsm430::EmitByteList(CSourceLine& line) {
    const std::string keyword = Keyword(line);
    if (!DefineListLabel(line))
        return false;
    m_currentSection->BeginByteList();
    if (!SplitLineOperands(line))
        return false;
    if (m_operands.GetCount() == 0)
        return Fail(
            platform::Format("Directive %s must have at least one value listed", keyword.c_str()));
    for (int i = 0; i < m_operands.GetCount(); ++i)
        if (!EmitByteItem(m_operands.GetOperand(i), keyword))
            return false;
    m_currentSection->EndByteList();
    return true;
}

bool CAsm430::EmitByteItem(const std::string& operand, const std::string& keyword) {
    std::string text;
    bool quoted = false;
    if (!CAsmSyntax::ParseQuotedString(text, operand, quoted))
        return Fail(platform::Format("%s in directive %s", CAsmSyntax::GetError().c_str(),
                                     keyword.c_str()));
    // A quoted operand emits one byte per character; anything else is an expression for one byte,
    // so "AB",10 emits three bytes.
    if (quoted) {
        for (char c : text)
            if (!m_currentSection->EmitByteValue(uint8_t(c)))
                return Fail(platform::Format(
                    "%s in directive %s", m_currentSection->GetError().c_str(), keyword.c_str()));
        return true;
    }
    if (!m_currentSection->EmitByte(operand))
        return Fail(platform::Format("%s in directive %s", m_currentSection->GetError().c_str(),
                                     keyword.c_str()));
    return true;
}

bool CAsm430::DirectiveWord(CSourceLine& line) {
    m_directiveError = kWordError;
    if (!DefineListLabel(line))
        return false;
    m_currentSection->BeginWordList();
    if (!SplitLineOperands(line))
        return false;
    if (m_operands.GetCount() == 0)
        return Fail("Directive .word must have at least one value listed");
    for (int i = 0; i < m_operands.GetCount(); ++i)
        if (!m_currentSection->EmitWord(m_operands.GetOperand(i)))
            return Fail(
                platform::Format("%s in directive .word", m_currentSection->GetError().c_str()));
    // Unlike the byte list, ending the word list can fail, and its result becomes the line's
    // result.
    return m_currentSection->EndWordList();
}
