/*
 * Emits a section's bytes, words and instructions into a memory image at the SPC, and builds the
 * listing's code column alongside. A value that is not known yet is stored as a placeholder. Its
 * expression goes into one of four lists: relocations, pending jumps, pending "$" jumps and
 * pending bytes. NewBlock settles the "$" jumps of a block, and ResolveAll settles all four lists
 * at the end of the source, patching the image and the listing references. Afterwards
 * GetObjectDataBytes, WriteHeader, WriteSectionSymbol and WriteData lay the section out in the
 * object file, with data, relocations and line numbers in that order.
 */
#include "assembler/AsmSection.h"

#include <cstdio>
#include <utility>

#include "assembler/ArrayAsmSection.h"
#include "assembler/AsmContext.h"
#include "assembler/AsmOperand.h"
#include "assembler/AsmSymbol.h"
#include "assembler/AssemblerMain.h"
#include "assembler/ListingFile.h"
#include "assembler/SourceLine.h"
#include "assembler/SymbolCache.h"
#include "assembler/ValueFit.h"
#include "platform/BinaryIO.h"
#include "platform/CoffFormat.h"
#include "platform/Format.h"

namespace {

// Code column of a listing line: address at 0, instruction words at 6, 10, 14.
constexpr int kFirstWordColumn = 6;
// Each listed word takes four hex digits with no separator, so the second word starts at column
// 10.
constexpr int kWordColumnStep = 4;
// Past two words or four bytes, the code column gets kMoreValues once, and the values after that
// are stored but not shown.
constexpr int kListedWords = 2;
constexpr int kListedBytes = 4;
constexpr const char* kMoreValues = "... ";

// Byte distances measured from the jump's own address. The 10-bit signed word offset counts from
// the word after the jump, so -1022..1024 bytes map to offsets -512..511.
constexpr int32_t kShortestJump = -1022;
constexpr int32_t kLongestJump = 1024;
constexpr uint16_t kJumpOffsetMask = 0x03FF;

// "$" alone is also a block label here; DefineLabel refuses it.
bool IsBlockLabel(std::string_view name) {
    return !name.empty() && name[0] == '$';
}

// The code column is text for the listing only: without a listing it is
// never made.
bool Listing() {
    return CListingFile::GetCurrent() != nullptr;
}

// Zero-padded uppercase hex, at least digits wide: AppendHex(s, 0x3A, 4) appends "003A". Twelve
// chars hold any 32-bit value and the terminator.
void AppendHex(std::string& text, unsigned value, int digits) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    text.append(buffer);
}

} // namespace

CAsmSection::CAsmSection(CArrayAsmSection* owner, CAsmContext* context, std::string name,
                         bool initialised)
    : m_owner(owner), m_name(std::move(name)), m_initialised(initialised), m_context(context) {
    // Open makes the image and every list, so no emit or resolve step ever meets a null list or
    // image.
    Open();
}

CAsmSection::~CAsmSection() = default;

// Keeps the text for GetError and returns false, so callers can write return Fail(...).
bool CAsmSection::Fail(std::string message) {
    m_error.Set(std::move(message));
    return false;
}

void CAsmSection::Open() {
    m_spc = 0;
    m_base = 0;
    m_number = 0;
    m_listingText.clear();
    m_listingColumn = 0;
    m_wordsListed = 0;
    m_bytesListed = 0;
    // The symbol's section number stays 0 until SetNumber.
    m_sectionSymbol = std::make_unique<CAsmSymbol>(m_name, CAsmSymbol::kSection, 0);
    m_image = std::make_unique<CMemoryBlock>(0, kMaximumAddress);
    m_lineNumbers = std::make_unique<CArrayLineNumberEntry>();
    m_relocations = std::make_unique<CArrayRelocationEntry>();
    // Left null here; DefineLabel creates it at the first "$" label.
    m_blockLabels.reset();
    m_pendingBlockJumps = std::make_unique<CArrayRelocationEntry>();
    m_pendingJumps = std::make_unique<CArrayRelocationEntry>();
    m_byteFixups = std::make_unique<CArrayRelocationEntry>();
}

void CAsmSection::SetNumber(uint16_t number) {
    m_number = number;
    m_sectionSymbol->SetSection(number);
}

bool CAsmSection::SetSectionBase(uint32_t base) {
    // Any emit moves the SPC, so a base is only accepted before the first byte. A base of 0x200
    // also closes this door, because the SPC becomes 0x200.
    if (m_spc != 0)
        return Fail("Unable to move section base after assembly begins");
    if (!m_image)
        return Fail("Invalid attempt to set section base");
    // A base outside the 64 KB address space could never hold a byte.
    if (base > kMaximumAddress)
        return Fail(platform::Format("Section base %X exceeds 0xFFFF", unsigned(base)));
    m_spc = base;
    m_base = base;
    m_sectionSymbol->SetValue(base);
    // The image is rebuilt from the new base; the old one held nothing, since the SPC was 0.
    m_image = std::make_unique<CMemoryBlock>(base, kMaximumAddress);
    return true;
}

CAsmSymbol* CAsmSection::FindBlockLabel(std::string_view name) const {
    return m_blockLabels ? m_blockLabels->Find(name) : nullptr;
}

bool CAsmSection::DefineLabel(std::string_view name, std::string_view typeText, uint32_t size) {
    if (IsBlockLabel(name)) {
        if (name.size() == 1)
            return Fail("Local labels must have characters following $");
        if (FindBlockLabel(name))
            return Fail(platform::Format("Local label %.*s already defined", int(name.size()),
                                         name.data()));
        // Made only for the sections that have local labels: a source may
        // name tens of thousands of sections, most without one.
        if (!m_blockLabels)
            m_blockLabels = std::make_unique<CArrayAsmSymbol>();
        // A block label records the SPC and section number, as other labels do, but only this
        // section's jumps can find it.
        if (!m_blockLabels->AddLabel(name, m_spc, m_number))
            return platform::RelayError(m_error, *m_blockLabels);
        return true;
    }
    const bool defined = typeText.empty()
                             ? m_context->DefineLabel(name, m_spc, m_number)
                             : m_context->DefineTypedLabel(name, m_spc, m_number, typeText, size);
    if (!defined)
        return platform::RelayError(m_error, *m_context);
    return true;
}

bool CAsmSection::Reserve(std::string_view name, std::string_view typeText, uint32_t count) {
    // The sum is taken in 64 bits so it cannot wrap. With an SPC of 0xFFF0, a count of 0x20 gives
    // 0x10010 and is refused.
    if (uint64_t(m_spc) + count > kMaximumAddress)
        return Fail(platform::Format("SPC for section %s exceeds 0xFFFF", m_name.c_str()));
    // The label is defined before the SPC moves, so it names the first reserved byte.
    if (!DefineLabel(name, typeText, count))
        return false;
    if (Listing()) {
        m_listingText.clear();
        AppendHex(m_listingText, m_spc, 4);
    }
    // Nothing is stored; the reserved bytes are only skipped in the image.
    m_spc += count;
    return true;
}

void CAsmSection::Align() {
    if (m_spc & 1)
        ++m_spc;
}

void CAsmSection::StartListing(int columns) {
    if (!Listing())
        return;
    m_listingText.clear();
    AppendHex(m_listingText, m_spc, 4);
    // With columns 2, the text is the address in columns 0-3 and spaces in 4-5, so the first word
    // lands at kFirstWordColumn. Byte lists use 10 so that all four byte slots exist.
    m_listingText.append(std::size_t(columns), ' ');
}

void CAsmSection::BeginByteList() {
    StartListing(10);
    m_bytesListed = 0;
}

// Four bytes show as two little-endian words: byte 1, byte 0, byte 3, byte 2.
int CAsmSection::NextByteColumn() const {
    if (m_bytesListed >= kListedBytes)
        return -1;
    // Traced: byte 0 goes to column 8, byte 1 to 6, byte 2 to 12, byte 3 to 10.
    return kFirstWordColumn + (m_bytesListed / 2) * kWordColumnStep +
           (m_bytesListed % 2 == 0 ? 2 : 0);
}

void CAsmSection::ListByte(uint8_t value) {
    if (!Listing())
        return;
    if (m_bytesListed < kListedBytes) {
        // m_bytesListed is raised only after the store, so this is the column of the byte being
        // listed.
        const std::size_t column = std::size_t(NextByteColumn());
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", unsigned(value));
        // Pads with spaces when the text is shorter than the slot, so replace never writes past
        // the end.
        if (m_listingText.size() < column + 2)
            m_listingText.resize(column + 2, ' ');
        m_listingText.replace(column, 2, digits, 2);
    } else if (m_bytesListed == kListedBytes) {
        m_listingText.append(kMoreValues);
    }
}

void CAsmSection::ListWord(uint16_t value) {
    if (!Listing())
        return;
    if (m_wordsListed < kListedWords)
        AppendHex(m_listingText, value, 4);
    else if (m_wordsListed == kListedWords)
        m_listingText.append(kMoreValues);
}

namespace {

std::string RelocatableByteMessage(std::string_view expression) {
    return platform::Format(
        "Byte value '%.*s' must be a constant or the difference of two labels of one section",
        int(expression.size()), expression.data());
}

} // namespace

bool CAsmSection::EmitByte(std::string_view expression) {
    uint32_t value = 0;
    ValueTrace trace;
    // Constant evaluation comes first. Its error text is kept as the reason, because the fuller
    // Evaluate below may replace it.
    if (!m_context->EvaluateConstant(expression, value, &trace)) {
        const std::string reason = m_context->GetError();
        CAsmSymbol* symbol = nullptr;
        bool malformed = false;
        const bool evaluated = m_context->Evaluate(expression, symbol, value, &malformed, &trace);
        // Both failed attempts may leave error text in the context, and it must not surface on a
        // later, unrelated report.
        m_context->ClearError();
        if (malformed)
            return Fail(platform::Format("Byte value '%.*s' must be a constant (%s)",
                                         int(expression.size()), expression.data(),
                                         reason.c_str()));
        // A label plus a value stays one when its label is defined.
        if (evaluated && symbol != nullptr)
            return Fail(RelocatableByteMessage(expression));
        // Evaluation failed without malformed input, for instance on a label not defined yet. The
        // byte becomes 0 until ResolveByteFixups patches it at the end of the source.
        if (!evaluated) {
            // Called before EmitByteValue raises m_bytesListed, so the column is this byte's own.
            // Past the fourth byte it is -1, and no listing reference is made.
            AddRelocation(*m_byteFixups, expression, NextByteColumn(), false);
            return EmitByteValue(0);
        }
    }
    // A value that evaluated with no symbol, such as a difference of two labels, falls through to
    // here as well.
    WarnIfTruncated(expression, value, trace, 8);
    return EmitByteValue(uint8_t(value));
}

bool CAsmSection::EmitByteValue(uint8_t value) {
    ListByte(value);
    if (!StoreByte(value, false))
        return false;
    ++m_bytesListed;
    return true;
}

void CAsmSection::BeginWordList() {
    StartListing(2);
    m_wordsListed = 0;
}

bool CAsmSection::EmitWord(std::string_view expression) {
    uint32_t value = 0;
    // A single name with no constant skips constant evaluation, since that could only fail.
    if (!CAsmOperand::IsNonConstantName(*m_context, expression)) {
        ValueTrace trace;
        if (m_context->EvaluateConstant(expression, value, &trace)) {
            WarnIfTruncated(expression, value, trace, 16);
            return EmitWordValue(uint16_t(value));
        }
        m_context->ClearError();
    }
    // The listing slot of this word is column 6 or 10; a third word onward gets -1 and no listing
    // reference.
    const int column =
        m_wordsListed < kListedWords ? kFirstWordColumn + m_wordsListed * kWordColumnStep : -1;
    // Recorded at the current SPC, before EmitWordValue advances it, so the entry's address is the
    // placeholder's.
    AddRelocation(*m_relocations, expression, column);
    return EmitWordValue(0);
}

bool CAsmSection::EmitWordValue(uint16_t value) {
    ListWord(value);
    if (!StoreWord(value, false))
        return false;
    ++m_wordsListed;
    return true;
}

CListingFileReference* CAsmSection::AddListingReference(int column, bool word) {
    CListingFile* listing = CListingFile::GetCurrent();
    // Null means the patched value will not be written into any listing line.
    if (!listing || column < 0)
        return nullptr;
    return listing->AddReference(column, word);
}

CRelocationEntry* CAsmSection::AddRelocation(CArrayRelocationEntry& list,
                                             std::string_view expression, int listingColumn,
                                             bool word) {
    // Every caller adds the entry before storing its placeholder, so m_spc is the placeholder's
    // address.
    CRelocationEntry* entry = list.Add(m_spc, expression);
    // ReportAt and WarnAt later read the entry's own source file and line, since the current line
    // has moved on by then.
    entry->SetSourcePosition();
    entry->SetListingReference(AddListingReference(listingColumn, word));
    return entry;
}

bool CAsmSection::EmitOpcode(uint16_t opcode, uint32_t line) {
    // Reset per instruction, so EmitExtensionWord places its words at columns 10 and then 14.
    m_listingColumn = kFirstWordColumn;
    StartListing(2);
    // Added before StoreWord moves the SPC, so the entry holds the opcode's address.
    AddLineNumber(line);
    return StoreWord(opcode, true);
}

// The object's line-number record has 16 bits for the line: the code of a
// later line is kept, only its debug line number is left out (a cut number
// would point the debugger at the wrong line). The first such line of the
// source says so, once.
void CAsmSection::AddLineNumber(uint32_t line) {
    if (line <= kMaxObjectLineNumber) {
        m_lineNumbers->Add(m_spc, line);
        return;
    }
    if (m_owner == nullptr || !m_owner->NoteLineBeyondObjectLimit())
        return;
    if (CSourceLine* current = GetCurrentLine())
        current->Warning(kLineBeyondObjectLimitWarning,
                         platform::Format("Line number %u exceeds the object format's limit of "
                                          "65535; this and every such line get no line-number "
                                          "entry",
                                          unsigned(line)));
}

bool CAsmSection::EmitExtensionWord(const CAsmOperand& operand) {
    if (!operand.NeedsExtensionWord())
        return true;
    // The column moves first, so an unknown value's listing reference points at the slot this word
    // is about to fill.
    m_listingColumn += kWordColumnStep;
    if (operand.IsValueKnown())
        return StoreWord(operand.GetValue(), true);
    // Placeholder 0; ResolveRelocation adds the evaluated value to it at the end of the source.
    AddRelocation(*m_relocations, operand.GetExpression(), m_listingColumn);
    return StoreWord(0, true);
}

bool CAsmSection::ComputeJumpOffset(uint32_t from, uint32_t to, uint16_t& offset) {
    const int32_t distance = int32_t(to) - int32_t(from);
    if (distance < kShortestJump || distance > kLongestJump)
        return false;
    // Example: a jump at 0x100 to 0x104 gives distance 4 and offset 1. A jump to itself gives
    // (0-2)/2 = -1, masked to 0x3FF.
    offset = uint16_t((distance - 2) / 2) & kJumpOffsetMask;
    return true;
}

bool CAsmSection::EmitJump(std::string_view target, uint16_t opcode, uint32_t line) {
    m_listingColumn = kFirstWordColumn;
    const CAsmSymbol* label = nullptr;
    if (IsBlockLabel(target)) {
        label = FindBlockLabel(target);
    } else {
        const CAsmSymbol* symbol = m_context->FindLabel(target);
        // A label of another section, or one only declared so far, is not used here; it goes to
        // the pending list, where PatchJump refuses another section.
        if (symbol && symbol->IsDefinedLabel() && symbol->GetSection() == m_number)
            label = symbol;
    }
    if (label) {
        uint16_t offset = 0;
        if (!ComputeJumpOffset(m_spc, label->GetValue(), offset))
            return Fail("Jump out of range, +512/-511 words max");
        // The offset lies in the low 10 bits of the opcode word.
        return EmitOpcode(uint16_t(opcode | offset), line);
    }
    AddRelocation(IsBlockLabel(target) ? *m_pendingBlockJumps : *m_pendingJumps, target,
                  kFirstWordColumn);
    // The opcode is stored with offset bits 0, which PatchJump relies on when it ORs the offset
    // in.
    return EmitOpcode(opcode, line);
}

bool CAsmSection::StoreByte(uint8_t value, bool list) {
    if (list && Listing())
        AppendHex(m_listingText, value, 2);
    // Any byte the image refuses becomes this section's error, and the SPC stays where it was.
    if (!m_image->SetByte(m_spc, value))
        return Fail(CMemoryBlock::GetError());
    ++m_spc;
    return true;
}

bool CAsmSection::StoreWord(uint16_t value, bool list) {
    // An odd address only draws warning 2005; the word is still stored there.
    if (m_spc & 1) {
        if (CSourceLine* line = GetCurrentLine())
            line->Warning(2005, platform::Format("Misaligned WORD %04X at SPC=%04X",
                                                 unsigned(value), unsigned(m_spc)));
    }
    if (list && Listing())
        AppendHex(m_listingText, value, 4);
    if (!m_image->SetWord(m_spc, value))
        return Fail(CMemoryBlock::GetError());
    m_spc += 2;
    return true;
}

void CAsmSection::TakeListingText(std::string& out) {
    // The net result is the text padded with spaces to at least 18 columns. Longer text is kept
    // whole, with its tail appended after the 18th column.
    out.assign(m_listingText, 0, std::min<std::size_t>(m_listingText.size(), kListingWidth));
    out.resize(kListingWidth, ' ');
    if (m_listingText.size() > std::size_t(kListingWidth))
        out.append(m_listingText, kListingWidth);
    m_listingText.clear();
}

bool CAsmSection::PatchJump(const CRelocationEntry& jump, const CAsmSymbol& label) {
    // Pending non-"$" jumps meet here any label the context has, including one from another
    // section.
    if (label.GetSection() != m_number || !label.IsDefinedLabel())
        return Fail("Cannot jump to symbols not defined in this section");
    uint16_t offset = 0;
    if (!ComputeJumpOffset(jump.GetAddress(), label.GetValue(), offset))
        return Fail("Jump out of range, +512/-511 words max");
    uint16_t word = 0;
    // OR works because EmitJump stored the opcode with a zero offset field.
    if (!m_image->GetWord(jump.GetAddress(), word) ||
        !m_image->SetWord(jump.GetAddress(), uint16_t(word | offset)))
        return Fail(CMemoryBlock::GetError());
    if (CListingFileReference* reference = jump.GetListingReference())
        reference->SetValue(uint16_t(word | offset));
    return true;
}

// True to go on; false when the report answered stop.
bool CAsmSection::ReportAt(const CRelocationEntry& entry, int number, const std::string& message) {
    // Set even when the report says go on, so the section's text always names the last problem.
    m_error.Set(message);
    return !ShouldStop(ReportErrorAt(entry.GetMessageOrder(), number, entry.GetSourceFile(),
                                     entry.GetSourceLine(), message));
}

bool CAsmSection::ResolveBlockJumps(int errorNumber) {
    bool goOn = true;
    // After a stop answer the remaining jumps are not checked. The list is still emptied below, so
    // no jump is reported twice.
    for (const auto& jump : *m_pendingBlockJumps) {
        if (!goOn)
            break;
        const CAsmSymbol* label = FindBlockLabel(jump->GetExpression());
        // Labels of a block that has already closed are gone, so a jump to them reads as
        // undefined.
        if (!label)
            goOn = ReportAt(*jump, errorNumber,
                            platform::Format("Label %s undefined", jump->GetExpression().c_str()));
        else if (!PatchJump(*jump, *label))
            goOn = ReportAt(*jump, errorNumber, m_error.Get());
    }
    m_pendingBlockJumps->RemoveAll();
    return goOn;
}

bool CAsmSection::NewBlock() {
    // NewBlock reports under 1201; ResolveAll reuses ResolveBlockJumps with 1212 for the last
    // block.
    const bool goOn = ResolveBlockJumps(kLocalBlockError);
    // Cleared whatever the outcome, so a later block may reuse the same "$" names.
    if (m_blockLabels)
        m_blockLabels->RemoveAll();
    return goOn;
}

bool CAsmSection::ResolvePendingJumps() {
    bool goOn = true;
    for (const auto& jump : *m_pendingJumps) {
        if (!goOn)
            break;
        const CAsmSymbol* label = m_context->FindLabel(jump->GetExpression());
        // A name that is only declared internal or global has no address in this object yet, so it
        // counts as undefined.
        if (!label || label->GetKind() == CAsmSymbol::kInternalDeclaration ||
            label->GetKind() == CAsmSymbol::kGlobalDeclaration)
            goOn = ReportAt(*jump, kFixupError,
                            platform::Format("Label %s undefined", jump->GetExpression().c_str()));
        else if (!PatchJump(*jump, *label))
            goOn = ReportAt(*jump, kFixupError, m_error.Get());
    }
    m_pendingJumps->RemoveAll();
    return goOn;
}

// A value known only now: its line is no longer the current one.
void CAsmSection::WarnAt(const CRelocationEntry& entry, const std::string& truncated) {
    // An empty text means nothing was cut, and no warning is given.
    if (!truncated.empty())
        static_cast<void>(ReportWarningAt(entry.GetMessageOrder(), kTruncatedValueWarning,
                                          entry.GetSourceFile(), entry.GetSourceLine(), truncated));
}

// Evaluates the entry's expression now; a cut beyond 32 bits on the way is
// told, also when it made the evaluation fail (a division by zero).
bool CAsmSection::EvaluateEntry(const CRelocationEntry& entry, CAsmSymbol*& symbol,
                                uint32_t& constant, ValueTrace& trace) {
    // The malformed flag is not asked for here, since every failure is reported the same way.
    const bool evaluated =
        m_context->Evaluate(entry.GetExpression(), symbol, constant, nullptr, &trace);
    WarnAt(entry, CutMessage(entry.GetExpression(), trace.cut));
    // On failure the context's error text is copied into this section and false is returned; on
    // success nothing is relayed.
    return evaluated || platform::RelayError(m_error, *m_context);
}

bool CAsmSection::ResolveRelocation(CRelocationEntry& entry) {
    CAsmSymbol* symbol = nullptr;
    uint32_t constant = 0;
    ValueTrace trace;
    if (!EvaluateEntry(entry, symbol, constant, trace))
        return false;
    uint32_t symbolValue = 0;
    if (symbol) {
        // Where the symbol lies, the linker decides: only a cut beyond 32
        // bits is known now.
        if (symbol->GetKind() == CAsmSymbol::kInternalDeclaration)
            return Fail(platform::Format("Could not resolve expression, symbol %s undefined",
                                         std::string(symbol->GetName()).c_str()));
        // Example: a label at 0x0210 in a section based at 0x0200, in label+4. The constant
        // becomes 4 + 0x10, and the entry is rebound to that section's symbol. The stored word is
        // then 0x14 + 0x200 plus the placeholder, which gives 0x214.
        if (symbol->IsDefinedLabel()) {
            CAsmSection* home = m_owner ? m_owner->FindByNumber(symbol->GetSection()) : nullptr;
            if (!home)
                return Fail(platform::Format(
                    "Could not resolve expression, symbol %s not in a defined section",
                    std::string(symbol->GetName()).c_str()));
            constant += symbol->GetValue() - home->GetBase();
            symbol = home->GetSectionSymbol();
            symbolValue = home->GetBase();
        }
        entry.SetSymbol(symbol);
    } else {
        // Fully known: the word is patched now, and RemoveAbsolute later drops the entry from the
        // object.
        entry.SetAbsolute(true);
        WarnAt(entry, TruncationMessage(entry.GetExpression(), constant, 16));
    }
    uint16_t placeholder = 0;
    if (!m_image->GetWord(entry.GetAddress(), placeholder))
        return Fail(CMemoryBlock::GetError());
    // The placeholder already in the image is added, not overwritten, so any value stored there
    // beforehand is kept.
    const uint16_t word = uint16_t(constant + symbolValue + placeholder);
    if (!m_image->SetWord(entry.GetAddress(), word))
        return Fail(CMemoryBlock::GetError());
    if (CListingFileReference* reference = entry.GetListingReference())
        reference->SetValue(word);
    return true;
}

bool CAsmSection::ResolveRelocations() {
    // Entries are not removed, since the remaining ones are written to the object as its
    // relocations.
    for (const auto& entry : *m_relocations)
        if (!ResolveRelocation(*entry) && !ReportAt(*entry, kFixupError, m_error.Get()))
            return false;
    return true;
}

bool CAsmSection::ResolveByteFixup(const CRelocationEntry& entry) {
    CAsmSymbol* symbol = nullptr;
    uint32_t value = 0;
    ValueTrace trace;
    if (!EvaluateEntry(entry, symbol, value, trace))
        return false;
    // The object has no byte relocation, so a value that still depends on a symbol cannot be
    // stored.
    if (symbol != nullptr)
        return Fail(RelocatableByteMessage(entry.GetExpression()));
    WarnAt(entry, TruncationMessage(entry.GetExpression(), value, 8));
    if (!m_image->SetByte(entry.GetAddress(), uint8_t(value)))
        return Fail(CMemoryBlock::GetError());
    if (CListingFileReference* reference = entry.GetListingReference())
        reference->SetValue(uint8_t(value));
    return true;
}

bool CAsmSection::ResolveByteFixups() {
    bool goOn = true;
    for (const auto& entry : *m_byteFixups) {
        if (!ResolveByteFixup(*entry) && !ReportAt(*entry, kFixupError, m_error.Get())) {
            goOn = false;
            break;
        }
    }
    m_byteFixups->RemoveAll();
    return goOn;
}

bool CAsmSection::ResolveAll() {
    // Short-circuit order: a stop answered in one stage leaves the later lists unprocessed.
    if (!ResolveBlockJumps(kFixupError) || !ResolvePendingJumps() || !ResolveRelocations() ||
        !ResolveByteFixups())
        return false;
    // Only after every entry is patched, so an absolute entry is never dropped before its word
    // holds its value.
    m_relocations->RemoveAbsolute();
    return true;
}

uint64_t CAsmSection::GetObjectDataBytes() const {
    if (!m_initialised)
        return 0;
    // Example: 100 data bytes, 3 relocations and 5 line numbers give 100 + 3*kRelocationSize +
    // 5*kLineNumberSize.
    return uint64_t(GetSize()) + uint64_t(m_relocations->GetSize()) * coff::kRelocationSize +
           uint64_t(m_lineNumbers->GetSize()) * coff::kLineNumberSize;
}

bool CAsmSection::WriteHeader(platform::ByteWriter& file, uint32_t dataPosition) {
    coff::SectionHeader header;
    header.name = m_name;
    header.physicalAddress = m_base;
    header.virtualAddress = m_base;
    header.size = GetSize();
    if (m_initialised) {
        header.dataOffset = dataPosition;
        // These offsets follow the order in which WriteData writes: image, then relocations, then
        // line numbers.
        header.relocationOffset = dataPosition + GetSize();
        header.lineNumberOffset =
            header.relocationOffset + uint32_t(m_relocations->GetSize()) * coff::kRelocationSize;
    }
    // The counts are cut to the header's 16 bits.
    header.relocationCount = uint16_t(m_relocations->GetSize());
    header.lineNumberCount = uint16_t(m_lineNumbers->GetSize());
    // Only the exact name ".data" gets the data flag; every other initialised section is marked as
    // text.
    header.flags = !m_initialised      ? coff::kSectionFlagUninitialised
                   : m_name == ".data" ? coff::kSectionFlagData
                                       : coff::kSectionFlagText;
    const coff::SectionHeaderBytes bytes = coff::EncodeSectionHeader(header);
    file.Bytes(bytes.data(), bytes.size());
    return true;
}

bool CAsmSection::WriteSectionSymbol(CSymbolCache& cache) {
    // Set before the add, so the index is the position the section's entry takes in the cache.
    m_sectionSymbol->SetIndex(int(cache.GetCount()));
    if (!cache.AddSectionSymbol(m_name, m_number, m_base, GetSize(),
                                uint16_t(m_relocations->GetSize()),
                                uint16_t(m_lineNumbers->GetSize())))
        return platform::RelayError(m_error, cache);
    return true;
}

bool CAsmSection::WriteData(platform::ByteWriter& file) {
    if (!m_initialised)
        return true;
    // The image is written up to the SPC, which is the end of the emitted data.
    if (!m_image->Write(file, m_spc))
        return Fail(CMemoryBlock::GetError());
    if (!m_relocations->Write(file))
        return platform::RelayError(m_error, *m_relocations);
    if (!m_lineNumbers->Write(file))
        return platform::RelayError(m_error, *m_lineNumbers);
    return true;
}
