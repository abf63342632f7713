#pragma once
// One macro: its name, its parameter names and the copies of its body lines.
#include <memory>
#include <string>
#include <string_view>

#include "assembler/ArrayMacroParameter.h"
#include "assembler/ArraySourceLine.h"
#include "platform/ErrorText.h"

class CArrayMacroDefinition;
class CSourceLine;

class CMacroDefinition {
public:
    // Longest text a body line may grow to by substitution: its three fields
    // at their limit and the blanks between them (or its own length, when
    // the line as written is longer). An argument may hold patterns of later
    // parameters, so each parameter could multiply the line: the limit ends
    // that before the text outgrows the memory.
    static constexpr std::size_t kMaxSubstitutedLength = 3 * CSourceLine::kMaxFieldLength + 2;

    explicit CMacroDefinition(CArrayMacroDefinition* macroList) : m_macroList(macroList) {}
    CMacroDefinition(const CMacroDefinition&) = delete;
    CMacroDefinition& operator=(const CMacroDefinition&) = delete;

    // The name (label rules) and the parameter names of the .macro line.
    [[nodiscard]] bool Init(std::string_view name, std::string_view parameterText);
    // Appends a copy of a body line.
    void AddLine(const CSourceLine& line);
    // Hands the finished definition to its macro list.
    static void AddToList(std::unique_ptr<CMacroDefinition> definition);

    // One call: the arguments replace the parameters in every body line,
    // which then goes to the line assembler (or expands a nested call).
    Flow Expand(CSourceLine& call);
    Flow Substitute(CSourceLine& carrier, const std::string& text,
                    const CArrayMacroParameter& arguments);

    void Clear();
    const std::string& GetName() const { return m_name; }
    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    platform::ErrorText m_error;
    std::string m_name;
    CArraySourceLine m_body;
    CArrayMacroDefinition* m_macroList = nullptr;
    CArrayMacroParameter m_parameters;
    // The text of the line being substituted and the buffer a replacement
    // is built in, kept between lines to spare allocations per line.
    std::string m_expanded;
    std::string m_scratch;
};
