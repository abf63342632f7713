// Watch windows on a real processor: the value formats of every label size,
// names and file names, which writes repaint, keys, and what a grab shows.
#include "engine/ArrayTypedLabel.h"
#include "engine/MSP430.h"
#include "engine/ProjectSourceFile.h"
#include "frontend/debug/WatchDoc.h"
#include "frontend/debug/WatchView.h"
#include "platform/Format.h"
#include "platform/MessageHook.h"

#include <QFontInfo>
#include <QImage>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

// Parses a row made of the name, a 1, the address and the size as four uppercase hex digits, and
// the type int. For example, Label("v", 0x0201, 2) parses "v,1,0201,0002,int". A failed parse is
// recorded by EXPECT_TRUE, but the label is still returned.
std::unique_ptr<CTypedLabel> Label(const std::string& name, uint32_t address, uint32_t size,
                                   const std::string& file = "main.asm") {
    auto label = std::make_unique<CTypedLabel>();
    EXPECT_TRUE(label->Parse(
        platform::Format("%s,1,%04X,%04X,int", name.c_str(), unsigned(address), unsigned(size))));
    // The file name set here is the one that appears in parentheses after the name when file names
    // are shown.
    label->SetFileName(file);
    return label;
}

// Takes count from what a Build...Glyphs call returned, so only the cells it filled are joined.
std::string Text(const CWatchDoc::Cell* cells, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += cells[i].character;
    return text;
}

// Members are destroyed in reverse order of declaration. So doc, which holds pointers to cpu and
// labels, goes before them, and hook outlives the scope that installs it.
class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This title and the file-name flag are the ones CreatePage gives its second document, so
        // this doc behaves as a User Watch.
        doc.SetSimulator(&cpu);
        doc.SetTitle("User Watch");
        doc.SetShowFileNames(true);
    }
    // A negative count means the label's memory could not be read. The 512 cells hold every value
    // in these tests except the 0xFFFE-byte label, which is given only 40.
    std::string Value(int index) {
        const int count = doc.BuildValueGlyphs(index, cells.data(), int(cells.size()));
        return count < 0 ? "<unreadable>" : Text(cells.data(), count);
    }

    platform::RecordingMessageHook hook;
    platform::ScopedMessageHook scope{hook};
    CMSP430 cpu;
    CArrayTypedLabel labels;
    CWatchDoc doc;
    std::array<CWatchDoc::Cell, 512> cells;
};

} // namespace

TEST_F(WatchTest, ValuesAreShownByTheLabelsSizeAndAddress) {
    const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33};
    // The ten bytes go to 0x0200..0x0209 one by one, so a word read at 0x0200 is 0x5678, with the
    // first byte as its low half.
    for (uint16_t i = 0; i < sizeof bytes; ++i)
        ASSERT_TRUE(cpu.WriteByte(uint16_t(0x0200 + i), bytes[i]));
    // A one-byte label shows a byte, and a size of 4 at an even address shows one 32-bit value.
    // Other even sizes at an even address show words, and every other label shows its bytes. For
    // 0x0204 with size 6, the words at 0x0204, 0x0206 and 0x0208 read 1111h, 2222h and 3333h.
    const struct {
        uint32_t address;
        uint32_t size;
        const char* value;
    } cases[] = {
        {0x0200, 1, "78h"},
        {0x0201, 1, "56h"},
        {0x0200, 2, "5678h"},
        {0x0201, 2, "56h 34h"},
        {0x0200, 4, "12345678h"},       // the word at address + 2 first
        {0x0201, 4, "56h 34h 12h 11h"}, // bytes in address order
        {0x0204, 6, "1111h 2222h 3333h"},
        {0x0204, 3, "11h 11h 22h"},
        {0x0203, 6, "12h 11h 11h 22h 22h 33h"},
        {0x0200, 0, ""},
        {0x0201, 0, ""},
        {0xFFFF, 2, "<unreadable>"}, // past the end of memory
    };
    // Labels are added in case order, so label i of the doc is case i.
    for (const auto& c : cases)
        labels.Add(Label("v", c.address, c.size));
    doc.SetLabels(&labels);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(Value(i), cases[i].value) << std::hex << cases[i].address << " " << cases[i].size;

    // A label longer than the line fills the cells it has and no more.
    labels.Add(Label("big", 0x0000, 0xFFFE));
    // This label is added after SetLabels, so the doc must read the array through its pointer. Its
    // 0xFFFE bytes need far more than 40 cells, and the count returned equals the capacity given.
    EXPECT_EQ(doc.BuildValueGlyphs(labels.GetSize() - 1, cells.data(), 40), 40);
    // Without a processor nothing can be read.
    doc.SetSimulator(nullptr);
    // Label 0 showed 78h while the processor was attached.
    EXPECT_EQ(Value(0), "<unreadable>");
}

TEST_F(WatchTest, NamesCarryTheirFileNameInUserWatchOnly) {
    labels.Add(Label("counter", 0x0200, 2));
    doc.SetLabels(&labels);
    const int count = doc.BuildNameGlyphs(0, cells.data(), int(cells.size()));
    EXPECT_EQ(Text(cells.data(), count), "counter (main.asm)");
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(cells[std::size_t(i)].colourClass, i < 7 ? CWatchDoc::kNameClass : 1) << i;
    doc.SetShowFileNames(false);
    EXPECT_EQ(Text(cells.data(), doc.BuildNameGlyphs(0, cells.data(), int(cells.size()))),
              "counter");
    // There is no label 1, and that index gives zero glyphs rather than a negative count.
    EXPECT_EQ(doc.BuildNameGlyphs(1, cells.data(), int(cells.size())), 0);
}

// The label covers 0x0200 and 0x0201. A write at 0x01FF with the flag true does not repaint, but
// with false it does, so a false write reaches 0x0200 as well.
TEST_F(WatchTest, OnlyWritesThatTouchALabelRepaint) {
    labels.Add(Label("counter", 0x0200, 2));
    doc.SetLabels(&labels);
    // The spy is made after SetLabels, so that call's own Updated is not counted.
    QSignalSpy updates(&doc, &CWatchDoc::Updated);
    doc.OnMemoryChanged(0x0201, 0x12, true);
    doc.OnMemoryChanged(0x01FF, 0x1234, false);
    EXPECT_EQ(updates.count(), 2);
    doc.OnMemoryChanged(0x0202, 0x12, true);
    doc.OnMemoryChanged(0x01FF, 0x12, true);
    // A use of memory, as opposed to a change, does not repaint here.
    doc.OnMemoryUsed(0x0200, 0);
    EXPECT_EQ(updates.count(), 2);
    doc.SetLabels(nullptr);
    doc.OnMemoryChanged(0x0200, 0, false);
    EXPECT_EQ(updates.count(), 3); // only the SetLabels
}

TEST_F(WatchTest, TheViewShowsNamesInDarkRedAndValuesInBlack) {
    // Column positions below are multiples of the character width, which only match the drawn text
    // if this monospace font is really installed.
    EXPECT_EQ(QFontInfo(QFont("DejaVu Sans Mono")).family(), "DejaVu Sans Mono");
    ASSERT_TRUE(cpu.WriteWord(0x0200, 0x1234));
    labels.Add(Label("counter", 0x0200, 2));
    labels.Add(Label("edge", 0xFFFF, 2)); // cannot be read: no value
    doc.SetLabels(&labels);
    CWatchView view(doc);
    view.OnInitialUpdate();
    view.resize(600, 200);
    view.show();
    EXPECT_EQ(QFontInfo(view.font()).family(), "DejaVu Sans Mono");
    ASSERT_EQ(view.GetLineCount(), 2);
    const QImage image = view.grab().toImage();
    const int cw = view.GetCharWidth();
    const int top = view.GetHeaderHeight();
    const int lineHeight = view.GetLineHeight();
    struct Ink {
        int red = 0;
        int dark = 0;
    };
    // Counts two kinds of pixel over the given columns of one text line. Dark red is red above
    // green by more than 60 with green equal to blue; near black is lightness under 120 with red
    // and green within 16. The line's last pixel row is left out.
    const auto inkIn = [&](int left, int right, int line) {
        Ink ink;
        for (int y = top + line * lineHeight; y < top + (line + 1) * lineHeight - 1; ++y)
            for (int x = left; x < right; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() - c.green() > 60 && c.green() == c.blue())
                    ++ink.red;
                else if (c.lightness() < 120 && qAbs(c.red() - c.green()) < 16)
                    ++ink.dark;
            }
        return ink;
    };
    // Names start 2 pixels in, and 7 characters cover counter.
    const Ink name = inkIn(2, 2 + 7 * cw, 0);
    EXPECT_GT(name.red, 20);
    EXPECT_EQ(name.dark, 0);
    // Characters 8 to 18 hold (main.asm), after the blank at character 7; it must be black, with
    // no red.
    const Ink file = inkIn(2 + 8 * cw, 2 + 18 * cw, 0);
    EXPECT_GT(file.dark, 20);
    EXPECT_EQ(file.red, 0);
    const int textLeft = view.GetGutterWidth();
    EXPECT_GT(inkIn(textLeft + 2, textLeft + 2 + 5 * cw, 0).dark, 20);
    EXPECT_EQ(inkIn(textLeft + 2, textLeft + 2 + 10 * cw, 1).dark, 0);
    // The title in the corner, in dark green.
    int green = 0;
    // The header band above the first line holds the title; green here means green above both red
    // and blue by more than 30.
    for (int y = 0; y < top; ++y)
        for (int x = 0; x < 10 * cw; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() - c.red() > 30 && c.green() - c.blue() > 30)
                ++green;
        }
    EXPECT_GT(green, 10);
}

TEST_F(WatchTest, KeysRepaintOrBeepAndNeverEdit) {
    labels.Add(Label("counter", 0x0200, 2));
    doc.SetLabels(&labels);
    CWatchView view(doc);
    view.OnInitialUpdate();
    view.show();
    QSignalSpy updates(&doc, &CWatchDoc::Updated);
    // Typing 7 and then a blank repaints once for each key.
    QTest::keyClicks(&view, "7 ");
    EXPECT_EQ(updates.count(), 2);
    QTest::keyClicks(&view, "x");
    EXPECT_EQ(hook.Beeps(), 1);
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(hook.Beeps(), 1);
    EXPECT_EQ(updates.count(), 2);
    uint16_t word = 0;
    ASSERT_TRUE(cpu.ReadWord(0x0200, word));
    // Nothing in this test writes 0x0200, so 0xFFFF is what the new processor holds there, and the
    // keys left it unchanged.
    EXPECT_EQ(word, 0xFFFF);
}

// The source file owns the labels and doc only points at them, so ReleaseLabels must come before
// SetLabels(nullptr) frees them. Afterwards the view shows no lines, still paints, and takes a
// memory change without reaching the freed array.
TEST_F(WatchTest, ReleasedLabelsAreNotReadAfterTheirOwnerDropsThem) {
    CProjectSourceFile file("main.asm", "/project/main.asm");
    auto owned = std::make_unique<CArrayTypedLabel>();
    owned->Add(Label("counter", 0x0200, 2));
    file.SetLabels(std::move(owned));
    doc.SetLabels(file.GetLabels());
    CWatchView view(doc);
    view.OnInitialUpdate();
    view.show();
    EXPECT_EQ(view.GetLineCount(), 1);
    (void)view.grab();
    // Before a project edit replaces the source files.
    doc.ReleaseLabels();
    file.SetLabels(nullptr);
    EXPECT_EQ(view.GetLineCount(), 0);
    (void)view.grab();
    doc.OnMemoryChanged(0x0200, 0, false);
}

TEST(WatchPage, ModuleWatchAndUserWatchSideBySide) {
    CMSP430 cpu;
    CArrayTypedLabel userLabels;
    userLabels.Add(Label("counter", 0x0200, 2));
    std::vector<QPointer<CWatchDoc>> documents;
    // With a null parent the splitter has no owner, so the unique_ptr destroys it and its views.
    // documents receives one pointer per view, left to right, and a QPointer becomes null if its
    // document is destroyed.
    std::unique_ptr<QSplitter> page(CWatchView::CreatePage(nullptr, &cpu, &userLabels, documents));
    ASSERT_EQ(page->count(), 2);
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]->GetTitle(), "Module Watch");
    EXPECT_FALSE(documents[0]->GetShowFileNames());
    // The Module Watch starts with no labels, while the User Watch gets userLabels and shows its
    // one line.
    EXPECT_EQ(documents[0]->GetLabels(), nullptr);
    EXPECT_EQ(documents[1]->GetTitle(), "User Watch");
    EXPECT_TRUE(documents[1]->GetShowFileNames());
    EXPECT_EQ(qobject_cast<CWatchView*>(page->widget(1))->GetLineCount(), 1);
    // File names widen the gutter.
    EXPECT_GT(qobject_cast<CWatchView*>(page->widget(1))->GetGutterWidth(),
              qobject_cast<CWatchView*>(page->widget(0))->GetGutterWidth());
}
