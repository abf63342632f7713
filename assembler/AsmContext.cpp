/*
 * Keeps the names one source defines: constants, registers with their aliases, the label list with
 * its declarations, and the names of included files. Each definition, declaration and look-up is
 * checked against these lists, and a clash is refused with a message chosen by the kind of the
 * symbol already there. One token list is reused for every expression: EvaluateConstant resolves
 * against the constants alone, and Evaluate resolves against constants and labels into a symbol
 * plus an offset. The constructor runs Open, so the lists exist before any call; after the pass,
 * ConvertGlobals turns unmet .global names into references and WriteSymbols fills the symbol
 * cache.
 */
#include "assembler/AsmContext.h"

#include <utility>

#include "assembler/SymbolCache.h"
#include "platform/Format.h"

namespace {

// Formats a message whose one %s takes name; the copy into std::string is needed because a
// string_view need not end in a terminating zero.
std::string Named(const char* format, std::string_view name) {
    return platform::Format(format, std::string(name).c_str());
}

// Up to nine decimal digits and nothing else: the value no expression of
// them can change (nine digits cannot overflow 32 bits), so the immediate
// of most instructions needs no token tree.
bool IsPlainDecimal(std::string_view text) {
    if (text.empty() || text.size() > 9)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

// The lists are created here, so every method may dereference them without a check.
CAsmContext::CAsmContext() {
    Open();
}

CAsmContext::~CAsmContext() = default;

bool CAsmContext::Fail(std::string message) {
    m_error.Set(std::move(message));
    return false;
}

// Assigning new lists destroys the old ones with all their symbols. The counter is reset with them
// because it counts pending declarations held in the label list.
void CAsmContext::Open() {
    m_globalDeclarations = 0;
    m_constants = std::make_unique<CArrayAsmSymbol>();
    m_registers = std::make_unique<CArrayAsmSymbol>();
    m_labels = std::make_unique<CArrayAsmSymbol>();
    m_dependencies.clear();
}

std::string CAsmContext::ExistingNameMessage(const CAsmSymbol& existing, std::string_view name) {
    switch (existing.GetKind()) {
    case CAsmSymbol::kConstant:
        return Named("Label %s already defined as constant", name);
    case CAsmSymbol::kRegister:
    case CAsmSymbol::kRegisterAlias:
        return Named("Label %s already defined as register", name);
    // Names that .def (or .global) exports: the declaration is no reference
    // of any kind to the user who wrote it.
    case CAsmSymbol::kExportedLabel:
        return Named("Label %s already defined as exported label", name);
    case CAsmSymbol::kInternalDeclaration:
        return Named("Label %s already declared by .def", name);
    case CAsmSymbol::kExternalReference:
        return Named("Label %s reserved as external reference", name);
    case CAsmSymbol::kLabel:
        return Named("Label %s already defined", name);
    case CAsmSymbol::kGlobalDeclaration:
        return Named("Label %s already reserved as global reference", name);
    default:
        return Named("Label %s of undefined type", name);
    }
}

bool CAsmContext::DefineRegister(std::string_view name, uint32_t number, bool builtIn) {
    // Only the register list is checked, so a constant of the same name can remain, and FindSymbol
    // reaches it before the register.
    if (m_registers->Find(name) != nullptr)
        return Fail(Named("Register %s already exists", name));
    CAsmSymbol* existing = nullptr;
    CAsmSymbol* symbol = m_registers->Create(
        name, builtIn ? CAsmSymbol::kRegister : CAsmSymbol::kRegisterAlias, 0, existing);
    if (symbol == nullptr)
        return platform::RelayError(m_error, *m_registers);
    symbol->SetValue(number);
    return true;
}

bool CAsmContext::GetRegister(std::string_view name, uint32_t& number) {
    // On a miss, number is left untouched. On a hit, the full 32-bit value is returned, with none
    // of the four-bit masking that CAsmOperand applies.
    const CAsmSymbol* symbol = m_registers->Find(name);
    if (symbol == nullptr)
        return Fail(Named("Register %s is not defined", name));
    number = symbol->GetValue();
    return true;
}

bool CAsmContext::DefineConstant(std::string_view name, std::string_view valueText,
                                 std::string* cutMessage) {
    // The checks run in order: an existing constant, then a label or declaration, then the
    // register case. Registers themselves are left to DefineRegister, which refuses only an
    // existing register or alias.
    if (m_constants->Find(name) != nullptr)
        return Fail(Named("Symbol %s already defined", name));
    // A constant would hide a label (or a declaration) of the name from every
    // later use: refused as the label is refused after the constant.
    if (const CAsmSymbol* label = m_labels->Find(name))
        return Fail(ExistingNameMessage(*label, name));
    // When valueText is exactly a register's name, the constant becomes an alias carrying that
    // register's number, and no expression is evaluated.
    if (const CAsmSymbol* reg = m_registers->Find(valueText))
        return DefineRegister(name, reg->GetValue(), false);
    uint32_t value = 0;
    ValueTrace trace;
    const bool evaluated = EvaluateConstant(valueText, value, &trace);
    if (cutMessage != nullptr)
        *cutMessage = CutMessage(valueText, trace.cut);
    if (!evaluated)
        return false;
    if (!m_constants->AddConstant(name, value))
        return platform::RelayError(m_error, *m_constants);
    // The stored 32 bits carry no sign, so this flag records a negative value as written, but only
    // when that exact value fits in 32 bits. AddConstant's result is only tested, so the new
    // constant is looked up again to mark it.
    if (FitsIn32Bits(trace.exact) && trace.exact.value < 0) {
        if (CAsmSymbol* constant = m_constants->Find(name))
            constant->SetNegative(true);
    }
    return true;
}

bool CAsmContext::DefineConstantValue(std::string_view name, uint32_t value) {
    // Unlike DefineConstant, this consults all three lists, so -d cannot take a register's name
    // either.
    if (const CAsmSymbol* existing = FindSymbol(name))
        return Fail(ExistingNameMessage(*existing, name));
    if (!m_constants->AddConstant(name, value))
        return platform::RelayError(m_error, *m_constants);
    return true;
}

bool CAsmContext::IsConstant(std::string_view name) const {
    return m_constants->Find(name) != nullptr;
}

CAsmSymbol* CAsmContext::FindLabel(std::string_view name) const {
    return m_labels->Find(name);
}

CAsmSymbol* CAsmContext::FindSymbol(std::string_view name) const {
    // The hash is computed once and reused for all three look-ups.
    const uint32_t hash = CSymbolIndex::Hash(name);
    if (CAsmSymbol* symbol = m_constants->Find(name, hash))
        return symbol;
    if (CAsmSymbol* symbol = m_registers->Find(name, hash))
        return symbol;
    return m_labels->Find(name, hash);
}

bool CAsmContext::Declare(std::string_view name, int kind) {
    if (const CAsmSymbol* existing = FindSymbol(name))
        return Fail(ExistingNameMessage(*existing, name));
    CAsmSymbol* existing = nullptr;
    if (m_labels->Create(name, kind, 0, existing) == nullptr)
        return platform::RelayError(m_error, *m_labels);
    return true;
}

bool CAsmContext::DeclareDef(std::string_view name) {
    return Declare(name, CAsmSymbol::kInternalDeclaration);
}

bool CAsmContext::DeclareRef(std::string_view name) {
    return Declare(name, CAsmSymbol::kExternalReference);
}

bool CAsmContext::DeclareGlobal(std::string_view name) {
    if (!Declare(name, CAsmSymbol::kGlobalDeclaration))
        return false;
    ++m_globalDeclarations;
    return true;
}

CAsmSymbol* CAsmContext::DefineLabelSymbol(std::string_view name, uint32_t address,
                                           uint16_t section) {
    // Constants, then registers, then labels, as FindSymbol looks; the label
    // list is asked once, by the insertion itself.
    const uint32_t hash = CSymbolIndex::Hash(name);
    CAsmSymbol* existing = m_constants->Find(name, hash);
    if (existing == nullptr)
        existing = m_registers->Find(name, hash);
    // The label list is tried only when neither constants nor registers hold the name. When
    // AddLabel refuses, the code goes on with existing as the symbol holding the name, and the
    // list's own error is cleared because the outcome is decided below.
    if (existing == nullptr) {
        if (CAsmSymbol* label = m_labels->AddLabel(name, hash, address, section, existing))
            return label;
        m_labels->ClearError();
    }
    const int kind = existing->GetKind();
    // Only a .def or .global declaration may be met by its label. A constant, a register, an
    // earlier label or a .ref of the name refuses it; for example, label X after .ref X gives
    // "Label X reserved as external reference".
    if (kind != CAsmSymbol::kInternalDeclaration && kind != CAsmSymbol::kGlobalDeclaration) {
        Fail(ExistingNameMessage(*existing, name));
        return nullptr;
    }
    // The name is no longer a pending .global, so ConvertGlobals can skip its walk once none
    // remain.
    if (kind == CAsmSymbol::kGlobalDeclaration)
        --m_globalDeclarations;
    existing->SetKind(CAsmSymbol::kExportedLabel);
    existing->SetValue(address);
    existing->SetSection(section);
    return existing;
}

bool CAsmContext::DefineLabel(std::string_view name, uint32_t address, uint16_t section) {
    return DefineLabelSymbol(name, address, section) != nullptr;
}

bool CAsmContext::DefineTypedLabel(std::string_view name, uint32_t address, uint16_t section,
                                   std::string_view typeText, uint32_t size) {
    CAsmSymbol* symbol = DefineLabelSymbol(name, address, section);
    if (symbol == nullptr)
        return false;
    symbol->SetType(typeText, size);
    return true;
}

bool CAsmContext::ConvertGlobals() {
    if (m_globalDeclarations == 0)
        return true;
    m_globalDeclarations = 0;
    // Every remaining kGlobalDeclaration becomes a kExternalReference. The counter is zeroed
    // first, since none remain after the walk.
    for (const auto& symbol : *m_labels) {
        if (symbol->GetKind() == CAsmSymbol::kGlobalDeclaration)
            symbol->SetKind(CAsmSymbol::kExternalReference);
    }
    return true;
}

bool CAsmContext::EvaluateConstant(std::string_view text, uint32_t& value, ValueTrace* trace) {
    value = 0;
    // For example, "250" goes 0*10+2=2, then 2*10+5=25, then 25*10+0=250; the trace records 250 as
    // the exact value, with nothing cut.
    if (IsPlainDecimal(text)) {
        for (const char c : text)
            value = value * 10 + uint32_t(c - '0');
        if (trace != nullptr)
            *trace = ValueTrace{ExactValue{int64_t(value), true}, ValueCut()};
        return true;
    }
    if (trace != nullptr)
        *trace = ValueTrace();
    if (!m_expression.Tokenize(text) ||
        !m_expression.EvaluateConstant(m_constants.get(), value, trace)) {
        value = 0;
        return platform::RelayError(m_error, m_expression);
    }
    return true;
}

bool CAsmContext::Evaluate(std::string_view text, CAsmSymbol*& symbol, uint32_t& constant,
                           bool* malformed, ValueTrace* trace) {
    symbol = nullptr;
    constant = 0;
    if (malformed != nullptr)
        *malformed = false;
    if (trace != nullptr)
        *trace = ValueTrace();
    // Text that is exactly a label name skips the tokenizer: the symbol is that label and constant
    // stays 0.
    if (CAsmSymbol* label = m_labels->Find(text)) {
        symbol = label;
        if (trace != nullptr)
            trace->exact = label->GetExactValue();
        return true;
    }
    // Gives every failure the shape "message in expression 'text'", adding the phrase only when
    // the message lacks it. For example, "Bad token" with text a+b becomes "Bad token in
    // expression 'a+b'".
    const auto inExpression = [&](const std::string& message) {
        // The tokenizer's own texts end in "in expression" already.
        constexpr std::string_view kPhrase = " in expression";
        const bool phrased =
            message.size() >= kPhrase.size() &&
            message.compare(message.size() - kPhrase.size(), kPhrase.size(), kPhrase) == 0;
        return Fail(platform::Format(phrased ? "%s '%s'" : "%s in expression '%s'", message.c_str(),
                                     std::string(text).c_str()));
    };
    if (!m_expression.Tokenize(text)) {
        // Only a tokenizer failure marks the text malformed; a failed binding or reduction leaves
        // *malformed false.
        if (malformed != nullptr)
            *malformed = true;
        return inExpression(m_expression.GetError());
    }
    m_expression.SubstituteConstants(m_constants.get());
    if (!m_expression.BindLabels(m_labels.get()))
        return inExpression(m_expression.GetError());
    uint32_t value = 0;
    if (!m_expression.Reduce(symbol, value, trace)) {
        symbol = nullptr;
        return platform::RelayError(m_error, m_expression);
    }
    // Reduce yields the whole value, and the constant part is what remains after the symbol's
    // value, in wrapping 32-bit arithmetic. For example, with label L at 0x100, "L-2" has whole
    // value 0xFE and gives 0xFFFFFFFE.
    constant = symbol != nullptr ? value - symbol->GetValue() : value;
    return true;
}

void CAsmContext::AddDependency(std::string_view fileName) {
    m_dependencies.emplace_back(fileName);
}

bool CAsmContext::WriteSymbols(CSymbolCache& cache, uint8_t dependencyClass) {
    // The labels are put in order before the records' room is taken, so
    // that the room the sort needed for a while can serve the records; the
    // index of the labels, of no more use, lends its room to the sort first.
    m_labels->ReleaseIndex();
    m_labels->Order();
    m_registers->Order();
    // Room is reserved for one record per label, register and dependency name, even when
    // dependencyClass is 0 and the names are not written.
    cache.Reserve(std::size_t(m_labels->GetSize() + m_registers->GetSize()) +
                  m_dependencies.size());
    if (!m_labels->WriteAll(cache))
        return platform::RelayError(m_error, *m_labels);
    if (!m_registers->WriteAll(cache))
        return platform::RelayError(m_error, *m_registers);
    if (dependencyClass == 0)
        return true;
    for (const std::string& name : m_dependencies) {
        if (!cache.AddSimpleSymbol(name, 0, 0, dependencyClass))
            return platform::RelayError(m_error, cache);
    }
    return true;
}
