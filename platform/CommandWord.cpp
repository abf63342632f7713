/*
 * Names are checked against the word rule, and the answer is the first rule broken, as a phrase,
 * or empty when none is. Emptiness is tested first, then the first delimiter in the name, then the
 * length. CommandLoadNameProblem adds the leading-digit rule on top.
 */
#include "platform/CommandWord.h"

#include <algorithm>

#include "platform/Format.h"

namespace platform {

namespace {

// Whitespace is named in words, since a quoted blank or line break would not show in a message;
// other delimiters are quoted, as '='.
std::string DelimiterName(char c) {
    switch (c) {
    case ' ':
        return "a blank";
    case '\t':
        return "a tab";
    case '\n':
    case '\r':
        return "a line break";
    default:
        return Format("'%c'", c);
    }
}

} // namespace

std::string CommandWordProblem(std::string_view name) {
    if (name.empty())
        return "a name must not be empty";
    const auto delimiter = std::find_if(name.begin(), name.end(), IsCommandDelimiter);
    if (delimiter != name.end())
        return "a name must not hold " + DelimiterName(*delimiter);
    // With kMaxCommandWord at 1023, a 1024-character name fails.
    if (name.size() > kMaxCommandWord)
        return Format("a name must not be longer than %d characters", int(kMaxCommandWord));
    return std::string();
}

std::string CommandLoadNameProblem(std::string_view name) {
    std::string problem = CommandWordProblem(name);
    // front() is reached only after the word check passed, which has ruled out an empty name.
    if (problem.empty() && IsCommandDigit(name.front()))
        problem = "a section's load= reads a name that begins with a digit as an address";
    return problem;
}

} // namespace platform
