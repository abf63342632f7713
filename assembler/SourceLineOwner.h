#pragma once
#include <cstddef>
#include <string_view>

#include "platform/ErrorText.h"

class CSourceLine;

// Whoever hands lines to the line assembler (the driver): a line asks it to
// list or to assemble it.
class CSourceLineOwner {
public:
    virtual ~CSourceLineOwner() = default;
    virtual void ListLine(CSourceLine& line) = 0;
    virtual Flow AssembleLine(CSourceLine& line) = 0;
    // The line after the one just read begins with these name characters
    // (a label, perhaps): a hint only, which the owner may use to have what
    // the label needs fetched from memory while the line before it is
    // assembled.
    virtual void AnticipateLabel(std::string_view /*name*/) {}
    // The file being read has this many lines more that may define a
    // label: a hint, read before its first line, for sizing the labels'
    // tables once.
    virtual void AnticipateLabels(std::size_t /*count*/) {}
};
