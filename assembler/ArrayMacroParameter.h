#pragma once
// A macro's parameter names, or the arguments of one call, in order.
#include <string>
#include <string_view>

#include "assembler/MacroParameter.h"
#include "platform/ErrorText.h"
#include "platform/OwningArray.h"

class CArrayMacroParameter : public COwningArray<CMacroParameter> {
public:
    enum class Mode { Names, Arguments };

    // Longest item, blanks included, that a list may hold.
    static constexpr std::size_t kMaxItemLength = 127;

    // Splits the text at every ',' (quotes give no protection). Names must
    // follow the label rules; arguments must not be blank. An empty text is
    // an empty list.
    [[nodiscard]] bool Parse(std::string_view text, Mode mode);
    [[nodiscard]] bool AddParameter(std::string_view item, Mode mode);

    void RemoveAll() { DeleteAll(); }
    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    platform::ErrorText m_error;
};
