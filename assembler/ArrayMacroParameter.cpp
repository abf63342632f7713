/*
 * Splits a comma-separated macro parameter or argument list into owned items, checking names
 * against the label rules and refusing blank arguments.
 */
#include "assembler/ArrayMacroParameter.h"

#include "assembler/AsmSyntax.h"

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && CAsmSyntax::IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && CAsmSyntax::IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool CArrayMacroParameter::Parse(std::string_view text, Mode mode) {
    // Any earlier list is dropped first, so a failed parse leaves only the items that came before
    // the bad one.
    RemoveAll();
    text = Trim(text);
    if (text.empty())
        return true;
    for (;;) {
        const std::string_view::size_type comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // The length is measured before trimming, so surrounding blanks count toward the limit.
        if (item.size() > kMaxItemLength) {
            m_error.Set("Parameter list too long");
            return false;
        }
        if (!AddParameter(item, mode))
            return false;
        // Only the last item has no comma after it; in argument mode "a," yields a blank second
        // item, which AddParameter refuses.
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

bool CArrayMacroParameter::AddParameter(std::string_view item, Mode mode) {
    std::string text;
    if (mode == Mode::Names) {
        std::string error;
        if (!CAsmSyntax::ParseLabel(item, text, error)) {
            m_error.Set(error);
            return false;
        }
    } else {
        text = std::string(Trim(item));
        if (text.empty()) {
            m_error.Set("Parameters cannot be blank");
            return false;
        }
    }
    Add(std::make_unique<CMacroParameter>(std::move(text)));
    return true;
}
