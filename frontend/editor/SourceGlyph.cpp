/*
 * Orders glyphs by position and copies position state between them.
 */
#include "frontend/editor/SourceGlyph.h"

// For example, (2,9) comes before (3,0), so Compare answers -1.
int CSourceGlyph::Compare(const CSourceGlyph& other) const {
    if (m_line != other.m_line)
        return m_line < other.m_line ? -1 : 1;
    if (m_column != other.m_column)
        return m_column < other.m_column ? -1 : 1;
    return 0;
}

void CSourceGlyph::CopyPosition(const CSourceGlyph& other) {
    m_line = other.m_line;
    m_column = other.m_column;
    m_cleared = other.m_cleared;
    m_colourClass = other.m_colourClass;
}
