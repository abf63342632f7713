#pragma once
// A macro's parameter names, or the arguments of one call, in order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/MacroParameter.h"
#include "platform/ErrorText.h"

class CArrayMacroParameter {
public:
    enum class Mode { Names, Arguments };

    // Longest item, blanks included, that a list may hold.
    static constexpr std::size_t kMaxItemLength = 127;

    // Splits the text at every ',' (quotes give no protection). Names must
    // follow the label rules; arguments must not be blank. An empty text is
    // an empty list.
    bool Parse(std::string_view text, Mode mode);
    bool AddParameter(std::string_view item, Mode mode);

    int GetSize() const { return static_cast<int>(m_parameters.size()); }
    const CMacroParameter& GetAt(int index) const {
        return *m_parameters[static_cast<std::size_t>(index)];
    }
    void RemoveAll() { m_parameters.clear(); }
    std::string GetError() { return m_lastError.Take(); }

private:
    std::vector<std::unique_ptr<CMacroParameter>> m_parameters;
    platform::ErrorText m_lastError;
};
