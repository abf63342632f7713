#include "assembler/SourceFilter.h"

#include "assembler/ArraySourceFilter.h"

int CSourceFilter::PassDown(CSourceLine& line)
{
    return m_stack != nullptr ? m_stack->PassLine(line, m_index) : 1;
}
