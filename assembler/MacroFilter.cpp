/*
 * Reads the lines of one macro definition and sorts each by its directive. Plain lines and code or
 * data directives go into the definition's body. .endm and .exitm act on the filter itself, .macro
 * is refused, and every other directive goes down the chain through PassDown. At .endm the
 * definition is moved to the macro list and the filter is marked finished.
 */
#include "assembler/MacroFilter.h"

#include "assembler/MacroDefinition.h"
#include "assembler/SourceLine.h"
#include "platform/Format.h"

CMacroFilter::CMacroFilter(std::unique_ptr<CMacroDefinition> definition, const CSourceLine& origin)
    : CSourceFilter(definition->GetName(), origin), m_definition(std::move(definition)) {}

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

Flow CMacroFilter::FilterSourceLine(CSourceLine& line) {
    const int directive = line.GetDirective();
    // A directive handed down is listed where it takes effect; listing it
    // here as well would show it twice.
    if (!PassesDown(directive))
        line.List();
    // After .exitm these lines are still listed but no longer collected, up to .endm. After .endm
    // the definition has been moved out, so the null check also stops collection.
    if (directive == Directive::None || IsBodyDirective(directive)) {
        if (!m_stopCollecting && m_definition != nullptr)
            m_definition->AddLine(line);
        return Flow::GoOn;
    }
    switch (directive) {
    case Directive::Endm:
        // The move leaves m_definition null, which is what the checks above rely on once the
        // definition has been handed over.
        if (m_definition != nullptr)
            CMacroDefinition::AddToList(std::move(m_definition));
        m_stopCollecting = true;
        SetFinished();
        return Flow::GoOn;
    case Directive::Exitm:
        m_stopCollecting = true;
        return Flow::GoOn;
    case Directive::Macro:
        return line.Error(1004, "Nested macros not allowed");
    default:
        return PassDown(line);
    }
}

// Must stay the exact complement of the cases FilterSourceLine keeps for itself. Otherwise the
// listing at its top would show a line twice or not at all.
bool CMacroFilter::PassesDown(int directive) {
    return directive != Directive::None && !IsBodyDirective(directive) &&
           directive != Directive::Endm && directive != Directive::Exitm &&
           directive != Directive::Macro;
}

std::string CMacroFilter::UnclosedMessage() const {
    return platform::Format("Macro %s not closed: .endm missing", GetName().c_str());
}
