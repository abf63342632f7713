#include "assembler/ArraySourceFilter.h"

#include "assembler/MacroExpander.h"
#include "assembler/SourceLine.h"
#include "platform/Format.h"

int CArraySourceFilter::FilterLine(CSourceLine& line) {
    ++m_depth;
    const int passed = PassLine(line, GetSize());
    const int nested = CheckNesting(line);
    if (--m_depth == 0)
        m_removed.clear();
    return passed && nested ? 1 : 0;
}

int CArraySourceFilter::PassLine(CSourceLine& line, int index) {
    if (index > 0)
        return m_filters[static_cast<std::size_t>(index - 1)]->FilterSourceLine(line);
    return m_owner != nullptr ? m_owner->DispatchLine(line) : 1;
}

void CArraySourceFilter::Push(std::unique_ptr<CSourceFilter> filter) {
    filter->SetStack(this, GetSize());
    m_filters.push_back(std::move(filter));
}

void CArraySourceFilter::Pop() {
    if (m_filters.empty())
        return;
    if (m_depth > 0)
        m_removed.push_back(std::move(m_filters.back()));
    m_filters.pop_back();
}

int CArraySourceFilter::CheckNesting(CSourceLine& line) {
    if (m_filters.empty())
        return 1;
    if (m_filters.back()->IsFinished())
        Pop();
    bool foundFinished = false;
    int goOn = 1;
    for (const auto& filter : m_filters) {
        if (!filter->IsFinished())
            continue;
        foundFinished = true;
        if (!line.Error(1006,
                        platform::Format("Nesting error with %s", filter->GetName().c_str()))) {
            goOn = 0;
            break;
        }
    }
    if (foundFinished)
        RemoveAll();
    return goOn;
}

void CArraySourceFilter::RemoveAll() {
    // Top first, so a filter never outlives one stacked above it.
    while (!m_filters.empty())
        Pop();
    if (m_depth == 0)
        m_removed.clear();
}
