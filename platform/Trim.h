#pragma once
// White space at the ends of a text, as the C library's isspace knows it in
// the "C" locale: blank, tab, line feed, vertical tab, form feed, return.
#include <string_view>

#include "platform/Scan.h"

namespace platform {

inline std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsScanSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

inline std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsScanSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

inline std::string_view Trim(std::string_view text) {
    return TrimRight(TrimLeft(text));
}

} // namespace platform
