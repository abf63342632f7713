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
    explicit CMacroDefinition(CArrayMacroDefinition* macroList) : m_macroList(macroList) {}
    CMacroDefinition(const CMacroDefinition&) = delete;
    CMacroDefinition& operator=(const CMacroDefinition&) = delete;

    // The name (label rules) and the parameter names of the .macro line.
    bool Init(std::string_view name, std::string_view parameterText);
    // Appends a copy of a body line.
    int AddLine(const CSourceLine& line);
    // Hands the finished definition to its macro list.
    static int AddToList(std::unique_ptr<CMacroDefinition> definition);
    bool IsNamed(const CSourceLine& line) const;

    // One call: the arguments replace the parameters in every body line,
    // which then goes to the line assembler (or expands a nested call).
    // Answers go on (1) or stop (0).
    int Expand(CSourceLine& call);
    int Substitute(CSourceLine& carrier, const std::string& text,
                   const CArrayMacroParameter& arguments);

    void Clear();
    const std::string& GetName() const { return m_name; }
    int GetParameterCount() const { return m_parameters.GetSize(); }
    const CArraySourceLine& GetBody() const { return m_body; }
    std::string GetError() { return m_lastError.Take(); }

private:
    platform::ErrorText m_lastError;
    std::string m_name;
    CArraySourceLine m_body;
    CArrayMacroDefinition* m_macroList = nullptr;
    CArrayMacroParameter m_parameters;
    // The text of the line being substituted, kept between lines to spare
    // an allocation per expanded line.
    std::string m_expanded;
};
