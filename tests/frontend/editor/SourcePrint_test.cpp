// Printing a source document: page geometry and count, the page holding the
// caret, and what a page shows (the path, the lines with every fifth one
// numbered, "Page %d of %d"), read back from the drawing itself and from a
// PDF printed through QPrinter.
#include "tests/frontend/SourceEditorSupport.h"

#include "frontend/editor/SourcePrinter.h"
#include "frontend/editor/SourceViewMetrics.h"
#include "platform/MessageHook.h"
#include "tests/frontend/PrintPreviewProbe.h"
#include "tests/support/RunProgram.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <string>
#include <vector>

using editortest::MakeDocument;
using editortest::ViewFixture;

namespace {

// A page that keeps the texts drawn on it and where they went.
class TextRecorder final : public QPaintDevice {
public:
    struct Drawn {
        std::string text;
        QPointF at; // in device pixels
    };
    // Width and height are in device pixels; dpi answers every resolution metric.
    TextRecorder(int width, int height, int dpi) : m_width(width), m_height(height), m_dpi(dpi) {}
    // QPaintDevice::paintEngine is const, so the engine is a mutable member that can record while
    // painting.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    // Returns a copy of the recorded texts.
    std::vector<Drawn> drawn() const { return m_engine.drawn; }
    bool Has(const std::string& text) const {
        for (const Drawn& d : m_engine.drawn)
            if (d.text == text)
                return true;
        return false;
    }
    const Drawn* Find(const std::string& text) const {
        for (const Drawn& d : m_engine.drawn)
            if (d.text == text)
                return &d;
        return nullptr;
    }

protected:
    // Millimetres are pixels times 25.4 over dpi in integer arithmetic, for example 816 pixels at
    // 96 dpi give 207264 / 960 = 215.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmWidthMM:
            return m_width * 254 / (10 * m_dpi);
        case PdmHeightMM:
            return m_height * 254 / (10 * m_dpi);
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // With a pixel ratio of 1, the scaled ratio is just the scale factor.
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine final : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Only the transform is tracked; drawTextItem maps each point through the latest one, so
        // recorded positions are device pixels even when the painter scales from 96-pixel units.
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        // Pixmaps, rectangles, paths and polygons are dropped; the tests compare text only.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            drawn.push_back({item.text().toStdString(), m_transform.map(p)});
        }
        void drawRects(const QRect*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        Type type() const override { return QPaintEngine::User; }
        mutable std::vector<Drawn> drawn;

    private:
        QTransform m_transform;
    };
    int m_width;
    int m_height;
    int m_dpi;
    mutable Engine m_engine;
};

// Each line gets a unique text, "line1" to "lineN", so the lines on a page can be told apart.
std::vector<std::string> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("line" + std::to_string(i));
    return lines;
}

// Whether a line of the text holds exactly these words.
bool HasRow(const std::string& text, const std::vector<std::string>& words) {
    // Lines split on '\n' and words on space, form feed (pdftotext's page separator) and carriage
    // return, while tabs stay inside a word; the whole word list must match, so {"line4"} matches
    // only a row with no number. The loop runs while start <= size, so a last line without '\n' is
    // still checked.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::vector<std::string> found;
        std::size_t i = start;
        while (i < end) {
            while (i < end && (text[i] == ' ' || text[i] == '\f' || text[i] == '\r'))
                ++i;
            std::size_t j = i;
            while (j < end && text[j] != ' ' && text[j] != '\f' && text[j] != '\r')
                ++j;
            if (j > i)
                found.push_back(text.substr(i, j - i));
            i = j;
        }
        if (found == words)
            return true;
        start = end + 1;
    }
    return false;
}

// A page height (96 pixels per inch on both sides) that holds exactly lines.
int PageHeightFor(int lines, int lineHeight) {
    // For example, a line height of 16 and 50 lines gives 51 * 16 + 96 = 912; the 96 matches the
    // two 48-pixel margins GetTextArea leaves at 96 pixels per inch.
    return (lines + 1) * lineHeight + 96;
}

} // namespace

TEST(SourcePrinting, PagesHoldWholeLinesAndThePreviewStartsAtTheCaret) {
    struct Case {
        int lines;
        int caretLine; // 1-based
        int pages;
        int currentPage;
    };
    for (const Case& c :
         {Case{100, 1, 2, 1}, Case{101, 101, 3, 3}, Case{150, 120, 3, 3}, Case{1, 1, 1, 1}}) {
        ViewFixture f(MakeDocument(Numbered(c.lines)));
        f.view->MoveCaretTo(c.caretLine - 1, 0);
        CSourcePrinter printer(*f.view);
        const int lineHeight = f.view->Metrics().lineHeight;
        // Arguments are page width and height in pixels, the printer's horizontal and vertical
        // resolutions, then the view's; all 96 here, so page and screen pixels coincide.
        printer.BeginPrinting(816, PageHeightFor(50, lineHeight), 96, 96, 96, 96);
        EXPECT_EQ(printer.GetLinesPerPage(), 50);
        EXPECT_EQ(printer.GetPageCount(), c.pages) << c.lines;
        EXPECT_EQ(printer.GetCurrentPage(), c.currentPage) << c.lines;
        // The text area is inset 48 pixels on each side.
        EXPECT_EQ(printer.GetTextArea(),
                  QRect(QPoint(48, 48), QPoint(816 - 48, PageHeightFor(50, lineHeight) - 48)));
    }
    // Paper too small for the font still gives one line a page and a page in range.
    ViewFixture f(MakeDocument(Numbered(10)));
    f.view->MoveCaretTo(9, 0);
    CSourcePrinter tiny(*f.view);
    // A 200 by 100 page cannot hold the text area a line needs, yet one line a page is kept: 10
    // lines make 10 pages, and the caret at index 9 is on page 10.
    tiny.BeginPrinting(200, 100, 96, 96, 96, 96);
    EXPECT_EQ(tiny.GetLinesPerPage(), 1);
    EXPECT_EQ(tiny.GetPageCount(), 10);
    EXPECT_EQ(tiny.GetCurrentPage(), 10);
}

TEST(SourcePrinting, APageShowsThePathItsLinesNumberedByFivesAndItsNumber) {
    testsupport::TemporaryFolder folder;
    ViewFixture f(MakeDocument(Numbered(101), folder.File("prog/main.asm")));
    const int lineHeight = f.view->Metrics().lineHeight;
    CSourcePrinter printer(*f.view);
    // A printer of 300 pixels per inch, its page laid out in 96-pixel inches.
    const int dpi = 300;
    // The 2 extra pixels keep the height, scaled back by 96/300 with truncation, from falling
    // below PageHeightFor(50).
    const int height = PageHeightFor(50, lineHeight) * dpi / 96 + 2;
    TextRecorder page(816 * dpi / 96, height, dpi);
    printer.BeginPrinting(page.width(), page.height(), dpi, dpi, 96, 96);
    ASSERT_EQ(printer.GetLinesPerPage(), 50);
    ASSERT_EQ(printer.GetPageCount(), 3);
    QPainter painter(&page);
    printer.PrintPage(painter, 2);
    painter.end();
    // Page 2 covers indices 50 to 99, drawn as line51 to line100.
    EXPECT_EQ(printer.GetPageFirstLine(), 50);
    EXPECT_EQ(printer.GetPageLastLine(), 99);
    EXPECT_TRUE(page.Has(folder.File("prog/main.asm")));
    EXPECT_TRUE(page.Has("Page 2 of 3"));
    EXPECT_TRUE(page.Has("line51"));
    EXPECT_TRUE(page.Has("line100"));
    EXPECT_FALSE(page.Has("line50"));
    EXPECT_FALSE(page.Has("line101"));
    for (const char* number : {"55  ", "60  ", "100  "})
        EXPECT_TRUE(page.Has(number)) << number;
    EXPECT_FALSE(page.Has("51  "));
    // The number stands left of its line, which starts at the text area's margin.
    const auto* number = page.Find("55  ");
    const auto* line = page.Find("line55");
    ASSERT_NE(number, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_LT(number->at.x(), line->at.x());
    EXPECT_NEAR(number->at.y(), line->at.y(), 0.5);
    // The line starts at the 48-pixel text margin plus the view's left margin, both in 96-pixel
    // units, scaled by 300/96.
    EXPECT_NEAR(line->at.x(), (48 + f.view->Metrics().leftMargin) * dpi / 96.0, 1.0);
    const auto* footer = page.Find("Page 2 of 3");
    ASSERT_NE(footer, nullptr);
    EXPECT_GT(footer->at.y(), line->at.y());

    TextRecorder last(page.width(), page.height(), dpi);
    QPainter lastPainter(&last);
    // A page past the end prints page 3, which holds only line101.
    printer.PrintPage(lastPainter, 7); // past the end: the last page
    lastPainter.end();
    EXPECT_TRUE(last.Has("Page 3 of 3"));
    EXPECT_TRUE(last.Has("line101"));
    EXPECT_FALSE(last.Has("line100"));

    // An untitled document has an empty header.
    ViewFixture untitled(MakeDocument({"only"}));
    CSourcePrinter other(*untitled.view);
    TextRecorder blank(816, 1056, 96);
    other.BeginPrinting(816, 1056, 96, 96, 96, 96);
    QPainter blankPainter(&blank);
    other.PrintPage(blankPainter, 1);
    blankPainter.end();
    EXPECT_TRUE(blank.Has("Page 1 of 1"));
    // With no path, no drawn text begins with '/', as an absolute path header would.
    for (const auto& d : blank.drawn())
        EXPECT_NE(d.text.find('/'), 0u) << d.text;
}

TEST(SourcePrinting, PrintingToPdfWritesEveryPage) {
    testsupport::TemporaryFolder folder;
    ViewFixture f(MakeDocument(Numbered(130), folder.File("main.asm")));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.File("out.pdf")));
    ASSERT_TRUE(f.view->PrintTo(printer));
    const std::string pdf = folder.ReadFile("out.pdf");
    // rfind at position 0 checks that the file starts with the "%PDF" marker.
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);

    // std::system returns non-zero when command -v finds no pdftotext.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is not installed; the page text is checked by the drawing test";
    const testsupport::ProgramResult result = testsupport::RunProgram(
        {"/bin/sh", "-c", "pdftotext -layout '" + folder.File("out.pdf") + "' -"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The page count is recomputed from the printer's size and resolutions and the view's, so the
    // expected footer text is known.
    CSourcePrinter geometry(*f.view);
    geometry.BeginPrinting(printer.width(), printer.height(), printer.logicalDpiX(),
                           printer.logicalDpiY(), f.view->logicalDpiX(), f.view->logicalDpiY());
    const int pages = geometry.GetPageCount();
    ASSERT_GE(pages, 2);
    const std::string& text = result.out;
    EXPECT_NE(text.find(folder.File("main.asm")), std::string::npos);
    EXPECT_NE(text.find("Page 1 of " + std::to_string(pages)), std::string::npos);
    EXPECT_NE(text.find("Page " + std::to_string(pages) + " of " + std::to_string(pages)),
              std::string::npos);
    EXPECT_TRUE(HasRow(text, {"5", "line5"}));
    EXPECT_TRUE(HasRow(text, {"130", "line130"}));
    EXPECT_TRUE(HasRow(text, {"line4"}));
    EXPECT_TRUE(HasRow(text, {"line131"}) == false);
}

// A disk that fills up while the PDF is written (a file-size limit stands in
// for it, for root too) is a failed print, shown with its reason.
TEST(SourcePrinting, APdfThatCannotBeWrittenCompletelyFailsVisibly) {
    testsupport::TemporaryFolder folder;
    ViewFixture f(MakeDocument(Numbered(400), folder.File("main.asm")));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.File("full.pdf")));
    platform::RecordingMessageHook hook;
    const platform::ScopedMessageHook scope(hook);
    bool printed = true;
    {
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // process; the handler is restored afterwards.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Only the soft limit is lowered, to 2048 bytes, too small for the 400-line document's
        // PDF.
        limit.rlim_cur = 2048;
        setrlimit(RLIMIT_FSIZE, &limit);
        printed = f.view->PrintTo(printer);
        // The limit is restored right after the print, so later writes in the test are not cut
        // short.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
    }
    EXPECT_FALSE(printed);
    // The failure shows exactly one message, naming the file.
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(hook.Messages()[0].text,
              "The document could not be written completely to " + folder.File("full.pdf"));
    // Room again: a printer prints, and prints again.
    QPrinter again(QPrinter::HighResolution);
    again.setOutputFormat(QPrinter::PdfFormat);
    again.setOutputFileName(QString::fromStdString(folder.File("full.pdf")));
    // The earlier failure must not stop later prints: the same printer prints twice, and no new
    // message appears.
    EXPECT_TRUE(f.view->PrintTo(again));
    EXPECT_TRUE(f.view->PrintTo(again));
    EXPECT_EQ(hook.Messages().size(), 1u);
}

TEST(SourcePrinting, ThePreviewOpensAtThePageOfTheCaret) {
    ViewFixture f(MakeDocument(Numbered(400)));
    // The caret sits on the last of 400 lines; ProbeNextPrintPreview captures the page count and
    // current page of the next preview opened, which must start on the last page.
    f.view->MoveCaretTo(399, 0);
    PreviewPages pages;
    ProbeNextPrintPreview(pages);
    f.view->DoCommand(CSourceView::Command::PrintPreview);
    ASSERT_GT(pages.count, 1);
    EXPECT_EQ(pages.current, pages.count);
}
