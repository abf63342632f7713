#pragma once
// Every macro of a run, in the order in which its definition was completed.
// A call names the first macro of its name: a later definition under the
// same name is never called.
#include <memory>
#include <string>
#include <unordered_map>

#include "assembler/MacroDefinition.h"
#include "platform/ErrorText.h"
#include "platform/OwningArray.h"

class CSourceLine;

class CArrayMacroDefinition : public COwningArray<CMacroDefinition> {
public:
    // At most this many expansions are in progress at a time.
    static constexpr int kMaxNestingLevel = 16;
    // Expanded lines a run may make in all. Nested calls multiply, so a
    // few short macros could otherwise keep the assembler busy for hours
    // with lines that emit nothing; a real program stays far below this.
    static constexpr long kMaxExpandedLines = 1000000;
    // A label on a call line: it is not defined.
    static constexpr int kLabelDroppedWarning = 2010;

    CArrayMacroDefinition() = default;

    void Add(std::unique_ptr<CMacroDefinition> definition);
    // The macro that a line with this mnemonic calls, or null.
    [[nodiscard]] CMacroDefinition* Find(const std::string& name) const;

    // A line from the driver: when it calls a macro, the call is listed and
    // expanded.
    Flow ExpandCall(CSourceLine& line, bool& wasCall);
    Flow Expand(CSourceLine& line, bool& wasCall, bool listCall);
    // An expanded line: a nested call, or the line assembler.
    Flow DispatchExpandedLine(CSourceLine& line);
    // Counts one more expanded line; past the run's budget the call is
    // reported (error 1004) and the answer is stop.
    Flow CountExpandedLine(CSourceLine& call);

    void RemoveAll();
    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    static void WarnLabelDropped(CSourceLine& line);

    // Name to the first definition of that name: every line is looked up.
    std::unordered_map<std::string, CMacroDefinition*> m_byName;
    platform::ErrorText m_error;
    int m_nestingLevel = 0;
    long m_expandedLines = 0;
};
