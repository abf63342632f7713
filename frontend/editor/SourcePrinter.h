#pragma once
// Printing and print preview of a source document: the document's full path
// centred in the header, "Page %d of %d" centred in the footer, the lines in
// the editor font with every fifth line numbered in the left margin, and
// margins of half an inch. The page is laid out in screen pixels, so a
// printed page looks as the view does on the screen.
#include <QRect>

#include <string>

class CSourceView;
class QPainter;
class QPrinter;

class CSourcePrinter {
public:
    explicit CSourcePrinter(const CSourceView& view);

    // The range of lines to print: the whole document.
    void PreparePrinting();
    // Page geometry and page count for a page of width by height printer
    // pixels at the given resolutions; the current page becomes the one that
    // holds the caret.
    void BeginPrinting(int width, int height, int printerDpiX, int printerDpiY, int screenDpiX,
                       int screenDpiY);
    // One page (1-based): header, lines, footer.
    void PrintPage(QPainter& painter, int page);
    // The printer's page range (all pages when it has none), each page on a
    // sheet of its own. False, with the reason in GetError, when the printer
    // could not be started or could not finish, or a PDF file was left
    // incomplete (a full disk).
    [[nodiscard]] bool Print(QPrinter& printer);

    int GetLinesPerPage() const { return m_linesPerPage; }
    int GetPageCount() const { return m_pageCount; }
    int GetCurrentPage() const { return m_currentPage; }
    int GetPageFirstLine() const { return m_pageFirstLine; }
    int GetPageLastLine() const { return m_pageLastLine; }
    const QRect& GetTextArea() const { return m_textArea; }
    const QRect& GetHeaderArea() const { return m_headerArea; }
    const QRect& GetFooterArea() const { return m_footerArea; }

    // Draws text centred in area with the painter's font.
    static void DrawCentred(QPainter& painter, const std::string& text, const QRect& area);

    [[nodiscard]] std::string GetError() const { return m_error; }

private:
    bool CheckPrinted(const QPrinter& printer, bool ended);

    const CSourceView& m_view;
    int m_printerDpiX = 0;
    int m_printerDpiY = 0;
    int m_screenDpiX = 0;
    int m_screenDpiY = 0;
    int m_linesPerPage = 1;
    int m_firstPrintLine = 0;
    int m_lastPrintLine = 0;
    int m_pageFirstLine = 0;
    int m_pageLastLine = 0;
    int m_currentPage = 1;
    int m_pageCount = 1;
    QRect m_textArea;
    QRect m_headerArea;
    QRect m_footerArea;
    std::string m_error{"No error"};
};
