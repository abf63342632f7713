#pragma once
#include "platform/ErrorText.h"

class CSourceLine;

// Where the filter chain hands every line that all its filters let through
// (the driver's dispatcher), so the filters need not know who reads them.
class CLineSink {
public:
    virtual ~CLineSink() = default;
    virtual Flow DispatchLine(CSourceLine& line) = 0;
};
