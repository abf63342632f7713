/*
 * Passes each line down the filter stack to the sink, then checks that blocks ended in nesting
 * order. m_depth counts the lines still on their way through the stack. Filters popped while a
 * line is on its way are kept alive until the outermost line returns.
 */
#include "assembler/ArraySourceFilter.h"

#include "assembler/LineSink.h"
#include "assembler/SourceLine.h"
#include "platform/Format.h"

Flow CArraySourceFilter::FilterLine(CSourceLine& line) {
    ++m_depth;
    const Flow passed = PassLine(line, GetSize());
    const Flow nested = CheckNesting(line);
    if (--m_depth == 0)
        m_removed.clear();
    // The nesting check runs even when passing the line asked to stop, so a finished block is
    // still removed; a stop from either step stops.
    return ShouldStop(passed) || ShouldStop(nested) ? Flow::Stop : Flow::GoOn;
}

Flow CArraySourceFilter::PassLine(CSourceLine& line, int index) {
    if (index > 0)
        return GetAt(index - 1)->FilterSourceLine(line);
    return m_sink != nullptr ? m_sink->DispatchLine(line) : Flow::GoOn;
}

void CArraySourceFilter::Push(std::unique_ptr<CSourceFilter> filter) {
    filter->SetStack(this, GetSize());
    Add(std::move(filter));
}

void CArraySourceFilter::Pop() {
    std::unique_ptr<CSourceFilter> top = RemoveAt(GetSize() - 1);
    // Outside any line (depth 0), the popped filter is destroyed at once.
    if (top && m_depth > 0)
        m_removed.push_back(std::move(top));
}

Flow CArraySourceFilter::CheckNesting(CSourceLine& line) {
    if (IsEmpty())
        return Flow::GoOn;
    if (GetAt(GetSize() - 1)->IsFinished())
        Pop();
    bool foundFinished = false;
    Flow goOn = Flow::GoOn;
    for (const auto& filter : *this) {
        if (!filter->IsFinished())
            continue;
        foundFinished = true;
        if (ShouldStop(line.Error(
                1006, platform::Format("Nesting error with %s", filter->GetName().c_str())))) {
            goOn = Flow::Stop;
            break;
        }
    }
    if (foundFinished)
        RemoveAll();
    return goOn;
}

void CArraySourceFilter::RemoveAll() {
    // Top first, so a filter never outlives one stacked above it.
    while (!IsEmpty())
        Pop();
    if (m_depth == 0)
        m_removed.clear();
}
