#include "assembler/MacroFilter.h"

#include "assembler/MacroDefinition.h"
#include "assembler/SourceLine.h"
#include "platform/Format.h"

CMacroFilter::CMacroFilter(std::unique_ptr<CMacroDefinition> definition, const CSourceLine& origin)
    : CSourceFilter(definition->GetName(), origin), m_pDefinition(std::move(definition)) {}

CMacroFilter::~CMacroFilter() = default;

bool CMacroFilter::IsBodyDirective(int directive) {
    switch (directive) {
    case Directive::Word:
    case Directive::Byte:
    case Directive::String:
    case Directive::Bss:
    case Directive::Usect:
    case Directive::Even:
    case Directive::Align:
    case Directive::Text:
    case Directive::Data:
    case Directive::Sect:
    case Directive::Def:
    case Directive::Ref:
    case Directive::Global:
    case Directive::Newblock:
        return true;
    default:
        return false;
    }
}

int CMacroFilter::FilterSourceLine(CSourceLine& line) {
    const int directive = line.GetDirective();
    // A directive handed down is listed where it takes effect; listing it
    // here as well would show it twice.
    if (!PassesDown(directive))
        line.List();
    if (directive == Directive::None || IsBodyDirective(directive)) {
        if (!m_stopCollecting && m_pDefinition != nullptr)
            m_pDefinition->AddLine(line);
        return 1;
    }
    switch (directive) {
    case Directive::Endm:
        if (m_pDefinition != nullptr)
            CMacroDefinition::AddToList(std::move(m_pDefinition));
        m_stopCollecting = true;
        SetFinished();
        return 1;
    case Directive::Exitm:
        m_stopCollecting = true;
        return 1;
    case Directive::Macro:
        return line.Error(1004, "Nested macros not allowed");
    default:
        return PassDown(line);
    }
}

bool CMacroFilter::PassesDown(int directive) {
    return directive != Directive::None && !IsBodyDirective(directive) &&
           directive != Directive::Endm && directive != Directive::Exitm &&
           directive != Directive::Macro;
}

std::string CMacroFilter::UnclosedMessage() const {
    return platform::Format("Macro %s not closed: .endm missing", GetName().c_str());
}
