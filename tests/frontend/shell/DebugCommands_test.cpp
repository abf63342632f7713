// Debugging examples/blink in the real main frame: Rebuild All, Reset, the
// Step commands, Run to Cursor, Go and Stop, a memory edit, an interrupt
// from the dialog, with the register panel, memory and watch windows read
// after each; the late finish of an earlier run; the run-to-cursor
// breakpoint at the frame's end; the debug commands' messages.
#include "engine/BreakpointManager.h"
#include "frontend/kit/CommandIds.h"
#include "frontend/debug/DlgInterrupts.h"
#include "frontend/debug/DlgRegisters.h"
#include "frontend/debug/MemoryDoc.h"
#include "frontend/debug/MemoryView.h"
#include "frontend/debug/WatchDoc.h"
#include "frontend/debug/WatchView.h"
#include "platform/Format.h"
#include "tests/frontend/PrintPreviewProbe.h"
#include "tests/frontend/ShellFixture.h"
#include "tests/project/FakeProjectDialogs.h"

#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTimer>

using namespace shelltest;
using namespace cmd;

namespace {

// Addresses of examples/blink as the linker places them: blink.asm's code
// from 0x1100, then timer.asm's; ticks at the start of RAM.
constexpr uint16_t kReset = 0x1100;
constexpr uint16_t kCall = 0x1132;     // blink.asm line 18: call #delay
constexpr uint16_t kJmpLoop = 0x1136;  // line 19: jmp loop
constexpr uint16_t kTimerIsr = 0x1138; // timer.asm line 9: inc.w &ticks
constexpr uint16_t kReti = 0x113C;     // timer.asm line 10
constexpr uint16_t kDelay = 0x113E;    // timer.asm line 13
constexpr uint16_t kTicks = 0x0200;
constexpr int kCallLine = 18;
constexpr int kRetiLine = 10;
constexpr int kTimerVector = 6; // 0xFFEC, Timer_A CC0

// What the register panel shows.
struct Panel {
    std::string pc, sp, sr, r15, counters;
    bool operator==(const Panel&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Panel& panel) {
    return out << "PC " << panel.pc << " SP " << panel.sp << " SR " << panel.sr << " R15 "
               << panel.r15 << " [" << panel.counters << "]";
}

Panel Expect(const char* pc, const char* sp, const char* sr, const char* r15, uint32_t cycles,
             uint32_t instructions) {
    return {pc, sp, sr, r15, CDlgRegisters::CounterText(cycles, instructions).toStdString()};
}

// A source window whose caret is on line 4 when the command's rule asks
// and gone when the command asks again.
class CaretGoneWindow final : public QMdiSubWindow, public CSourceWindow {
public:
    explicit CaretGoneWindow(std::string path) : m_path(std::move(path)) {
        setAttribute(Qt::WA_DeleteOnClose);
    }
    std::string GetPathName() const override { return m_path; }
    std::string GetTitle() const override { return platform::PathFileName(m_path); }
    bool IsModified() const override { return false; }
    bool Save() override { return true; }
    std::string GetError() override { return std::string(); }
    void CloseWindow() override { close(); }
    int GetCaretLine() const override { return m_asked++ == 0 ? 4 : -1; }
    // The next question gets line 4, every later one none.
    void Rearm() { m_asked = 0; }

private:
    std::string m_path;
    mutable int m_asked = 0;
};

class DebugTest : public ShellTest {
protected:
    // Handles everything posted so far, the posts that handling makes included.
    static void Settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    CMainFrame& BuiltFrame() {
        CMainFrame& frame = MakeFrame();
        EXPECT_TRUE(frame.OpenProject(m_projectFile));
        QTest::keyClick(&frame, Qt::Key_F7);
        EXPECT_TRUE(WaitFor([&] { return m_boxes.Beeps() > 0; }));
        Settle();
        EXPECT_TRUE(frame.GetSimulator().IsImageLoaded());
        return frame;
    }
    // Presses a command's key where the user's focus is.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : m_frame.get(), key, modifiers);
        Settle();
    }
    void WaitForRunEnd() {
        EXPECT_TRUE(WaitFor([&] { return !m_frame->IsRunning(); }, 10000));
        Settle();
    }
    CDlgRegisters& RegisterPanel() const {
        auto* panel = m_frame->findChild<CDlgRegisters*>(QStringLiteral("RegisterPanel"));
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    std::string Field(const char* name) const {
        auto* edit = RegisterPanel().findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(edit, nullptr) << name;
        return edit != nullptr ? edit->text().toStdString() : std::string();
    }
    Panel Shown() const {
        auto* counters = RegisterPanel().findChild<QLabel*>(QStringLiteral("staticAbsolute"));
        return {Field("editPC"), Field("editSP"), Field("editSR"), Field("editR15"),
                counters->text().toStdString()};
    }
    // The panel as the processor's state is now.
    Panel Actual() const {
        const CMSP430& cpu = m_frame->GetSimulator();
        const auto hex = [](uint16_t value) { return platform::Format("%04X", unsigned(value)); };
        return {hex(cpu.GetRegister(0)), hex(cpu.GetRegister(1)), hex(cpu.GetRegister(2)),
                hex(cpu.GetRegister(15)),
                CDlgRegisters::CounterText(cpu.GetCycles(), cpu.GetInstructions()).toStdString()};
    }
    // The page's panes, left to right.
    template <class View> std::vector<View*> Views(int tab) const {
        auto* page = qobject_cast<QSplitter*>(m_frame->GetOutputBar().GetTabWindow(tab));
        EXPECT_NE(page, nullptr) << tab;
        std::vector<View*> views;
        for (int i = 0; page != nullptr && i < page->count(); ++i)
            views.push_back(qobject_cast<View*>(page->widget(i)));
        return views;
    }
    uint16_t Word(uint16_t address) const {
        uint16_t word = 0;
        EXPECT_TRUE(m_frame->GetSimulator().ReadWord(address, word));
        return word;
    }
    // The middle of a digit's cell in a memory window.
    static QPoint Cell(const CMemoryView& view, int line, int column) {
        const int cw = view.GetCharWidth();
        return QPoint(view.GetGutterWidth() + 2 + column * cw + cw / 2,
                      view.GetHeaderHeight() + (line - view.GetFirstLine()) * view.GetLineHeight() +
                          view.GetLineHeight() / 2);
    }
    // Types a word into the first pane (RAM) at the word's address.
    void TypeWord(uint16_t address, const char* digits) {
        m_frame->GetOutputBar().SelectTab(CMainFrame::kMemoryTab);
        CMemoryView& ram = *Views<CMemoryView>(CMainFrame::kMemoryTab).front();
        const int word = (address - int(ram.GetDocument()->GetStart())) / 2;
        const int line = word / ram.GetWordsPerRow();
        const int column = (word % ram.GetWordsPerRow()) * 5;
        QTest::mouseClick(ram.viewport(), Qt::LeftButton, {}, Cell(ram, line, column));
        QTest::keyClicks(&ram, digits);
        Settle();
    }
    // The active window for Run to Cursor: the source file with its caret on line.
    void PlaceCaret(const char* name, int line) {
        AddSourceWindow(m_folder.File(std::string("proj/") + name))->caretLine = line;
    }
    // A value as the watch window shows it.
    static std::string Value(const CWatchDoc& document, int index) {
        CWatchDoc::Cell cells[64];
        const int count = document.BuildValueGlyphs(index, cells, 64);
        std::string text;
        for (int i = 0; i < count; ++i)
            text += cells[i].character;
        return text;
    }

    // The interrupt dialog, shown by its command; clicks the vector's button.
    void Interrupt(int vector) {
        bool clicked = false;
        QTimer::singleShot(0, m_frame.get(), [&] {
            auto* dialog = m_frame->findChild<CDlgInterrupts*>();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->isVisible());
            ASSERT_TRUE(dialog->GetVectorButton(vector)->isEnabled());
            QTest::mouseClick(dialog->GetVectorButton(vector), Qt::LeftButton);
            clicked = true;
        });
        ASSERT_TRUE(m_frame->ExecuteCommand(ID_DEBUG_INTERRUPT));
        EXPECT_TRUE(clicked);
        // The frame is active again, as a window manager makes it.
        QApplication::setActiveWindow(m_frame.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        Settle();
    }
};

} // namespace

TEST_F(DebugTest, BlinkIsSteppedRunAndInterruptedWithTheWindowsFollowing) {
    CMainFrame& frame = BuiltFrame();
    ASSERT_TRUE(frame.IsCommandEnabled(ID_DEBUG_GO));

    // The memory page has one pane per MEMORY range, the watch page its two.
    const auto memory = Views<CMemoryView>(CMainFrame::kMemoryTab);
    ASSERT_EQ(memory.size(), 2u);
    EXPECT_EQ(memory[0]->GetDocument()->GetTitle().toStdString(), "RAM");
    EXPECT_EQ(memory[0]->GetDocument()->GetStart(), 0x0200u);
    EXPECT_EQ(memory[1]->GetDocument()->GetTitle().toStdString(), "ROM");
    const auto watch = Views<CWatchView>(CMainFrame::kWatchTab);
    ASSERT_EQ(watch.size(), 2u);
    EXPECT_EQ(watch[0]->GetDocument()->GetTitle().toStdString(), "Module Watch");
    EXPECT_EQ(watch[1]->GetDocument()->GetTitle().toStdString(), "User Watch");

    // Reset: the program from the reset vector, three cycles.
    Key(Qt::Key_F8);
    EXPECT_EQ(Shown(), Expect("1100", "0000", "0000", "0000", 3, 0));
    // mov.w #STACK_TOP,SP: two cycles.
    Key(Qt::Key_F11);
    EXPECT_EQ(Shown(), Expect("1104", "0A00", "0000", "0000", 5, 1));

    // Run to Cursor on the call: the start-up, eint (GIE), the LED toggled
    // (unwritten memory reads 0xFF: N and C) and the loop count in R15.
    PlaceCaret("blink.asm", kCallLine);
    Key(Qt::Key_F10, Qt::ControlModifier);
    WaitForRunEnd();
    EXPECT_EQ(Shown(), Expect("1132", "0A00", "000D", "0003", 44, 11));

    // Step Over the call: delay turns three times and returns (Z and C from
    // the last decrement).
    Key(Qt::Key_F10);
    WaitForRunEnd();
    EXPECT_EQ(Shown(), Expect("1136", "0A00", "000B", "0000", 61, 19));

    // Into delay: jmp, xor, mov, call, dec (3 to 2: C).
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_F11);
    EXPECT_EQ(Shown(), Expect("1140", "09FE", "0009", "0002", 75, 24));
    // Step Out: the rest of delay and its return.
    Key(Qt::Key_F11, Qt::ShiftModifier);
    WaitForRunEnd();
    EXPECT_EQ(Shown(), Expect("1136", "0A00", "000B", "0000", 86, 30));

    // A word typed into the RAM window reaches the processor.
    EXPECT_EQ(Word(kTicks), 0);
    TypeWord(kTicks, "0005");
    EXPECT_EQ(Word(kTicks), 5);

    // ticks watched: the Edit Watch Items dialog marks it.
    auto dialogs = std::make_unique<CFakeProjectDialogs>();
    dialogs->watchEdit = [](CArrayTypedLabel& labels) {
        for (int i = 0; i < labels.GetSize(); ++i)
            labels.GetAt(i)->SetWatched(labels.GetAt(i)->GetName() == "ticks");
        return true;
    };
    frame.SetProjectDialogs(std::move(dialogs));
    ASSERT_TRUE(frame.ExecuteCommand(ID_DEBUG_ADD_WATCH));
    CWatchDoc& userWatch = *watch[1]->GetDocument();
    ASSERT_EQ(userWatch.GetLabelCount(), 1);
    EXPECT_EQ(watch[1]->GetLineCount(), 1);
    EXPECT_EQ(Value(userWatch, 0), "0005h");

    // The timer's interrupt from the dialog: PC and SR pushed, GIE cleared,
    // six cycles.
    Interrupt(kTimerVector);
    EXPECT_EQ(Shown(), Expect("1138", "09FC", "0000", "0000", 92, 30));
    QSignalSpy ramRefreshed(memory[0]->GetDocument(), &CMemoryDoc::Updated);
    QSignalSpy watchRefreshed(&userWatch, &CWatchDoc::Updated);
    Key(Qt::Key_F11); // inc.w &ticks
    EXPECT_EQ(Shown(), Expect("113C", "09FC", "0000", "0000", 96, 31));
    EXPECT_EQ(Word(kTicks), 6);
    EXPECT_EQ(memory[0]->GetRowText(0).left(4).toStdString(), "0006");
    EXPECT_EQ(ramRefreshed.count(), 1);
    EXPECT_EQ(watchRefreshed.count(), 1);
    EXPECT_EQ(Value(userWatch, 0), "0006h");
    Key(Qt::Key_F11); // reti
    EXPECT_EQ(Shown(), Expect("1136", "0A00", "000B", "0000", 101, 32));

    // Go runs until Stop; meanwhile only Stop of the debug commands is enabled.
    Key(Qt::Key_F5);
    EXPECT_TRUE(frame.IsRunning());
    for (unsigned id : {ID_DEBUG_RESET, ID_DEBUG_STEP_INTO, ID_DEBUG_GO, ID_DEBUG_ADD_WATCH,
                        ID_DEBUG_INTERRUPT, ID_PROJECT_REBUILD_ALL})
        EXPECT_FALSE(frame.IsCommandEnabled(id)) << id;
    EXPECT_TRUE(frame.IsCommandEnabled(ID_DEBUG_STOP));
    QTest::qWait(50);
    ramRefreshed.clear();
    Key(Qt::Key_Escape);
    EXPECT_FALSE(frame.IsRunning());
    WaitForRunEnd();
    const CMSP430& cpu = frame.GetSimulator();
    EXPECT_GT(cpu.GetInstructions(), 1000u);
    EXPECT_GE(cpu.GetPC(), 0x112A);
    EXPECT_LT(cpu.GetPC(), 0x1144);
    EXPECT_EQ(Shown(), Actual());
    EXPECT_EQ(ramRefreshed.count(), 1); // once for the run, not once per write
    EXPECT_TRUE(frame.IsCommandEnabled(ID_DEBUG_GO));
}

TEST_F(DebugTest, TheLateFinishOfAnEarlierRunLeavesTheNewRunsBreakpointInPlace) {
    CMainFrame& frame = BuiltFrame();
    // Past the start-up, which clears ticks.
    PlaceCaret("blink.asm", kCallLine);
    ASSERT_TRUE(frame.ExecuteCommand(ID_DEBUG_RUN_TO_CURSOR));
    WaitForRunEnd();
    ASSERT_EQ(frame.GetSimulator().GetPC(), kCall);
    PlaceCaret("timer.asm", kRetiLine);
    // Go and Stop: that run's posts are still queued when Run to Cursor starts.
    ASSERT_TRUE(frame.ExecuteCommand(ID_DEBUG_GO));
    ASSERT_TRUE(frame.ExecuteCommand(ID_DEBUG_STOP));
    ASSERT_TRUE(frame.ExecuteCommand(ID_DEBUG_RUN_TO_CURSOR));
    Settle();
    ASSERT_TRUE(frame.IsRunning());
    // The timer's interrupt: the run stops once its handler has counted.
    ASSERT_TRUE(frame.GetSimulator().GenerateInterrupt(0xFFEC));
    WaitForRunEnd();
    ASSERT_FALSE(frame.IsRunning());
    EXPECT_EQ(frame.GetSimulator().GetPC(), kReti);
    EXPECT_EQ(Shown().pc, "113C");
    EXPECT_EQ(Word(kTicks), 1);

    // The finish of that run itself takes the breakpoint away: Go passes reti.
    ASSERT_TRUE(frame.ExecuteCommand(ID_DEBUG_GO));
    ASSERT_TRUE(frame.GetSimulator().GenerateInterrupt(0xFFEC));
    QTest::qWait(100);
    EXPECT_TRUE(frame.IsRunning());
    ASSERT_TRUE(frame.ExecuteCommand(ID_DEBUG_STOP));
    Settle();
    EXPECT_EQ(Word(kTicks), 2);
}

TEST_F(DebugTest, TheFrameClosesWhileRunToCursorRuns) {
    CMainFrame& frame = BuiltFrame();
    PlaceCaret("timer.asm", kRetiLine); // never reached without an interrupt
    ASSERT_TRUE(frame.ExecuteCommand(ID_DEBUG_RUN_TO_CURSOR));
    ASSERT_TRUE(frame.IsRunning());
    QTest::qWait(20);
    // The run ends before the breakpoint it tests and the windows go.
    ASSERT_TRUE(frame.close());
    m_frame.reset();
    Settle();
}

TEST_F(DebugTest, TheDebugCommandsReportWhatStandsInTheWay) {
    // A new project has never been built: the Reset that ends Project New says so.
    CMainFrame& frame = MakeFrame();
    m_folder.MakeFolder("fresh");
    auto dialogs = std::make_unique<CFakeProjectDialogs>();
    dialogs->chosenPath = m_folder.File("fresh/fresh.prj");
    frame.SetProjectDialogs(std::move(dialogs));
    ASSERT_TRUE(frame.ExecuteCommand(ID_PROJECT_NEW));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>({"Project changed, rebuild required"}));

    ASSERT_TRUE(frame.OpenProject(m_projectFile));
    QTest::keyClick(&frame, Qt::Key_F7);
    ASSERT_TRUE(WaitFor([&] { return m_boxes.Beeps() > 0; }));
    Settle();
    m_boxes.Clear();

    // Run to Cursor in a file the debug information does not know, and past
    // the last line with code.
    const std::string other = m_folder.File("proj/other.asm");
    PlaceCaret("other.asm", 3);
    EXPECT_TRUE(frame.ExecuteCommand(ID_DEBUG_RUN_TO_CURSOR));
    PlaceCaret("blink.asm", 40);
    EXPECT_TRUE(frame.ExecuteCommand(ID_DEBUG_RUN_TO_CURSOR));
    EXPECT_FALSE(frame.IsRunning());
    // A caret gone between the command's check and its run.
    auto* window = new CaretGoneWindow(m_folder.File("proj/blink.asm")); // the area takes it over
    frame.GetMdiArea()->addSubWindow(window);
    window->show();
    frame.GetMdiArea()->setActiveSubWindow(window);
    Settle();
    window->Rearm();
    EXPECT_TRUE(frame.ExecuteCommand(ID_DEBUG_RUN_TO_CURSOR));
    EXPECT_FALSE(frame.IsRunning());
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>(
                  {"Could not find debugging info for file " + other,
                   "Could not find debug info for line 40 in " + m_folder.File("proj/blink.asm"),
                   "No cursor line indicated"}));
    m_boxes.Clear();

    // An odd program counter typed into the register panel.
    auto* pc = RegisterPanel().findChild<QLineEdit*>(QStringLiteral("editPC"));
    const auto typePC = [&](const char* digits) {
        pc->setFocus();
        pc->selectAll();
        QTest::keyClicks(pc, digits);
        QTest::keyClick(pc, Qt::Key_Return);
        Settle();
    };
    typePC("0203");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>({"Misaligned PC 0203"}));
    m_boxes.Clear();

    // A word that is no instruction ends Go with the processor's text.
    TypeWord(0x0204, "0000");
    typePC("0204");
    Key(Qt::Key_F5);
    WaitForRunEnd();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>({"Invalid instruction 0000 at 0204"}));
    EXPECT_EQ(Shown().pc, "0206");
}

TEST_F(DebugTest, AMemoryWindowWithTheFocusIsWhatPrintPreviewShows) {
    CMainFrame& frame = BuiltFrame();
    frame.GetOutputBar().SelectTab(CMainFrame::kMemoryTab);
    CMemoryView& ram = *Views<CMemoryView>(CMainFrame::kMemoryTab).front();
    ram.setFocus();
    Settle();
    ASSERT_TRUE(frame.IsCommandEnabled(ID_FILE_PRINT));
    PreviewPages pages;
    ProbeNextPrintPreview(pages);
    ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_GE(pages.count, 1);
}
