/*
 * Filters the lines of one conditional block, from the line that opened it to its .endif. A Set
 * call made after construction decides whether the first part is skipped. FilterSourceLine then
 * passes lines down only while the block is not skipping, lists the skipped ones, switches at each
 * .else of this block and finishes the filter at its .endif. Conditionals opened inside a skipped
 * part are counted in m_skippedDepth. Those met while not skipping are passed down like any other
 * line.
 */
#include "assembler/IfFilter.h"

#include "assembler/AsmContext.h"
#include "assembler/SourceLine.h"
#include "assembler/ValueFit.h"

namespace {

bool OpensBlock(const CSourceLine& line) {
    return line.IsDirective(Directive::If) || line.IsDirective(Directive::Ifdef) ||
           line.IsDirective(Directive::Ifndef);
}

} // namespace

CIfFilter::CIfFilter(CAsmContext* context, const CSourceLine& origin)
    : CSourceFilter(std::string(), origin), m_context(context) {}

// Example: for .if 0, .if 1, .else, .endif, .else, the inner .if raises m_skippedDepth to 1. The
// inner .else and .endif go to the first branch, and that .endif brings the depth back to 0. Only
// the last .else reaches the switch and ends skipping.
Flow CIfFilter::FilterSourceLine(CSourceLine& line) {
    if (m_skipping && m_skippedDepth > 0) {
        line.List();
        if (OpensBlock(line))
            ++m_skippedDepth;
        else if (line.IsDirective(Directive::Endif))
            --m_skippedDepth;
        return Flow::GoOn;
    }
    if (line.IsDirective(Directive::Else)) {
        line.List();
        m_skipping = !m_skipping;
        return Flow::GoOn;
    }
    if (line.IsDirective(Directive::Endif)) {
        line.List();
        m_skipping = true;
        SetFinished();
        return Flow::GoOn;
    }
    if (m_skipping) {
        line.List();
        if (OpensBlock(line))
            ++m_skippedDepth;
        return Flow::GoOn;
    }
    return PassDown(line);
}

std::string CIfFilter::UnclosedMessage() const {
    return "Conditional block not closed: .endif missing";
}

bool CIfFilter::SetCondition(const std::string& text, std::string* cutMessage) {
    uint32_t value = 0;
    if (m_context == nullptr) {
        m_error.Set("No assembly context");
        return false;
    }
    ValueTrace trace;
    const bool evaluated = m_context->EvaluateConstant(text, value, &trace);
    if (cutMessage != nullptr)
        *cutMessage = CutMessage(text, trace.cut);
    if (!evaluated)
        return platform::RelayError(m_error, *m_context);
    m_skipping = value == 0;
    return true;
}

void CIfFilter::SetDefined(const std::string& name) {
    // Without a context no name counts as defined, so .ifdef skips its first part and .ifndef
    // keeps it.
    m_skipping = m_context == nullptr || !m_context->IsConstant(name);
}

void CIfFilter::SetNotDefined(const std::string& name) {
    m_skipping = m_context != nullptr && m_context->IsConstant(name);
}
