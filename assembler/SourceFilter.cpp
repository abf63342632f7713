/*
 * Keeps what all filters share: their name, the opening line's file and number for error 1006, and
 * their place in the stack for passing lines down.
 */
#include "assembler/SourceFilter.h"

#include "assembler/ArraySourceFilter.h"
#include "assembler/SourceLine.h"

CSourceFilter::CSourceFilter(std::string name, const CSourceLine& origin)
    : m_name(std::move(name)), m_origin(origin.CloneOrigin()) {}

CSourceFilter::~CSourceFilter() = default;

Flow CSourceFilter::ReportUnclosed() {
    return m_origin->Error(1006, UnclosedMessage());
}

Flow CSourceFilter::PassDown(CSourceLine& line) {
    return m_stack != nullptr ? m_stack->PassLine(line, m_index) : Flow::GoOn;
}
