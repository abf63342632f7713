// Memory windows on a real processor: the layout by width, hex editing with
// the keyboard and the mouse, the range's limits, printing and the page the
// main frame builds.
#include "engine/MSP430.h"
#include "frontend/debug/MemoryDoc.h"
#include "frontend/debug/MemoryView.h"
#include "platform/MessageHook.h"
#include "tests/support/RunProgram.h"

#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class MemoryViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetMSP430(&cpu);
        doc.SetTitle("RAM");
        doc.SetRange(0x0200, 0x100);
        view = std::make_unique<CMemoryView>(doc);
        view->OnInitialUpdate();
        view->resize(600, 400);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        view->setFocus();
    }

    // Sizes the window so that the text area is chars characters wide.
    void SetTextChars(int chars, int height = 400) {
        const int target = chars * view->GetCharWidth();
        for (int pass = 0; pass < 6 && view->GetTextRect().width() != target; ++pass)
            view->resize(view->width() + target - view->GetTextRect().width(), height);
        ASSERT_EQ(view->GetTextRect().width(), target);
    }
    void SetRange(uint32_t start, uint32_t length) {
        doc.SetRange(start, length);
        doc.UpdateAllViews();
    }
    uint16_t Word(uint16_t address) const {
        uint16_t word = 0;
        EXPECT_TRUE(cpu.ReadWord(address, word));
        return word;
    }
    // The client point in the middle of a character cell.
    QPoint Cell(int line, int column) const {
        const int cw = view->GetCharWidth();
        return QPoint(view->GetGutterWidth() + 2 + column * cw + cw / 2,
                      view->GetHeaderHeight() +
                          (line - view->GetFirstLine()) * view->GetLineHeight() +
                          view->GetLineHeight() / 2);
    }
    void Click(const QPoint& point) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    }

    platform::RecordingMessageHook hook;
    platform::ScopedMessageHook scope{hook};
    CMSP430 cpu;
    CMemoryDoc doc;
    std::unique_ptr<CMemoryView> view;
};

} // namespace

TEST_F(MemoryViewTest, TheWidthDecidesTheWordsPerRow) {
    const struct {
        int chars;
        int words;
    } cases[] = {{39, 8}, {38, 4}, {19, 4}, {18, 2}, {9, 2}, {8, 1}};
    for (const auto& c : cases) {
        SetTextChars(c.chars, 2000);
        EXPECT_EQ(view->GetWordsPerRow(), c.words) << c.chars;
        EXPECT_EQ(view->GetLineCount(), 0x100 / (2 * c.words)) << c.chars;
    }
    SetTextChars(39);
    EXPECT_EQ(view->GetRowText(0), "FFFF FFFF FFFF FFFF FFFF FFFF FFFF FFFF");
    ASSERT_TRUE(cpu.WriteWord(0x0212, 0xA55A));
    EXPECT_EQ(view->GetRowText(1), "FFFF A55A FFFF FFFF FFFF FFFF FFFF FFFF");
    EXPECT_EQ(view->GetRowAddress(1), 0x0210u);
}

TEST_F(MemoryViewTest, OnlyWholeRowsOfTheRangeShow) {
    SetRange(0x0200, 10);
    SetTextChars(39);
    EXPECT_EQ(view->GetLineCount(), 0);
    SetTextChars(19);
    ASSERT_EQ(view->GetLineCount(), 1);
    EXPECT_EQ(view->GetRowText(0), "FFFF FFFF FFFF FFFF"); // the last two bytes are not shown
    EXPECT_EQ(view->GetRowText(1), "");
}

TEST_F(MemoryViewTest, WideningKeepsTheWordAtTheTopAtTheTop) {
    const int height = view->GetHeaderHeight() + 10 * view->GetLineHeight() + 4;
    SetTextChars(8, height);
    ASSERT_EQ(view->GetWordsPerRow(), 1);
    view->SetFirstLine(20);
    SetTextChars(39, height);
    EXPECT_EQ(view->GetWordsPerRow(), 8);
    EXPECT_EQ(view->GetFirstLine(), 2); // word 20 is in row 2
}

TEST_F(MemoryViewTest, TypedDigitsAreWrittenAWordAtATime) {
    SetTextChars(39);
    QTest::keyClicks(view.get(), "abc");
    EXPECT_TRUE(view->IsEditPending());
    EXPECT_EQ(view->GetRowText(0).left(4), "ABCF"); // the edit shows before it is written
    EXPECT_EQ(Word(0x0200), 0xFFFF);
    QTest::keyClicks(view.get(), "d");
    EXPECT_EQ(Word(0x0200), 0xABCD);
    EXPECT_FALSE(view->IsEditPending());
    EXPECT_EQ(view->GetCaret().GetColumn(), 5);

    // A blank ends the number: "12 4" writes 0x0012.
    QTest::keyClicks(view.get(), "12 4");
    EXPECT_EQ(Word(0x0202), 0x0012);
    EXPECT_EQ(hook.Beeps(), 0);

    // Anything but a digit or a blank beeps once and changes nothing.
    QTest::keyClicks(view.get(), "g");
    EXPECT_EQ(hook.Beeps(), 1);
    EXPECT_FALSE(view->IsEditPending());
    EXPECT_EQ(view->GetCaret().GetColumn(), 10);

    // Delete and Backspace edit the word's digits in place.
    QTest::keyClick(view.get(), Qt::Key_Right); // digit 1 of 0x0204
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(view->GetRowText(0).mid(10, 4), "FFF ");
    QTest::keyClick(view.get(), Qt::Key_Tab);
    EXPECT_EQ(Word(0x0204), 0x0FFF); // "FFF " is read up to the blank
    EXPECT_EQ(view->GetCaret().GetColumn(), 15);
}

TEST_F(MemoryViewTest, TheLastDigitOfTheRangeBeepsAndKeepsTheEditUntilTheFocusGoes) {
    SetRange(0x0200, 0x10);
    SetTextChars(39);
    QTest::keyClick(view.get(), Qt::Key_End);
    EXPECT_EQ(view->GetCaret().GetColumn(), 38);
    QTest::keyClicks(view.get(), "7");
    EXPECT_EQ(hook.Beeps(), 1);
    EXPECT_EQ(view->GetCaret().GetColumn(), 38);
    EXPECT_TRUE(view->IsEditPending());
    EXPECT_EQ(Word(0x020E), 0xFFFF);
    view->clearFocus();
    EXPECT_FALSE(view->IsEditPending());
    EXPECT_EQ(Word(0x020E), 0xFFF7);
}

TEST_F(MemoryViewTest, ClicksPlaceTheCaretOnADigitAndTheCornerNamesItsByte) {
    SetTextChars(39);
    Click(Cell(1, 4)); // a separator: the digit before
    EXPECT_EQ(view->GetCaret().GetLine(), 1);
    EXPECT_EQ(view->GetCaret().GetColumn(), 3);
    EXPECT_EQ(view->GetCaretByteAddress(), 0x0210u);
    Click(Cell(1, 1));
    EXPECT_EQ(view->GetCaretByteAddress(), 0x0211u);
    Click(QPoint(view->viewport()->width() - 3, Cell(2, 0).y())); // right of the row
    EXPECT_EQ(view->GetCaret().GetLine(), 2);
    EXPECT_EQ(view->GetCaret().GetColumn(), 38);
    Click(Cell(3, 0));
    EXPECT_EQ(view->GetCaretByteAddress(), 0x0231u);
    Click(Cell(3, 2));
    EXPECT_EQ(view->GetCaretByteAddress(), 0x0230u);

    // A click commits the edit in progress.
    QTest::keyClicks(view.get(), "5");
    EXPECT_TRUE(view->IsEditPending());
    Click(Cell(0, 0));
    EXPECT_EQ(Word(0x0230), 0xFF5F);

    // Page Up on the first line beeps and commits too.
    QTest::keyClicks(view.get(), "1");
    QTest::keyClick(view.get(), Qt::Key_PageUp);
    EXPECT_EQ(hook.Beeps(), 1);
    EXPECT_EQ(Word(0x0200), 0x1FFF);
}

// The glyphs of a text row as the grab shows them: the left and right pixel
// columns of each run of ink, in client coordinates.
std::vector<std::pair<int, int>> GlyphColumns(const QImage& image, const QRect& band) {
    std::vector<std::pair<int, int>> glyphs;
    int start = -1;
    for (int x = band.left(); x <= band.right() + 1; ++x) {
        bool ink = false;
        for (int y = band.top(); x <= band.right() && y <= band.bottom() && !ink; ++y)
            ink = image.pixelColor(x, y).lightness() < 160;
        if (ink && start < 0)
            start = x;
        if (!ink && start >= 0) {
            glyphs.emplace_back(start, x - 1);
            start = -1;
        }
    }
    return glyphs;
}

// A click on a glyph found in the picture edits that very digit, and the
// caret stands under it, at both ends of a row of 8 words.
TEST_F(MemoryViewTest, TheDigitClickedInThePictureIsTheOneEdited) {
    ASSERT_EQ(view->GetWordsPerRow(), 8);
    for (uint16_t address = 0x0200; address < 0x0210; address += 2)
        ASSERT_TRUE(cpu.WriteWord(address, 0x0000));
    const QImage image = view->viewport()->grab().toImage();
    const QRect text = view->GetTextRect();
    // The band of row 0 above the caret's base line, where only digits are drawn.
    const QRect band(text.left(), text.top(), text.width(),
                     view->GetCaret().GetRect().top() - text.top());
    const auto glyphs = GlyphColumns(image, band);
    ASSERT_EQ(glyphs.size(), 32u) << "8 words of 4 digits";
    const int middle = band.top() + band.height() / 2;
    for (const int word : {0, 7}) {
        const auto [left, right] = glyphs[std::size_t(word * 4)];
        Click(QPoint((left + right) / 2, middle));
        (void)view->viewport()->grab(); // the caret is placed as the view paints
        const QRect caret = view->GetCaret().GetRect();
        EXPECT_LE(caret.left(), right) << "word " << word;
        EXPECT_GE(caret.right(), left) << "word " << word;
        QTest::keyClicks(view.get(), "5");
        Click(Cell(3, 0)); // commits
        EXPECT_EQ(Word(uint16_t(0x0200 + 2 * word)), 0x5000) << "word " << word;
    }
    for (uint16_t address = 0x0202; address < 0x020E; address += 2)
        EXPECT_EQ(Word(address), 0x0000) << std::hex << address;
}

TEST_F(MemoryViewTest, EditsOutsideTheRangeAreRefused) {
    SetRange(0x0200, 0x10);
    const struct {
        uint32_t address;
        bool written;
    } writes[] = {
        {0x020E, true}, {0x020F, false}, {0x0210, false}, {0x01FF, false}, {0x0200, true}};
    for (const auto& w : writes)
        EXPECT_EQ(doc.WriteWord(w.address, 0x1234), w.written) << std::hex << w.address;
    EXPECT_EQ(Word(0x0210), 0xFFFF);
    // Addresses reach the processor within its 64 KB.
    SetRange(0xFFF0, 0x20);
    EXPECT_TRUE(doc.WriteWord(0x10000, 0x4321));
    EXPECT_EQ(Word(0x0000), 0x4321);

    // A caret left past the range by a change of layout edits nothing.
    SetRange(0x0200, 0x20);
    const int height = view->GetHeaderHeight() + 4 * view->GetLineHeight();
    SetTextChars(8, height);
    ASSERT_EQ(view->GetLineCount(), 16);
    Click(Cell(0, 0));
    for (int i = 0; i < 15; ++i)
        QTest::keyClick(view.get(), Qt::Key_Down);
    ASSERT_EQ(view->GetCaret().GetLine(), 15);
    SetTextChars(39, height);
    ASSERT_EQ(view->GetLineCount(), 2);
    std::vector<uint16_t> before;
    for (uint32_t address = 0; address < 0x10000; address += 2)
        before.push_back(Word(uint16_t(address)));
    const int beeps = hook.Beeps();
    QTest::keyClicks(view.get(), "A");
    EXPECT_EQ(hook.Beeps(), beeps + 1);
    EXPECT_FALSE(view->IsEditPending());
    view->clearFocus();
    for (uint32_t address = 0; address < 0x10000; address += 2)
        ASSERT_EQ(Word(uint16_t(address)), before[address / 2]) << std::hex << address;
}

TEST_F(MemoryViewTest, MemoryEventsRepaintTheWindowsThatShowTheAddress) {
    QSignalSpy updates(&doc, &CMemoryDoc::Updated);
    doc.OnMemoryChanged(0x0250, 1, false);
    doc.OnMemoryChanged(0x0300, 1, true);
    EXPECT_EQ(updates.count(), 2);
    doc.OnMemoryChanged(0x0301, 1, false);
    doc.OnMemoryChanged(0x01FF, 1, true);
    EXPECT_EQ(updates.count(), 2);
}

TEST_F(MemoryViewTest, TheDigitsAreDrawnAndPrintedAPageOfRowsAtATime) {
    SetTextChars(39);
    ASSERT_TRUE(cpu.WriteWord(0x0200, 0x0000));
    const QImage image = view->grab().toImage();
    const QRect text = view->GetTextRect();
    int dark = 0;
    for (int y = text.top(); y < text.top() + view->GetLineHeight(); ++y)
        for (int x = text.left(); x < text.left() + 4 * view->GetCharWidth(); ++x)
            if (image.pixelColor(x, y).lightness() < 100)
                ++dark;
    EXPECT_GT(dark, 20);

    // 16 rows on pages of 4 make 4 pages, not 5.
    const auto layout = view->GetPrintLayout(5 * view->GetLineHeight());
    EXPECT_EQ(layout.linesPerPage, 4);
    EXPECT_EQ(layout.pages, 4);

    testsupport::TemporaryFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.File("memory.pdf")));
    SetRange(0x0000, 0x10000); // 4096 rows
    ASSERT_TRUE(view->Print(printer));
    std::string pdf;
    ASSERT_TRUE(testsupport::ReadWholeFile(folder.File("memory.pdf"), pdf));
    const QString text2 = QString::fromLatin1(pdf.data(), qsizetype(pdf.size()));
    const int pages = int(text2.count(QRegularExpression("/Type\\s*/Page[^s]")));
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height() *
                           view->logicalDpiY() / printer.resolution();
    EXPECT_EQ(pages, view->GetPrintLayout(pageHeight).pages);
    EXPECT_GT(pages, 1);
}

TEST(MemoryPage, OneInitialisedPanePerRange) {
    CMSP430 cpu;
    std::vector<QPointer<CMemoryDoc>> documents;
    const std::vector<CProjectMSP430::MemorySegment> ranges = {{"RAM", 0x0200, 0x800},
                                                               {"FLASH", 0x1100, 0xEEE0}};
    std::unique_ptr<QSplitter> page(CMemoryView::CreatePage(nullptr, &cpu, ranges, documents));
    ASSERT_EQ(page->count(), 2);
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[1]->GetTitle(), "FLASH");
    EXPECT_EQ(documents[1]->GetStart(), 0x1100u);
    EXPECT_EQ(documents[1]->GetLength(), 0xEEE0u);
    auto* view = qobject_cast<CMemoryView*>(page->widget(1));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), documents[1]);
    EXPECT_GT(view->GetLineCount(), 0);
    page.reset();
    EXPECT_TRUE(documents[0].isNull()); // the documents go with the page
}
