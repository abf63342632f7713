/*
 * Holds one macro and expands its calls. Init reads the name and the parameter names, AddLine
 * copies body lines, and AddToList moves the finished definition into the list it was created
 * with. Expand parses and counts the call's arguments. Then, for each body line, it has the list
 * count the line, lets Substitute put the replaced text into a carrier line, and dispatches that
 * carrier through the macro list. m_expanded and m_scratch carry the text between these steps.
 */
#include "assembler/MacroDefinition.h"

#include <algorithm>

#include "assembler/ArrayMacroDefinition.h"
#include "assembler/AsmSyntax.h"
#include "assembler/SourceLine.h"
#include "platform/Format.h"

bool CMacroDefinition::Init(std::string_view name, std::string_view parameterText) {
    // The parameter and body lists start empty, so a definition initialized again keeps nothing of
    // the earlier .macro line.
    Clear();
    std::string error;
    if (!CAsmSyntax::ParseLabel(name, m_name, error)) {
        m_error.Set(error);
        return false;
    }
    if (!m_parameters.Parse(parameterText, CArrayMacroParameter::Mode::Names))
        return platform::RelayError(m_error, m_parameters);
    return true;
}

void CMacroDefinition::AddLine(const CSourceLine& line) {
    m_body.Add(line.Clone());
}

void CMacroDefinition::AddToList(std::unique_ptr<CMacroDefinition> definition) {
    // A definition made without a list is not kept: the unique_ptr destroys it on return.
    CArrayMacroDefinition* list = definition->m_macroList;
    if (list != nullptr)
        list->Add(std::move(definition));
}

Flow CMacroDefinition::Expand(CSourceLine& call) {
    CArrayMacroParameter arguments;
    if (!arguments.Parse(call.GetOperands(), CArrayMacroParameter::Mode::Arguments))
        return call.Error(1005, arguments.GetError());
    // Example: a macro with two parameters called with three arguments gets error 1005, "2
    // parameters defined, 3 used".
    if (arguments.GetSize() != m_parameters.GetSize())
        return call.Error(1005, platform::Format("%d parameters defined, %d used",
                                                 m_parameters.GetSize(), arguments.GetSize()));
    // One carrier cloned from the call takes the text of each body line in turn and is what gets
    // dispatched.
    const std::unique_ptr<CSourceLine> carrier = call.CloneOrigin();
    for (const auto& bodyLine : m_body) {
        // The list counts each expanded line before it is made, so its limit stops the expansion
        // before the line that would pass it.
        if (m_macroList != nullptr && ShouldStop(m_macroList->CountExpandedLine(call))) {
            platform::RelayError(m_error, *m_macroList);
            return Flow::Stop;
        }
        if (ShouldStop(Substitute(*carrier, bodyLine->GetText(), arguments)))
            return Flow::Stop;
        if (m_macroList == nullptr) {
            m_error.Set("Macro is not in a macro list");
            return Flow::Stop;
        }
        if (ShouldStop(m_macroList->DispatchExpandedLine(*carrier))) {
            platform::RelayError(m_error, *m_macroList);
            return Flow::Stop;
        }
    }
    return Flow::GoOn;
}

Flow CMacroDefinition::Substitute(CSourceLine& carrier, const std::string& text,
                                  const CArrayMacroParameter& arguments) {
    m_expanded = text;
    // A line without parameters to replace, or without any ':' in it, is set unchanged.
    if (m_parameters.GetSize() > 0 && m_expanded.find(':') != std::string::npos) {
        // A body line already longer than kMaxSubstitutedLength may grow only up to its own
        // length.
        const std::size_t limit = std::max(text.size(), kMaxSubstitutedLength);
        for (int index = 0; index < m_parameters.GetSize(); ++index) {
            if (!m_parameters.GetAt(index)->Replace(m_expanded, *arguments.GetAt(index), limit,
                                                    m_scratch)) {
                // The line is dropped: a blank carrier assembles nothing.
                const Flow goOn = carrier.Error(
                    1001, platform::Format("Macro arguments make the line longer than %d "
                                           "characters",
                                           int(limit)));
                // After an error that does not stop the run, the carrier is blanked and the
                // expansion goes on with the next body line.
                return ShouldStop(goOn) ? goOn : carrier.SetText(std::string_view());
            }
        }
        // A ':' still in the line after every parameter was replaced is reported as error 1005.
        // Unless that stops the run, the line is still set as expanded.
        if (m_expanded.find(':') != std::string::npos &&
            ShouldStop(carrier.Error(1005, "Unable to replace all parameters")))
            return Flow::Stop;
    }
    return carrier.SetText(m_expanded);
}

void CMacroDefinition::Clear() {
    m_parameters.RemoveAll();
    m_body.RemoveAll();
}
