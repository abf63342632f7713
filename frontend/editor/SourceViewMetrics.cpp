/*
 * Builds and shares one set of editor drawing metrics among all source views. Acquire hands out a
 * single instance held only weakly, so it lives as long as some caller keeps the returned pointer.
 * Initialize sets up the font, measures it, and records each Latin-1 character's advance and glyph
 * index in tables. Characters past Latin-1 are measured on first use and cached. TextWidth and
 * DisplayColumn walk UTF-8 text and expand tabs the same way, so pixel widths and columns agree.
 */
#include "frontend/editor/SourceViewMetrics.h"

#include "frontend/editor/Utf8Text.h"

#include <QFontMetrics>

namespace {

// The shared metrics while a view holds them.
std::weak_ptr<CSourceViewMetrics> g_shared;

} // namespace

CSourceViewMetrics::CSourceViewMetrics() {
    Initialize();
}

std::shared_ptr<CSourceViewMetrics> CSourceViewMetrics::Acquire() {
    // lock yields null once every holder has released the instance, so a later call builds a fresh
    // one.
    std::shared_ptr<CSourceViewMetrics> metrics = g_shared.lock();
    if (!metrics) {
        metrics = std::make_shared<CSourceViewMetrics>();
        g_shared = metrics;
    }
    return metrics;
}

void CSourceViewMetrics::Initialize() {
    font = QFont(QString::fromLatin1(kFontFamily));
    font.setPixelSize(kFontPixelSize);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setKerning(false);
    const QFontMetrics metrics(font);
    lineHeight = metrics.height();
    ascent = metrics.ascent();
    // The nominal column width comes from the line height rather than the font, e.g. height 16
    // gives 12.
    charWidth = lineHeight * 3 / 4;
    rawFont = QRawFont::fromFont(font);
    for (char32_t c = 0; c < 256; ++c) {
        const Shape shape = Measure(c);
        m_widths[c] = shape.width;
        m_glyphIndexes[c] = shape.glyphIndex;
    }
}

CSourceViewMetrics::Shape CSourceViewMetrics::Measure(char32_t c) const {
    QString shown;
    AppendDisplayChar(shown, c);
    const QList<quint32> glyphs = rawFont.glyphIndexesForString(shown);
    // A character with no glyph in the font gets glyph index 0.
    return Shape{QFontMetrics(font).horizontalAdvance(shown), glyphs.isEmpty() ? 0 : glyphs.front()};
}

const CSourceViewMetrics::Shape& CSourceViewMetrics::Other(char32_t c) const {
    auto found = m_others.find(c);
    // unordered_map references stay valid across later insertions, so the returned reference
    // survives further lookups.
    if (found == m_others.end())
        found = m_others.emplace(c, Measure(c)).first;
    return found->second;
}

char32_t CSourceViewMetrics::DisplayChar(char32_t c) {
    // C0 controls (tab included), DEL and C1 controls become U+FFFD.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
        return 0xFFFD;
    return c;
}

void CSourceViewMetrics::AppendDisplayChar(QString& text, char32_t c) {
    const char32_t shown = DisplayChar(c);
    if (shown < 0x10000) {
        text.append(QChar(static_cast<char16_t>(shown)));
    } else {
        text.append(QChar(QChar::highSurrogate(shown)));
        text.append(QChar(QChar::lowSurrogate(shown)));
    }
}

int CSourceViewMetrics::TextWidth(std::string_view text) const {
    int width = 0;
    int column = 0;
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size(); at += length) {
        const char32_t c = utf8::Decode(text, at, length);
        if (c == U'\t') {
            // A tab reaches the next multiple: with tabWidth 4 at column 6, count is 2, adding two
            // space widths.
            const int count = tabWidth - column % tabWidth;
            width += count * CharWidth(U' ');
            column += count;
        } else {
            width += CharWidth(c);
            ++column;
        }
    }
    return width;
}

int CSourceViewMetrics::DisplayColumn(std::string_view text) const {
    int column = 0;
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size(); at += length)
        column += utf8::Decode(text, at, length) == U'\t' ? tabWidth - column % tabWidth : 1;
    return column;
}
