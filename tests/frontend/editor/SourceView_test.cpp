// The source view driven as a user drives it: keys, typing, the mouse, the
// clipboard commands and the focus, with what it tells the main frame.
#include "tests/frontend/SourceEditorSupport.h"

#include "frontend/editor/SourceViewMetrics.h"
#include "frontend/kit/CommandIds.h"
#include "frontend/kit/CommandKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using editortest::At;
using editortest::Lines;
using editortest::MakeDocument;
using editortest::ViewFixture;

namespace {

std::string ClipboardText() {
    // Reads the system clipboard as a std::string; toStdString converts to UTF-8.
    return QApplication::clipboard()->text().toStdString();
}

} // namespace

TEST(SourceViewKeys, EnterRepeatsTheLeadingTabsOfItsLine) {
    struct Case {
        const char* what;
        int column;
        std::vector<std::string> expected;
        int caretColumn;
    };
    // Enter splits the line and repeats at the start of the new line only the leading tabs that
    // lie before the caret. At column 5 both tabs are repeated, at column 1 one, and at column 0
    // none. The caret ends after the repeated tabs.
    const Case cases[] = {
        {"at the end", 5, {"\t\tabc", "\t\t"}, 2},
        {"inside the leading tabs", 1, {"\t", "\t\tabc"}, 1},
        {"at column 0", 0, {"", "\t\tabc"}, 0},
        {"inside the text", 3, {"\t\ta", "\t\tbc"}, 2},
    };
    for (const Case& c : cases) {
        ViewFixture f(MakeDocument({"\t\tabc"}));
        f.view->MoveCaretTo(0, c.column);
        f.Key(Qt::Key_Return);
        EXPECT_EQ(Lines(*f.view->GetDocument()), c.expected) << c.what;
        EXPECT_TRUE(At(f.view->GetCaret(), 1, c.caretColumn)) << c.what;
    }
    ViewFixture spaces(MakeDocument({"    mov"}));
    spaces.view->MoveCaretTo(0, 7);
    spaces.Key(Qt::Key_Enter); // spaces are no indentation
    EXPECT_EQ(Lines(*spaces.view->GetDocument()), (std::vector<std::string>{"    mov", ""}));
}

TEST(SourceViewKeys, UpAndDownKeepTheGoalColumn) {
    ViewFixture f(MakeDocument({"a long line of text here", "short", "another long line of text"}));
    // Down from column 20 onto "short" clamps the caret to its end, 5. The next Down goes back to
    // column 20, because the goal column is kept across Up and Down.
    f.view->MoveCaretTo(0, 20);
    f.Key(Qt::Key_Down);
    EXPECT_TRUE(At(f.view->GetCaret(), 1, 5));
    f.Key(Qt::Key_Down);
    EXPECT_TRUE(At(f.view->GetCaret(), 2, 20));
    f.Key(Qt::Key_Up);
    f.Key(Qt::Key_Up);
    EXPECT_TRUE(At(f.view->GetCaret(), 0, 20));
    f.Key(Qt::Key_Down);
    f.Key(Qt::Key_Left); // any other key forgets the goal
    f.Key(Qt::Key_Down);
    // After Left the caret is at (1,4), and since the goal was forgotten, Down keeps column 4.
    EXPECT_TRUE(At(f.view->GetCaret(), 2, 4));
    f.Key(Qt::Key_Home, Qt::ControlModifier); // Ctrl is not examined
    // Home with Ctrl goes to column 0 of the caret's own line, not to the start of the text.
    EXPECT_TRUE(At(f.view->GetCaret(), 2, 0));
    f.Key(Qt::Key_End);
    // End goes to column 25, the length of "another long line of text".
    EXPECT_TRUE(At(f.view->GetCaret(), 2, 25));
}

TEST(SourceViewKeys, PageKeysStepByTheWindowHeightAndAtLeastOneLine) {
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i)
        lines.push_back("line " + std::to_string(i));
    ViewFixture f(MakeDocument(lines));
    // One page is the number of whole lines in the viewport minus 2.
    const int step = f.view->viewport()->height() / f.view->Metrics().lineHeight - 2;
    ASSERT_GT(step, 1);
    f.view->MoveCaretTo(0, 4);
    f.Key(Qt::Key_PageDown);
    EXPECT_TRUE(At(f.view->GetCaret(), step, 4));
    EXPECT_EQ(f.view->GetScrollPosition().y(), 0) << "still in sight";
    f.Key(Qt::Key_PageDown);
    EXPECT_GT(f.view->GetScrollPosition().y(), 0) << "scrolled to the caret";
    f.Key(Qt::Key_PageUp);
    f.Key(Qt::Key_PageUp);
    f.Key(Qt::Key_PageUp);
    EXPECT_TRUE(At(f.view->GetCaret(), 0, 0));
    for (int i = 0; i < 200 / step + 1; ++i)
        f.Key(Qt::Key_PageDown);
    EXPECT_TRUE(At(f.view->GetCaret(), 199, 8));

    f.host.resize(300, f.view->Metrics().lineHeight + 2 * f.view->horizontalScrollBar()->height());
    QApplication::processEvents();
    ASSERT_LT(f.view->viewport()->height() / f.view->Metrics().lineHeight, 3);
    f.Key(Qt::Key_PageUp);
    // The pane now holds fewer than three lines, so a page works out below one line; PageUp still
    // moves one line up and keeps column 8.
    EXPECT_TRUE(At(f.view->GetCaret(), 198, 8)) << "a low pane still pages by one line";
}

TEST(SourceViewKeys, ShiftExtendsTheSelectionAndPlainMovesLeaveIt) {
    ViewFixture f(MakeDocument({"line0", "line1", "abcdefgh"}));
    f.view->MoveCaretTo(2, 1);
    for (int i = 0; i < 3; ++i)
        f.Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(At(f.view->GetSelectionStart(), 2, 1));
    EXPECT_TRUE(At(f.view->GetSelectionEnd(), 2, 4));
    // A plain Left with a selection starts from the selection start (2,1) and moves one more, to
    // (2,0), and the selection ends.
    f.Key(Qt::Key_Left);
    EXPECT_TRUE(At(f.view->GetCaret(), 2, 0));
    EXPECT_FALSE(f.view->HasSelection());

    f.view->MoveCaretTo(1, 2);
    f.Key(Qt::Key_Down, Qt::ShiftModifier);
    f.Key(Qt::Key_Up, Qt::ShiftModifier);
    f.Key(Qt::Key_Up, Qt::ShiftModifier); // back past the anchor
    // The anchor (1,2) stays, and the caret moves up from (2,2) to (0,2). The selection is
    // reported with the start first, so the anchor becomes its end.
    EXPECT_TRUE(At(f.view->GetSelectionStart(), 0, 2));
    EXPECT_TRUE(At(f.view->GetSelectionEnd(), 1, 2));
    f.Key(Qt::Key_Right);
    // A plain Right with a selection starts from the selection end (1,2) and moves one on.
    EXPECT_TRUE(At(f.view->GetCaret(), 1, 3)) << "the end of the selection, then one on";
}

TEST(SourceViewKeys, TypingInsertsPrintableCharactersAndTabsOnly) {
    ViewFixture f(MakeDocument({"ab"}));
    f.view->MoveCaretTo(0, 1);
    f.Type("x ~");
    f.Key(Qt::Key_Tab);
    f.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    f.Key(Qt::Key_Escape);
    f.Key(Qt::Key_Insert);                 // no overwrite mode
    f.Key(Qt::Key_A, Qt::ControlModifier); // control character
    f.Key(Qt::Key_B, Qt::AltModifier);
    QTest::keyClick(f.view, Qt::Key_E, Qt::NoModifier); // 'e'
    // Trace: "x ~" goes in at column 1, and Tab and Shift+Tab each insert a '\t'. Escape, Insert,
    // Ctrl+A and Alt+B insert nothing, and the keyClick adds 'e' before 'b'.
    EXPECT_EQ(f.view->GetDocument()->GetLineText(0), "ax ~\t\teb");
    EXPECT_TRUE(f.view->hasFocus()) << "Tab stays in the view";

    f.view->MoveCaretTo(0, 0);
    f.Key(Qt::Key_Right, Qt::ShiftModifier);
    f.Key(Qt::Key_Right, Qt::ShiftModifier);
    f.Type("Z"); // replaces the selection
    // The two selected characters "ax" are replaced by "Z", and the caret ends after it.
    EXPECT_EQ(f.view->GetDocument()->GetLineText(0), "Z ~\t\teb");
    EXPECT_TRUE(At(f.view->GetCaret(), 0, 1));
}

namespace {

// A key press as the keyboard delivers a character beyond ASCII: no key code
// of its own, only the text.
void TypeCharacter(QWidget* view, char32_t character,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The key code is 0, so only the event's text carries the character; fromUcs4 turns a code
    // point beyond 16 bits into two UTF-16 units.
    QKeyEvent press(QEvent::KeyPress, 0, modifiers, QString::fromUcs4(&character, 1));
    QApplication::sendEvent(view, &press);
}

} // namespace

TEST(SourceViewKeys, CharactersBeyondAsciiTypeTheirUtf8AsPasteInsertsIt) {
    const std::string e = "\xC3\xA9", u = "\xC3\xBC", euro = "\xE2\x82\xAC";
    const std::string grin = "\xF0\x9F\x98\x80";
    auto doc = MakeDocument({"ab"});
    ViewFixture f(doc);
    f.view->MoveCaretTo(0, 1);
    for (const char32_t c : {U'\u00E9', U'\u00FC', U'\u20AC', U'\U0001F600'})
        TypeCharacter(f.view, c);
    // The four characters have UTF-8 forms of 2, 2, 3 and 4 bytes, and each one moves the caret by
    // a single column: 1 + 4 = 5.
    EXPECT_EQ(doc->GetLineText(0), "a" + e + u + euro + grin + "b");
    EXPECT_TRUE(At(f.view->GetCaret(), 0, 5)) << "one column per character";
    EXPECT_TRUE(doc->IsModified());

    // Characters that print nothing type nothing, nor does Ctrl with a key.
    for (const char32_t c : {U'\u0085', U'\u200B', U'\u00AD'})
        TypeCharacter(f.view, c);
    // With Ctrl held, the same character is ignored.
    TypeCharacter(f.view, U'\u00E9', Qt::ControlModifier);
    EXPECT_EQ(doc->GetLineText(0), "a" + e + u + euro + grin + "b");

    // With a selection the character replaces it, and Backspace takes it whole.
    f.Key(Qt::Key_Left, Qt::ShiftModifier);
    f.Key(Qt::Key_Left, Qt::ShiftModifier);
    TypeCharacter(f.view, U'\u00FC');
    EXPECT_EQ(doc->GetLineText(0), "a" + e + u + u + "b");
    EXPECT_TRUE(At(f.view->GetCaret(), 0, 4));
    // Backspace removes the whole two-byte character before the caret.
    f.Key(Qt::Key_Backspace);
    EXPECT_EQ(doc->GetLineText(0), "a" + e + u + "b");
}

TEST(SourceViewKeys, BackspaceAndDeleteJoinLinesAndMarkTheDocument) {
    ViewFixture f(MakeDocument({"abc", "def"}));
    CSourceDoc& doc = *f.view->GetDocument();
    f.Key(Qt::Key_Backspace); // at (0,0): no text changes, yet modified
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Lines(doc), (std::vector<std::string>{"abc", "def"}));
    f.view->MoveCaretTo(1, 0);
    // Backspace at column 0 joins the line to the one above, and the caret lands at the join,
    // (0,3).
    f.Key(Qt::Key_Backspace);
    EXPECT_EQ(Lines(doc), (std::vector<std::string>{"abcdef"}));
    EXPECT_TRUE(At(f.view->GetCaret(), 0, 3));
    f.Key(Qt::Key_Delete);
    // Delete at (0,3) removes 'd'.
    EXPECT_EQ(Lines(doc), (std::vector<std::string>{"abcef"}));
    // Return splits the line into "abc" and "ef"; Delete at column 3, the end of "abc", then joins
    // them back.
    f.Key(Qt::Key_Return);
    f.view->MoveCaretTo(0, 3);
    f.Key(Qt::Key_Delete); // at the end of a line: joins
    EXPECT_EQ(Lines(doc), (std::vector<std::string>{"abcef"}));
    f.view->MoveCaretTo(0, 1);
    f.Key(Qt::Key_Right, Qt::ShiftModifier);
    f.Key(Qt::Key_Delete, Qt::ControlModifier); // Ctrl+Delete is Delete
    // The selected 'b' is deleted.
    EXPECT_EQ(Lines(doc), (std::vector<std::string>{"acef"}));
}

TEST(SourceViewKeys, AcceleratorsNeverActAsKeys) {
    ViewFixture f(MakeDocument({"abc"}));
    f.view->MoveCaretTo(0, 1);
    // With no main-frame action taking them (a disabled Cut, say) the keys reach the view.
    f.Key(Qt::Key_Delete, Qt::ShiftModifier);
    f.Key(Qt::Key_Insert, Qt::ShiftModifier);
    f.Key(Qt::Key_Backspace, Qt::AltModifier);
    f.Key(Qt::Key_C, Qt::ControlModifier);
    f.Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(f.view->GetDocument()->GetLineText(0), "abc");
    EXPECT_FALSE(f.view->GetDocument()->IsModified());
    EXPECT_EQ(cmd::CommandShortcuts(cmd::ID_EDIT_CUT),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_X),
                                   QKeySequence(Qt::SHIFT | Qt::Key_Delete)}));
}

TEST(SourceViewKeys, TheCaretIsClampedWhenAnotherViewRemovedItsText) {
    auto doc = MakeDocument({"first line", "second line", "third"});
    ViewFixture f(doc);
    auto* other = new CSourceView(doc, &f.host);
    f.host.layout()->addWidget(other);
    f.view->MoveCaretTo(2, 5);
    // This view's caret ends at (2,6), with the selection from (2,5) to (2,6).
    f.Key(Qt::Key_Right, Qt::ShiftModifier);
    // The other view deletes the last two lines.
    other->setFocus();
    other->MoveCaretTo(0, 10);
    // Deleting from (0,10) to (2,5) removes all of "third", leaving only "first line".
    f.view->GetDocument()->Delete(CSourceGlyph(0, 10), CSourceGlyph(2, 5));
    doc->UpdateAllViews();
    f.view->setFocus();
    f.Type("!");
    EXPECT_EQ(Lines(*doc), (std::vector<std::string>{"first line!"}));
    EXPECT_TRUE(At(f.view->GetCaret(), 0, 11));
}

TEST(SourceViewMouse, ClicksPlaceTheCaretBeforeTheCharacterHit) {
    ViewFixture f(MakeDocument({"MOV R5,R15", "x"}));
    f.Click(0, 4);
    EXPECT_TRUE(At(f.view->GetCaret(), 0, 4));
    const int cell = f.view->Metrics().CharWidth('R');
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      f.CellPoint(0, 4) + QPoint(cell - 3, 0)); // right half of the R
    EXPECT_TRUE(At(f.view->GetCaret(), 0, 4));
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 3));
    EXPECT_TRUE(At(f.view->GetCaret(), 0, 10)) << "right of the text: the line's end";
    // Below the last line the caret goes to that line, and x = 3 gives column 0.
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 300));
    EXPECT_TRUE(At(f.view->GetCaret(), 1, 0)) << "below the text: the last line";
}

TEST(SourceViewMouse, ShiftClickSelectsFromTheCaretAndDeleteRemovesWhatIsShown) {
    ViewFixture f(MakeDocument({"0123456789"}));
    // MoveCaretTo sets no anchor, so the Shift+click that follows anchors at the caret, (0,2).
    f.view->MoveCaretTo(0, 2); // no anchor
    f.Click(0, 7, Qt::ShiftModifier);
    EXPECT_TRUE(At(f.view->GetSelectionStart(), 0, 2));
    EXPECT_TRUE(At(f.view->GetSelectionEnd(), 0, 7));
    f.Key(Qt::Key_Delete);
    // Columns 2 to 6, "23456", are removed.
    EXPECT_EQ(f.view->GetDocument()->GetLineText(0), "01789");

    f.Click(0, 1);
    f.Click(0, 3, Qt::ShiftModifier);
    // The first plain click anchors at column 1, and each Shift+click moves only the other end.
    f.Click(0, 0, Qt::ShiftModifier); // the anchor stays at the first click
    EXPECT_TRUE(At(f.view->GetSelectionStart(), 0, 0));
    EXPECT_TRUE(At(f.view->GetSelectionEnd(), 0, 1));
}

TEST(SourceViewMouse, DragSelectsAndAutoScrollsOutsideTheWindow) {
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i)
        lines.push_back("row " + std::to_string(i));
    ViewFixture f(MakeDocument(lines));
    QWidget* viewport = f.view->viewport();
    // Press at (1,1), then drag to (3,2), with the left button held.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, f.CellPoint(1, 1));
    QTest::mouseMove(viewport, f.CellPoint(3, 2));
    EXPECT_TRUE(At(f.view->GetSelectionStart(), 1, 1));
    EXPECT_TRUE(At(f.view->GetSelectionEnd(), 3, 2));
    // Below the window the timer moves the caret and scrolls.
    QMouseEvent below(QEvent::MouseMove, QPointF(5, viewport->height() + 30),
                      viewport->mapToGlobal(QPointF(5, viewport->height() + 30)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &below);
    const int before = f.view->GetCaret().GetLine();
    // Three timer periods plus some slack move the caret more than two lines, and the selection
    // end follows the caret.
    QTest::qWait(3 * CSourceView::kScrollTimerPeriod + 60);
    EXPECT_GT(f.view->GetCaret().GetLine(), before + 2);
    EXPECT_GT(f.view->GetScrollPosition().y(), 0);
    EXPECT_TRUE(At(f.view->GetSelectionStart(), 1, 1));
    EXPECT_EQ(f.view->GetSelectionEnd().Compare(f.view->GetCaret()), 0);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    const int stopped = f.view->GetCaret().GetLine();
    QTest::qWait(2 * CSourceView::kScrollTimerPeriod);
    EXPECT_EQ(f.view->GetCaret().GetLine(), stopped) << "releasing stops the timer";
}

TEST(SourceViewMouse, DoubleClickSelectsAWordOrOneCharacter) {
    struct Case {
        int column;
        int start;
        int end;
    };
    // A word takes letters, digits, '$' and '_': "$lab_2x" is columns 0 to 6, MOV 8 to 10 and R15
    // 15 to 17. The ',' at 14 is selected alone. The selection end is exclusive, and the caret
    // goes to it.
    const Case cases[] = {
        {16, 15, 18}, // R15
        {14, 14, 15}, // the comma alone
        {2, 0, 7},    // $lab_2x
        {8, 8, 11},   // MOV from its first letter
    };
    for (const Case& c : cases) {
        ViewFixture f(MakeDocument({"$lab_2x MOV R5,R15", "next"}));
        QTest::mouseDClick(f.view->viewport(), Qt::LeftButton, Qt::NoModifier,
                           f.CellPoint(0, c.column));
        EXPECT_TRUE(At(f.view->GetSelectionStart(), 0, c.start)) << c.column;
        EXPECT_TRUE(At(f.view->GetSelectionEnd(), 0, c.end)) << c.column;
        EXPECT_TRUE(At(f.view->GetCaret(), 0, c.end)) << c.column;
    }
    // Past the end of a line: the line break.
    ViewFixture f(MakeDocument({"$lab_2x MOV R5,R15", "next"}));
    QTest::mouseDClick(f.view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 3));
    EXPECT_TRUE(At(f.view->GetSelectionStart(), 0, 18));
    EXPECT_TRUE(At(f.view->GetSelectionEnd(), 1, 0));
}

TEST(SourceViewMouse, WheelStepsBelowANotchAddUp) {
    std::vector<std::string> lines(200, "x");
    ViewFixture f(MakeDocument(lines));
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(5, 5), f.view->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.view->viewport(), &event);
    };
    const int lineHeight = f.view->Metrics().lineHeight;
    const int perNotch = QApplication::wheelScrollLines();
    // One notch, -120, scrolls wheelScrollLines lines.
    wheel(-120);
    EXPECT_EQ(f.view->GetScrollPosition().y(), perNotch * lineHeight);
    // Twelve steps of -10 add up to one more notch, 120, so the scroll reaches exactly two
    // notches.
    for (int i = 0; i < 12; ++i)
        wheel(-10);
    EXPECT_EQ(f.view->GetScrollPosition().y(), 2 * perNotch * lineHeight);
}

TEST(SourceViewClipboard, CopyCutAndPasteUseLineFeeds) {
    ViewFixture f(MakeDocument({"abcdef", "x"}));
    CSourceView& view = *f.view;
    // Copy is disabled while there is no selection.
    EXPECT_FALSE(view.IsCommandEnabled(CSourceView::Command::Copy));
    view.MoveCaretTo(0, 3);
    f.Key(Qt::Key_Down, Qt::ShiftModifier);
    // The selection runs from (0,3) back to (1,0), which is "def" and the line break, copied as
    // "\n".
    f.Key(Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_TRUE(view.IsCommandEnabled(CSourceView::Command::Copy));
    view.DoCommand(CSourceView::Command::Copy);
    EXPECT_EQ(ClipboardText(), "def\n");
    EXPECT_TRUE(view.HasSelection()) << "Copy changes nothing";

    // Cut from the start of a line to the start of the next removes the line.
    auto doc = MakeDocument({"one", "two", "three"});
    ViewFixture g(doc);
    g.view->MoveCaretTo(1, 0);
    g.Key(Qt::Key_Down, Qt::ShiftModifier);
    g.view->DoCommand(CSourceView::Command::Cut);
    EXPECT_EQ(ClipboardText(), "two\n");
    EXPECT_EQ(Lines(*doc), (std::vector<std::string>{"one", "three"}));
    EXPECT_TRUE(At(g.view->GetCaret(), 1, 0));

    QApplication::clipboard()->setText(QStringLiteral("A\r\nB\r\nC"));
    ASSERT_TRUE(g.view->IsCommandEnabled(CSourceView::Command::Paste));
    // Each "\r\n" from the clipboard becomes a line break with no '\r' kept, and the tail "C"
    // joins onto "three". The caret ends after it, at (3,1).
    g.view->DoCommand(CSourceView::Command::Paste);
    EXPECT_EQ(Lines(*doc), (std::vector<std::string>{"one", "A", "B", "Cthree"}));
    EXPECT_TRUE(At(g.view->GetCaret(), 3, 1));

    QApplication::clipboard()->setText(QString::fromLatin1("x\xe9y") + QChar(0) +
                                       QStringLiteral("lost"));
    g.view->DoCommand(CSourceView::Command::Paste);
    EXPECT_EQ(doc->GetLineText(3), "Cx\xC3\xA9ythree") << "up to the zero, as UTF-8";

    g.view->MoveCaretTo(0, 0);
    // The selection runs from (0,0) to the end of "one", so the paste replaces the whole line.
    g.Key(Qt::Key_End, Qt::ShiftModifier);
    QApplication::clipboard()->setText(QStringLiteral("1"));
    g.view->DoCommand(CSourceView::Command::Paste); // replaces the selection
    EXPECT_EQ(doc->GetLineText(0), "1");
    QApplication::clipboard()->clear();
    // With the clipboard empty, Paste is disabled.
    EXPECT_FALSE(g.view->IsCommandEnabled(CSourceView::Command::Paste));
}

// The clipboard holds UTF-8, as the sources do: what is copied out comes
// back with the same bytes, and a character is one column to the caret.
TEST(SourceViewClipboard, UnicodeTextCopiesAndPastesWithItsBytes) {
    // The line holds 11 characters: "; Gr", two two-byte characters, "e", a space, a three-byte
    // character, a space and a four-byte character.
    const std::string text = "; Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80";
    auto doc = MakeDocument({text, ""});
    ViewFixture f(doc);
    f.view->MoveCaretTo(0, 0);
    f.Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_TRUE(At(f.view->GetCaret(), 0, 11)) << "eleven characters";
    f.view->DoCommand(CSourceView::Command::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf8("; Gr\u00FC\u00DFe \u20AC \U0001F600"));
    f.view->MoveCaretTo(1, 0);
    f.view->DoCommand(CSourceView::Command::Paste);
    // The pasted text comes back byte for byte, and the caret counts 11 columns.
    EXPECT_EQ(doc->GetLineText(1), text);
    EXPECT_TRUE(At(f.view->GetCaret(), 1, 11));

    QApplication::clipboard()->setText(QString::fromUtf8("\u00FC\u20AC"));
    f.view->DoCommand(CSourceView::Command::Paste);
    EXPECT_EQ(doc->GetLineText(1), text + "\xC3\xBC\xE2\x82\xAC");
    EXPECT_TRUE(At(f.view->GetCaret(), 1, 13));
    f.Key(Qt::Key_Left);
    // Left puts the caret after the two-byte character, and Backspace removes both of its bytes.
    f.Key(Qt::Key_Backspace); // the whole of the ü goes
    EXPECT_EQ(doc->GetLineText(1), text + "\xE2\x82\xAC");
    f.host.Forget();
    f.Key(Qt::Key_End);
    // The line now holds 12 characters and End puts the caret at column 12. The status column
    // counts from 1, so 13 is sent.
    EXPECT_EQ(f.host.Of(msg::WM_SET_LINE_COLUMN).back().wParam, 13u);

    // A byte that is no part of a UTF-8 sequence goes out as the Latin-1
    // character it shows as; the rest of the line is unchanged.
    auto latin = MakeDocument({"x\xFC\xE2\x82y"});
    ViewFixture g(latin);
    g.view->MoveCaretTo(0, 0);
    g.Key(Qt::Key_End, Qt::ShiftModifier);
    // The lone byte and the two stray bytes are one column each: 5 in all.
    EXPECT_TRUE(At(g.view->GetCaret(), 0, 5));
    g.view->DoCommand(CSourceView::Command::Copy);
    // Each stray byte is copied out as the code point of the same value, as the expected text
    // shows.
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("x\u00FC\u00E2\u0082y"));
}

TEST(SourceViewCommands, UndoRedoAndFindFollowTheDocument) {
    ViewFixture f(MakeDocument({""}));
    // All three are off on an empty document. Typing turns on Find but not Undo, and running Find
    // leaves the text unchanged.
    EXPECT_FALSE(f.view->IsCommandEnabled(CSourceView::Command::Undo));
    EXPECT_FALSE(f.view->IsCommandEnabled(CSourceView::Command::Redo));
    EXPECT_FALSE(f.view->IsCommandEnabled(CSourceView::Command::Find));
    f.Type("abc");
    EXPECT_FALSE(f.view->IsCommandEnabled(CSourceView::Command::Undo));
    EXPECT_TRUE(f.view->IsCommandEnabled(CSourceView::Command::Find));
    f.view->DoCommand(CSourceView::Command::Find);
    EXPECT_EQ(f.view->GetDocument()->GetLineText(0), "abc");
}

TEST(SourceViewStatus, LineAndColumnReachTheMainFrame) {
    ViewFixture f(MakeDocument({"\tab\tc", "x"}));
    f.host.Forget();
    f.view->MoveCaretTo(0, 4); // after "\tab\t": display column 8
    auto sent = f.host.Of(msg::WM_SET_LINE_COLUMN);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().wParam, 9u);
    EXPECT_EQ(sent.back().lParam, 1);
    f.Click(1, 1);
    sent = f.host.Of(msg::WM_SET_LINE_COLUMN);
    EXPECT_EQ(sent.back().wParam, 2u);
    EXPECT_EQ(sent.back().lParam, 2);
    EXPECT_EQ(f.view->GetCaretLine(), 2);
}

TEST(SourceViewFocus, LosingTheFocusEndsTheSelectionButAMenuDoesNot) {
    ViewFixture f(MakeDocument({"abcdef"}));
    auto* other = new QLineEdit(&f.host);
    f.host.layout()->addWidget(other);
    f.view->MoveCaretTo(0, 0);
    f.Key(Qt::Key_Right, Qt::ShiftModifier);
    f.Key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(f.view->HasSelection());

    // A focus loss caused by a popup keeps the selection and the caret line.
    QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(f.view, &popupOut);
    EXPECT_TRUE(f.view->HasSelection());
    EXPECT_EQ(f.view->GetCaretLine(), 1);

    f.host.Forget();
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(f.view->HasSelection());
    EXPECT_EQ(f.view->GetCaretLine(), -1);
    EXPECT_EQ(f.host.Of(msg::WM_CLEAR_LINE_COLUMN).size(), 1u);
    f.view->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(f.view->GetCaretLine(), 1);
}
