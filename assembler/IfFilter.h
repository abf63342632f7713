#pragma once
// A conditional block (.if, .ifdef, .ifndef up to its .endif): lines are
// handed down while the condition holds and only listed while it does not;
// each .else switches.
#include <cstdint>
#include <string>

#include "assembler/SourceFilter.h"

class CAsmContext;
class CSourceLine;

class CIfFilter : public CSourceFilter {
public:
    // origin: the line that opened the block, for the error when the source
    // ends before its .endif.
    CIfFilter(CAsmContext* context, const CSourceLine& origin);

    int FilterSourceLine(CSourceLine& line) override;
    std::string UnclosedMessage() const override;

    // .if: the operands as an absolute expression; false when it cannot be
    // evaluated (the reason in GetError).
    bool SetCondition(const std::string& text);
    // .ifdef / .ifndef: whether a constant of that name exists.
    int SetDefined(const std::string& name);
    int SetNotDefined(const std::string& name);

    bool IsSkipping() const { return m_skipping; }
    uint32_t GetConditionValue() const { return m_conditionValue; }

private:
    bool m_skipping = false;
    uint32_t m_conditionValue = 0;
    CAsmContext* m_context = nullptr;
    // Blocks opened inside the skipped part of this one and not yet closed:
    // their .else and .endif belong to them, not to this block.
    int m_skippedDepth = 0;
};
