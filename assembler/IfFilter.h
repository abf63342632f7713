#pragma once
// A conditional block (.if, .ifdef, .ifndef up to its .endif): lines are
// handed down while the condition holds and only listed while it does not;
// each .else switches.
#include <string>

#include "assembler/SourceFilter.h"

class CAsmContext;
class CSourceLine;

class CIfFilter : public CSourceFilter {
public:
    // origin: the line that opened the block, for the error when the source
    // ends before its .endif.
    CIfFilter(CAsmContext* context, const CSourceLine& origin);

    Flow FilterSourceLine(CSourceLine& line) override;
    [[nodiscard]] std::string UnclosedMessage() const override;

    // .if: the operands as an absolute expression; false when it cannot be
    // evaluated (the reason in GetError). A value beyond 32 bits is taken
    // cut, and *cutMessage receives the text of warning 2007 for it, also
    // when the cut made the evaluation fail (a division by zero).
    [[nodiscard]] bool SetCondition(const std::string& text, std::string* cutMessage = nullptr);
    // .ifdef / .ifndef: whether a constant of that name exists.
    void SetDefined(const std::string& name);
    void SetNotDefined(const std::string& name);

private:
    bool m_skipping = false;
    CAsmContext* m_context = nullptr;
    // Blocks opened inside the skipped part of this one and not yet closed:
    // their .else and .endif belong to them, not to this block.
    int m_skippedDepth = 0;
};
