#include "frontend/editor/SourceViewMetrics.h"

#include <QFontMetrics>

namespace {

// The shared metrics while a view holds them.
std::weak_ptr<CSourceViewMetrics> g_shared;

} // namespace

CSourceViewMetrics::CSourceViewMetrics() {
    Initialize();
}

std::shared_ptr<CSourceViewMetrics> CSourceViewMetrics::Acquire() {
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
    charWidth = lineHeight * 3 / 4;
    rawFont = QRawFont::fromFont(font);
    for (int c = 0; c < 256; ++c) {
        const QChar shown = DisplayChar(static_cast<unsigned char>(c));
        m_widths[static_cast<std::size_t>(c)] = metrics.horizontalAdvance(shown);
        const QList<quint32> glyphs = rawFont.glyphIndexesForString(QString(shown));
        m_glyphIndexes[static_cast<std::size_t>(c)] = glyphs.isEmpty() ? 0 : glyphs.front();
    }
}

QChar CSourceViewMetrics::DisplayChar(unsigned char c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
        return QChar(0xFFFD);
    return QChar(c);
}

int CSourceViewMetrics::TextWidth(std::string_view text) const {
    int width = 0;
    int column = 0;
    for (const char ch : text) {
        if (ch == '\t') {
            const int count = tabWidth - column % tabWidth;
            width += count * CharWidth(' ');
            column += count;
        } else {
            width += CharWidth(static_cast<unsigned char>(ch));
            ++column;
        }
    }
    return width;
}

int CSourceViewMetrics::DisplayColumn(std::string_view text) const {
    int column = 0;
    for (const char ch : text)
        column += ch == '\t' ? tabWidth - column % tabWidth : 1;
    return column;
}
