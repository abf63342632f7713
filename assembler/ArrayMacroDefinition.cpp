/*
 * Keeps the run's macros and expands the macro that a line's mnemonic names, while limiting how
 * deep calls may nest and how many expanded lines a run may make. A driver line enters through
 * ExpandCall, which lists the call line. Each line of an expansion comes back through
 * DispatchExpandedLine, which either expands a nested call or assembles the line.
 * CountExpandedLine charges every expanded line against one budget for the whole run.
 */
#include "assembler/ArrayMacroDefinition.h"

#include "assembler/SourceLine.h"
#include "platform/Format.h"

void CArrayMacroDefinition::Add(std::unique_ptr<CMacroDefinition> definition) {
    // try_emplace keeps the first definition of a name, so a later definition under that name is
    // owned here but never found.
    m_byName.try_emplace(definition->GetName(), definition.get());
    COwningArray<CMacroDefinition>::Add(std::move(definition));
}

CMacroDefinition* CArrayMacroDefinition::Find(const std::string& name) const {
    if (m_byName.empty())
        return nullptr;
    const auto found = m_byName.find(name);
    return found != m_byName.end() ? found->second : nullptr;
}

Flow CArrayMacroDefinition::ExpandCall(CSourceLine& line, bool& wasCall) {
    return Expand(line, wasCall, true);
}

Flow CArrayMacroDefinition::Expand(CSourceLine& line, bool& wasCall, bool listCall) {
    wasCall = false;
    CMacroDefinition* definition = line.HasMnemonic() ? Find(line.GetMnemonic()) : nullptr;
    if (definition == nullptr)
        return Flow::GoOn;
    if (listCall)
        line.List();
    WarnLabelDropped(line);
    // The level rises before the check and falls on every way out, so a refused call leaves it
    // unchanged; with a limit of 16, the seventeenth nested call is refused.
    if (++m_nestingLevel > kMaxNestingLevel) {
        const Flow goOn = line.Error(1004, "Too many macro nesting levels");
        --m_nestingLevel;
        return goOn;
    }
    const Flow goOn = definition->Expand(line);
    --m_nestingLevel;
    if (ShouldStop(goOn)) {
        platform::RelayError(m_error, *definition);
        return Flow::Stop;
    }
    wasCall = true;
    return Flow::GoOn;
}

// The call line itself is never assembled: its label would vanish unseen.
void CArrayMacroDefinition::WarnLabelDropped(CSourceLine& line) {
    if (!line.HasLabel())
        return;
    line.Warning(kLabelDroppedWarning,
                 platform::Format("Label %s on a macro call is dropped", line.GetLabel().c_str()),
                 "Put the label on a line of its own before the call");
}

Flow CArrayMacroDefinition::DispatchExpandedLine(CSourceLine& line) {
    bool wasCall = false;
    if (ShouldStop(Expand(line, wasCall, false)))
        return Flow::Stop;
    // A line that was a call has already been expanded, so it must not also go to the line
    // assembler.
    return wasCall ? Flow::GoOn : line.Assemble();
}

Flow CArrayMacroDefinition::CountExpandedLine(CSourceLine& call) {
    if (++m_expandedLines <= kMaxExpandedLines)
        return Flow::GoOn;
    const std::string message =
        platform::Format("Macro expansions exceed %ld lines", kMaxExpandedLines);
    m_error.Set(message);
    static_cast<void>(call.Error(1004, message));
    return Flow::Stop;
}

void CArrayMacroDefinition::RemoveAll() {
    m_byName.clear();
    DeleteAll();
}
