#pragma once
#include "platform/ErrorText.h"

class CSourceLine;

// Whoever hands lines to the line assembler (the driver): a line asks it to
// list or to assemble it.
class CSourceLineOwner {
public:
    virtual ~CSourceLineOwner() = default;
    virtual void ListLine(CSourceLine& line) = 0;
    virtual Flow AssembleLine(CSourceLine& line) = 0;
};
