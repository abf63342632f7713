/*
 * Converts and compares text with ASCII-only case folding; bytes outside A–Z and a–z pass
 * unchanged. AsciiCompareNoCase is the single comparison: equality, prefix, suffix and search all
 * reach it through AsciiEqualNoCase, so every test agrees on which characters match.
 */
#include "platform/AsciiCase.h"

#include <algorithm>

namespace platform {

std::string AsciiToUpper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), AsciiUpper);
    return result;
}

std::string AsciiToLower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), AsciiLower);
    return result;
}

int AsciiCompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Cast to unsigned char so bytes above 127 order after ASCII ones instead of as negative
        // values.
        const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // Equal up to the shorter length: the shorter orders first, so "ab" against "ABC" gives -1.
    return a.size() < b.size() ? -1 : 1;
}

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && AsciiCompareNoCase(a, b) == 0;
}

bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && AsciiEqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool AsciiEndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           AsciiEqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string_view::size_type AsciiFindNoCase(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size())
        return std::string_view::npos;
    // Tries each start in turn; an empty needle matches at 0, even in empty text.
    for (std::size_t i = 0; i + needle.size() <= text.size(); ++i)
        if (AsciiEqualNoCase(text.substr(i, needle.size()), needle))
            return i;
    return std::string_view::npos;
}

} // namespace platform
