#pragma once

class CSourceLine;

// Whoever hands lines to the line assembler (the driver): a line asks it to
// list or to assemble it. Both answer go on (non-zero) or stop (zero).
class CSourceLineOwner {
public:
    virtual ~CSourceLineOwner() = default;
    virtual int ListLine(CSourceLine& line) = 0;
    virtual int AssembleLine(CSourceLine& line) = 0;
};
