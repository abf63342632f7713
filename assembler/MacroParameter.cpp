#include "assembler/MacroParameter.h"

CMacroParameter::CMacroParameter(std::string text)
    : m_text(std::move(text)), m_pattern(":" + m_text + ":") {}

void CMacroParameter::Replace(std::string& text, const CMacroParameter& argument) const {
    const std::string& replacement = argument.GetText();
    std::string::size_type position = text.find(m_pattern);
    while (position != std::string::npos) {
        text.replace(position, m_pattern.size(), replacement);
        position = text.find(m_pattern, position + replacement.size());
    }
}
