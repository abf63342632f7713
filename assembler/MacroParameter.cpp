/*
 * Substitutes a macro call's argument for every ":name:" occurrence of a parameter in a body line,
 * within a length limit.
 */
#include "assembler/MacroParameter.h"

CMacroParameter::CMacroParameter(std::string text)
    : m_text(std::move(text)), m_pattern(":" + m_text + ":") {}

bool CMacroParameter::Replace(std::string& text, const CMacroParameter& argument, std::size_t limit,
                              std::string& scratch) const {
    const std::string& replacement = argument.GetText();
    std::string::size_type position = text.find(m_pattern);
    if (position == std::string::npos)
        return true;
    scratch.clear();
    std::string::size_type copied = 0;
    while (position != std::string::npos) {
        scratch.append(text, copied, position - copied);
        scratch.append(replacement);
        copied = position + m_pattern.size();
        // What is left of the text comes on top of what was built.
        if (scratch.size() + (text.size() - copied) > limit)
            return false;
        position = text.find(m_pattern, copied);
    }
    scratch.append(text, copied, std::string::npos);
    // The swap leaves the old text in scratch, so its storage is reused by the next call.
    text.swap(scratch);
    return true;
}
