#pragma once
// Every name that one source defines or declares: constants (.equ, .set,
// -d), registers and register aliases, labels with their declarations (.def,
// .global, .ref), and the names of the included files for the -e symbols.
// Evaluates expressions against these names and writes its symbols into the
// object's symbol table.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/ArrayAsmSymbol.h"
#include "assembler/ArrayExpressionToken.h"
#include "platform/ErrorText.h"

class CSymbolCache;

class CAsmContext {
public:
    CAsmContext();
    ~CAsmContext();
    CAsmContext(const CAsmContext&) = delete;
    CAsmContext& operator=(const CAsmContext&) = delete;

    // Deletes all symbols and dependency names and creates the three empty
    // lists; run for every source before the registers are defined.
    void Open();

    // "Register %s already exists"; builtIn gives a register (kind 2), else
    // a register alias (kind 3).
    [[nodiscard]] bool DefineRegister(std::string_view name, uint32_t number, bool builtIn);
    // "Register %s is not defined".
    bool GetRegister(std::string_view name, uint32_t& number);
    // .equ and .set: a constant, or a register alias when valueText is
    // exactly a register's name. A name that is a constant, a label or a
    // declaration (.def, .ref, .global) is refused; a register alias may
    // take the name of a constant and the other way round. A value beyond 32 bits is kept cut, and
    // *cutMessage (when given) receives the text of warning 2007 for it, also
    // when the cut made the evaluation fail.
    [[nodiscard]] bool DefineConstant(std::string_view name, std::string_view valueText,
                                      std::string* cutMessage = nullptr);
    // -d: refused when any symbol has the name.
    [[nodiscard]] bool DefineConstantValue(std::string_view name, uint32_t value);
    bool IsConstant(std::string_view name) const;

    // The label list only.
    [[nodiscard]] CAsmSymbol* FindLabel(std::string_view name) const;
    // Has the place of name in the label list fetched from memory: a hint.
    void PrefetchLabel(std::string_view name) const { m_labels->Prefetch(name); }
    // Room for this many labels more, made at once.
    void ReserveLabels(std::size_t count) { m_labels->Reserve(count); }
    // Constants first, then registers, then labels.
    [[nodiscard]] CAsmSymbol* FindSymbol(std::string_view name) const;

    // .def, .ref, .global: refused when any symbol has the name.
    [[nodiscard]] bool DeclareDef(std::string_view name);
    [[nodiscard]] bool DeclareRef(std::string_view name);
    [[nodiscard]] bool DeclareGlobal(std::string_view name);

    // A declaration (.def/.global) turns into an exported label; otherwise a
    // new label. Any other existing symbol refuses the label.
    [[nodiscard]] bool DefineLabel(std::string_view name, uint32_t address, uint16_t section);
    [[nodiscard]] bool DefineTypedLabel(std::string_view name, uint32_t address, uint16_t section,
                                        std::string_view typeText, uint32_t size);

    // .global names never defined become external references. Always TRUE.
    bool ConvertGlobals();

    // An expression whose names are all constants; value 0 on failure.
    // trace (when given) receives the value as written, beside its 32 bits,
    // and what was cut beyond 32 bits on the way (also on failure).
    [[nodiscard]] bool EvaluateConstant(std::string_view text, uint32_t& value,
                                        ValueTrace* trace = nullptr);
    // A relocatable value: one label-list symbol (or none) and the constant
    // part (the value minus the symbol's value). On failure, *malformed
    // (when given) tells whether the text is no expression at all, as
    // against names that are not labels (yet) or cannot be combined.
    // trace (when given) receives the whole value as written, the symbol's
    // value included, and what was cut beyond 32 bits on the way.
    [[nodiscard]] bool Evaluate(std::string_view text, CAsmSymbol*& symbol, uint32_t& constant,
                                bool* malformed = nullptr, ValueTrace* trace = nullptr);

    void AddDependency(std::string_view fileName);
    const std::vector<std::string>& GetDependencies() const { return m_dependencies; }

    // Labels, then registers, then (dependencyClass not 0) the dependency
    // names in order of inclusion.
    [[nodiscard]] bool WriteSymbols(CSymbolCache& cache, uint8_t dependencyClass);

    [[nodiscard]] std::string GetError() { return m_error.Take(); }
    void ClearError() { m_error.Clear(); }

    CArrayAsmSymbol* GetConstants() const { return m_constants.get(); }
    CArrayAsmSymbol* GetRegisters() const { return m_registers.get(); }

    // The refusal of a name that already exists, by the existing kind:
    // "Label %s already defined as constant" and the others.
    [[nodiscard]] static std::string ExistingNameMessage(const CAsmSymbol& existing,
                                                         std::string_view name);

private:
    bool Fail(std::string message);
    [[nodiscard]] bool Declare(std::string_view name, int kind);
    [[nodiscard]] CAsmSymbol* DefineLabelSymbol(std::string_view name, uint32_t address,
                                                uint16_t section);

    platform::ErrorText m_error;
    std::unique_ptr<CArrayAsmSymbol> m_constants;
    std::unique_ptr<CArrayAsmSymbol> m_registers;
    std::unique_ptr<CArrayAsmSymbol> m_labels;
    std::vector<std::string> m_dependencies;
    // Labels declared by .global and not (yet) defined: ConvertGlobals need
    // not walk the labels when there are none.
    std::size_t m_globalDeclarations = 0;
    CArrayExpressionToken m_expression; // reused by every evaluation
};
