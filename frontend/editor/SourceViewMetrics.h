#pragma once
// The drawing metrics every source view shares: the editor font, line height
// and nominal column width, the left margin, tab width and colours, the
// width of each character in the font, and the one glyph buffer that every
// painted line is exported into. One instance exists while at least one
// source view does: the first view creates it, the last one lets it go.
#include "frontend/editor/SourceGlyph.h"

#include <QColor>
#include <QFont>
#include <QRawFont>
#include <QString>

#include <array>
#include <memory>
#include <unordered_map>
#include <string>
#include <string_view>

class CSourceViewMetrics {
public:
    static constexpr int kGlyphBufferSize = 512;
    // The editor font, asked for by name.
    static constexpr const char* kFontFamily = "DejaVu Sans Mono";
    static constexpr int kFontPixelSize = 13;

    CSourceViewMetrics();
    CSourceViewMetrics(const CSourceViewMetrics&) = delete;
    CSourceViewMetrics& operator=(const CSourceViewMetrics&) = delete;

    // The shared instance, created at the first call while none exists.
    static std::shared_ptr<CSourceViewMetrics> Acquire();

    int leftMargin = 10;
    int tabWidth = 4;
    int lineHeight = 20;
    int charWidth = 15;
    int ascent = 16;
    QColor backgroundColour{255, 255, 255};
    QColor foregroundColour{0, 0, 0};
    QColor pcLineBackground{0, 0, 128};
    QColor errorLineBackground{255, 255, 0};
    QColor pcLineText{255, 255, 255};
    QColor errorLineText{0, 0, 0};
    QColor textColour{0, 0, 0};
    QColor commentColour{0, 128, 0};
    QColor selectedTextColour{255, 255, 255};
    QFont font;
    // The font's glyphs, drawn at the positions the widths below give, so
    // that what is drawn stands exactly where the caret and the hit test put it.
    QRawFont rawFont;

    // Advance of one character of the text as drawn, in pixels.
    int CharWidth(char32_t c) const { return c < 256 ? m_widths[c] : Other(c).width; }
    quint32 GlyphIndex(char32_t c) const {
        return c < 256 ? m_glyphIndexes[c] : Other(c).glyphIndex;
    }
    // What a character of the text shows as: a byte that is no part of a
    // UTF-8 sequence as Latin-1, control characters (other than tab) as the
    // replacement character.
    static char32_t DisplayChar(char32_t c);
    static void AppendDisplayChar(QString& text, char32_t c);
    // Width of text drawn from display column 0, tabs expanded to the next
    // multiple of the tab width.
    int TextWidth(std::string_view text) const;
    // Display columns of text, tabs expanded.
    int DisplayColumn(std::string_view text) const;

    std::array<CSourceGlyph, kGlyphBufferSize>& GlyphBuffer() { return m_glyphs; }

    [[nodiscard]] std::string GetError() const { return "No error"; }

private:
    struct Shape {
        int width = 0;
        quint32 glyphIndex = 0;
    };

    void Initialize();
    Shape Measure(char32_t c) const;
    // Characters past Latin-1, measured when they are first drawn.
    const Shape& Other(char32_t c) const;

    mutable std::unordered_map<char32_t, Shape> m_others;
    std::array<int, 256> m_widths{};
    std::array<quint32, 256> m_glyphIndexes{};
    std::array<CSourceGlyph, kGlyphBufferSize> m_glyphs;
};
