/*
 * Lays out and draws pages of a source view's document for a QPrinter, in screen pixels scaled up
 * to the printer's resolution. PreparePrinting fixes the range of lines. BeginPrinting turns the
 * printer's page size into the text, header and footer rectangles, the lines per page, the page
 * count and the page holding the caret. PrintPage draws one page by asking the view to draw its
 * lines between a centred header and footer. Print runs these steps in that order over the chosen
 * page range, records any failure in m_error, and for a PDF file checks that the file ends as a
 * complete PDF does.
 */
#include "frontend/editor/SourcePrinter.h"

#include "frontend/editor/SourceView.h"
#include "frontend/editor/SourceViewMetrics.h"
#include "platform/Format.h"
#include "platform/PrintableText.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

CSourcePrinter::CSourcePrinter(const CSourceView& view) : m_view(view) {
    // The range is set at construction, so BeginPrinting and the getters work before Print is ever
    // called.
    PreparePrinting();
}

void CSourcePrinter::PreparePrinting() {
    m_firstPrintLine = 0;
    // An empty document gives -1 here; BeginPrinting then counts zero lines and still makes one
    // page.
    m_lastPrintLine = m_view.GetDocument()->GetLineCount() - 1;
}

void CSourcePrinter::BeginPrinting(int width, int height, int printerDpiX, int printerDpiY,
                                   int screenDpiX, int screenDpiY) {
    // Each resolution is at least 1, so the divisions below and the scale in PrintPage never
    // divide by zero.
    m_printerDpiX = std::max(1, printerDpiX);
    m_printerDpiY = std::max(1, printerDpiY);
    m_screenDpiX = std::max(1, screenDpiX);
    m_screenDpiY = std::max(1, screenDpiY);
    // Printer pixels become screen pixels: 4800 printer pixels at 600 dpi with a 96 dpi screen
    // give 768. The product is formed in long before the division.
    const int pageWidth = static_cast<int>(static_cast<long>(width) * m_screenDpiX / m_printerDpiX);
    const int pageHeight =
        static_cast<int>(static_cast<long>(height) * m_screenDpiY / m_printerDpiY);
    // Half an inch in screen pixels, 48 at 96 dpi; the same margin is used on all four sides.
    const int marginX = m_screenDpiX / 2;
    const int marginY = m_screenDpiY / 2;
    m_textArea = QRect(QPoint(marginX, marginY), QPoint(pageWidth - marginX, pageHeight - marginY));
    // The header fills the top margin and the footer the bottom margin, both as wide as the text
    // area.
    m_headerArea = QRect(QPoint(marginX, 0), QPoint(pageWidth - marginX, marginY - 1));
    m_footerArea =
        QRect(QPoint(marginX, pageHeight - marginY + 1), QPoint(pageWidth - marginX, pageHeight));
    // Worked example: a page 1056 pixels high with 48-pixel margins leaves 960; with 16-pixel
    // lines that is 60, less one, so 59 lines a page.
    const int textHeight = (pageHeight - marginY) - marginY;
    // At least one line a page, however small the paper.
    m_linesPerPage = std::max(1, textHeight / m_view.Metrics().lineHeight - 1);
    const int lines = std::max(0, m_lastPrintLine - m_firstPrintLine + 1);
    // Ceiling division: 120 lines at 59 a page give 3 pages, and zero lines still give one page.
    m_pageCount = std::max(1, (lines + m_linesPerPage - 1) / m_linesPerPage);
    const int caretLine = std::max(0, m_view.GetCaret().GetLine());
    m_currentPage = std::clamp((caretLine - m_firstPrintLine) / m_linesPerPage + 1, 1, m_pageCount);
}

void CSourcePrinter::PrintPage(QPainter& painter, int page) {
    // An out-of-range page number draws the nearest real page. Drawing moves the current page,
    // which Print puts back afterwards.
    m_currentPage = std::clamp(page, 1, m_pageCount);
    m_pageFirstLine = m_firstPrintLine + (m_currentPage - 1) * m_linesPerPage;
    m_pageLastLine = std::min(m_pageFirstLine + m_linesPerPage - 1, m_lastPrintLine);
    // One painter serves every page, so the scale and font are saved here and restored at the end
    // rather than piling up from page to page.
    painter.save();
    // One logical unit is one screen pixel on paper.
    painter.scale(static_cast<double>(m_printerDpiX) / m_screenDpiX,
                  static_cast<double>(m_printerDpiY) / m_screenDpiY);
    const CSourceViewMetrics& metrics = m_view.Metrics();
    painter.setFont(metrics.font);
    painter.setPen(metrics.textColour);
    DrawCentred(painter, m_view.GetDocument()->GetPathName(), m_headerArea);
    m_view.DrawPrintedLines(painter, m_pageFirstLine, m_pageLastLine, m_textArea);
    // The view's line drawing sets its own pens, so the footer takes the font and text colour
    // again.
    painter.setFont(metrics.font);
    painter.setPen(metrics.textColour);
    DrawCentred(painter, platform::Format("Page %d of %d", m_currentPage, m_pageCount),
                m_footerArea);
    painter.restore();
}

void CSourcePrinter::DrawCentred(QPainter& painter, const std::string& text, const QRect& area) {
    const QString shown = QString::fromStdString(text);
    const QFontMetrics metrics(painter.font());
    // A text wider than the area gives a negative offset and starts left of the area's left edge.
    const int x = area.left() + (area.width() - metrics.horizontalAdvance(shown)) / 2;
    const int y = area.top() + (area.height() - metrics.height()) / 2;
    // drawText places text on a baseline, so the ascent is added to the top of the centred box.
    painter.drawText(QPoint(x, y + metrics.ascent()), shown);
}

bool CSourcePrinter::Print(QPrinter& printer) {
    // The line range and the page geometry are computed again from the printer on each call.
    PreparePrinting();
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_error = "The printer could not be started";
        return false;
    }
    // The printer's size and resolution are in device pixels; the view's own resolution stands for
    // the screen.
    BeginPrinting(printer.width(), printer.height(), printer.logicalDpiX(), printer.logicalDpiY(),
                  m_view.logicalDpiX(), m_view.logicalDpiY());
    int first = 1;
    int last = m_pageCount;
    // The printer's range is used only when it asks for a page range with a start. A missing end
    // means the last page: from 2 with no end prints 2 to 3 of three pages, and a start of 5 is
    // clamped to 3.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage(), 1, m_pageCount);
        last =
            std::clamp(printer.toPage() > 0 ? printer.toPage() : m_pageCount, first, m_pageCount);
    }
    // BeginPrinting set the current page to the caret's page and PrintPage moves it; restoring it
    // lets the print preview open at the caret's page after printing.
    const int caretPage = m_currentPage;
    for (int page = first; page <= last; ++page) {
        // A new sheet is requested only between pages, never before the first.
        if (page != first && !printer.newPage()) {
            m_error = "The printer refused a new page";
            // The painter is ended before returning, so a failed job does not leave it active on
            // the printer.
            painter.end();
            return false;
        }
        PrintPage(painter, page);
    }
    m_currentPage = caretPage;
    // A failed end is not reported here; CheckPrinted turns it into the error text.
    const bool ended = painter.end();
    return CheckPrinted(printer, ended);
}

bool CSourcePrinter::CheckPrinted(const QPrinter& printer, bool ended) {
    // Either a failed end or a printer left in its error state counts as an unfinished job.
    if (!ended || printer.printerState() == QPrinter::Error) {
        m_error = "The printer could not finish the document";
        return false;
    }
    // The PDF writer does not tell when the disk filled up: a complete PDF
    // ends with its end-of-file marker.
    const QString path = printer.outputFileName();
    // Only a PDF written to a named file is checked; every other output is taken as finished.
    if (printer.outputFormat() != QPrinter::PdfFormat || path.isEmpty())
        return true;
    QFile file(path);
    const qint64 size = file.size();
    QByteArray tail;
    // Reads at most the last 1024 bytes. A missing, empty or unreadable file leaves the tail
    // empty, so it counts as incomplete.
    if (size > 0 && file.open(QIODevice::ReadOnly) && file.seek(std::max<qint64>(0, size - 1024)))
        tail = file.readAll();
    if (!tail.contains("%%EOF")) {
        // The path goes through PrintableText before it is put into the message.
        m_error = platform::Format("The document could not be written completely to %s",
                                   platform::PrintableText(path.toStdString()).c_str());
        return false;
    }
    return true;
}
