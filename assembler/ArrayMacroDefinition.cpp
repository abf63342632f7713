#include "assembler/ArrayMacroDefinition.h"

#include "assembler/SourceLine.h"
#include "platform/Format.h"

void CArrayMacroDefinition::Add(std::unique_ptr<CMacroDefinition> definition) {
    m_byName.try_emplace(definition->GetName(), definition.get());
    m_definitions.push_back(std::move(definition));
}

CMacroDefinition* CArrayMacroDefinition::Find(const std::string& name) const {
    if (m_byName.empty())
        return nullptr;
    const auto found = m_byName.find(name);
    return found != m_byName.end() ? found->second : nullptr;
}

int CArrayMacroDefinition::ExpandCall(CSourceLine& line, bool& wasCall) {
    return Expand(line, wasCall, true);
}

int CArrayMacroDefinition::Expand(CSourceLine& line, bool& wasCall, bool listCall) {
    wasCall = false;
    CMacroDefinition* definition = line.HasMnemonic() ? Find(line.GetMnemonic()) : nullptr;
    if (definition == nullptr)
        return 1;
    if (listCall)
        line.List();
    if (++m_nestingLevel > kMaxNestingLevel) {
        const int goOn = line.Error(1004, "Too many macro nesting levels");
        --m_nestingLevel;
        return goOn;
    }
    const int goOn = definition->Expand(line);
    --m_nestingLevel;
    if (!goOn) {
        m_lastError.Set(definition->GetError());
        return 0;
    }
    wasCall = true;
    return 1;
}

int CArrayMacroDefinition::DispatchExpandedLine(CSourceLine& line) {
    bool wasCall = false;
    if (!Expand(line, wasCall, false))
        return 0;
    return wasCall ? 1 : line.Assemble();
}

int CArrayMacroDefinition::CountExpandedLine(CSourceLine& call) {
    if (++m_expandedLines <= kMaxExpandedLines)
        return 1;
    const std::string message =
        platform::Format("Macro expansions exceed %ld lines", kMaxExpandedLines);
    m_lastError.Set(message);
    call.Error(1004, message);
    return 0;
}

void CArrayMacroDefinition::RemoveAll() {
    m_byName.clear();
    m_definitions.clear();
}
