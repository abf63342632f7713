#pragma once
// A macro parameter's name or a call's argument, with the ":name:" pattern
// that body lines use to refer to it.
#include <string>

#include "platform/ErrorText.h"

class CMacroParameter {
public:
    explicit CMacroParameter(std::string text);

    const std::string& GetText() const { return m_text; }
    // Every occurrence of the pattern in text becomes the argument's text,
    // in one pass over the text (scratch is the buffer it is built in).
    // Text put in is not searched again, so an argument that contains the
    // pattern cannot make the replacement run without end. False, with the
    // text as it was, when the result would pass limit characters.
    [[nodiscard]] bool Replace(std::string& text, const CMacroParameter& argument,
                               std::size_t limit, std::string& scratch) const;
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    platform::ErrorText m_error;
    std::string m_text;
    std::string m_pattern;
};
