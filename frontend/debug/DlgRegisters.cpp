/*
 * Shows the processor's registers, flags and counters, and writes user edits back to the
 * processor. CreateControls lays out one CEditRegister per entry of kFields, and the constructor
 * binds each edit to its register. A listener added to the processor posts window messages to
 * m_receiver. event() decodes these into OnRegisterChanged and OnCountersChanged, which refresh
 * one field or the counters. The relative counters show the current counts minus a base. A click
 * sets the base to the current counts, and a detected reset zeroes it. Detach must undo the
 * listener before the processor goes, and the destructor calls it.
 */
#include "frontend/debug/DlgRegisters.h"

#include "engine/FrameListenerMSP430.h"
#include "engine/MSP430.h"
#include "frontend/debug/EditRegister.h"
#include "frontend/kit/DialogUnits.h"
#include "frontend/kit/WindowMessageEvent.h"
#include "platform/Format.h"
#include "platform/WindowMessages.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>

namespace {

const QColor kBackColour(196, 196, 196);
const QColor kPCColour(255, 255, 0);
const QColor kPCTextColour(0, 0, 0);
// The counts that a reset leaves.
constexpr MSP430Counter kResetCycles = 3;
// A count of the most digits a counter can reach (20): the counter fields
// are as wide as two of them.
constexpr MSP430Counter kWidestCount = std::numeric_limits<MSP430Counter>::max();

// Where a register's field and its label stand, in dialog units.
struct FieldPlace {
    uint16_t index;
    const char* label;
    int labelX;
    int x;
    int y;
};

// index is the register number and the slot in m_edits. R3 has no entry, so m_edits[3] stays null,
// which OnRegisterChanged checks. Positions are in dialog units.
constexpr FieldPlace kFields[] = {
    {0, "PC:", 0, 20, 4},     {1, "SP:", 49, 64, 4},    {2, "SR:", 0, 20, 20},
    {4, "R4:", 0, 20, 47},    {5, "R5:", 0, 20, 57},    {6, "R6:", 0, 20, 67},
    {7, "R7:", 0, 20, 77},    {8, "R8:", 0, 20, 87},    {9, "R9:", 0, 20, 97},
    {10, "R10:", 45, 64, 47}, {11, "R11:", 45, 64, 57}, {12, "R12:", 45, 64, 67},
    {13, "R13:", 45, 64, 77}, {14, "R14:", 45, 64, 87}, {15, "R15:", 45, 64, 97},
};

QLabel* MakeLabel(QWidget* parent, const QString& text, const QPoint& at) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace

CDlgRegisters::CDlgRegisters(CMSP430* processor, QWidget* parent)
    : QWidget(parent), m_pSimulator(processor) {
    CreateControls();
    // Binding happens after CreateControls has made every edit. Bind also refreshes, so the fields
    // show the current values at once.
    for (const FieldPlace& place : kFields)
        m_edits[place.index]->Bind(m_pSimulator, place.index);
    if (m_pSimulator != nullptr)
        m_pListener =
            m_pSimulator->AddListener(std::make_unique<CFrameListenerMSP430>(m_receiver.Target()));
    // Starting with the focus on the hidden widget keeps every field out of editing.
    m_staticFocus->setFocus(Qt::OtherFocusReason);
    SetFlagBoxes();
    ShowCounters();
}

CDlgRegisters::~CDlgRegisters() {
    Detach();
}

void CDlgRegisters::Detach() {
    if (m_pSimulator != nullptr && m_pListener != nullptr)
        (void)m_pSimulator->RemoveListener(m_pListener); // the listener goes here
    // A second Detach finds m_pListener null and skips the removal. Closing the receiver after the
    // removal means no new posts arrive.
    m_pListener = nullptr;
    m_receiver.Close();
    for (CEditRegister* edit : m_edits)
        if (edit != nullptr)
            edit->Bind(nullptr, edit->GetRegisterIndex());
    m_pSimulator = nullptr;
}

void CDlgRegisters::CreateControls() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSize(9);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackColour);
    setPalette(palette);
    setAutoFillBackground(true);

    const CDialogUnits units(font);
    const QFontMetrics metrics(font);

    // Every field is as wide as four digits with its margins.
    CEditRegister probe;
    probe.setFont(font);
    QStyleOptionFrame option;
    option.initFrom(&probe);
    option.lineWidth = probe.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &probe);
    // The 5 and 3 are the text margins that CEditRegister sets, and 4 more pixels are added.
    const QSize content(metrics.horizontalAdvance(QStringLiteral("0000")) + 5 + 3 + 4,
                        metrics.height());
    const int editWidth =
        probe.style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, &probe).width();
    const int editHeight = units.Y(10);

    for (const FieldPlace& place : kFields) {
        auto* edit = new CEditRegister(this);
        // The label without its colon names the field: "PC:" gives "editPC" and "R10:" gives
        // "editR10".
        edit->setObjectName(
            QStringLiteral("edit%1").arg(QString::fromLatin1(place.label).chopped(1)));
        edit->setGeometry(units.X(place.x), units.Y(place.y), editWidth, editHeight);
        MakeLabel(this, QString::fromLatin1(place.label),
                  QPoint(units.X(place.labelX), units.Y(place.y + 1)));
        m_edits[place.index] = edit;
    }
    // The program counter stands out in black on yellow.
    QPalette pcPalette = m_edits[0]->palette();
    pcPalette.setColor(QPalette::Base, kPCColour);
    pcPalette.setColor(QPalette::Text, kPCTextColour);
    m_edits[0]->setPalette(pcPalette);

    // The boxes react to clicked, which setChecked does not emit, so SetFlagBoxes updating them
    // never writes back to the processor.
    const auto makeFlag = [&](const char* text, const char* name, int x, uint16_t flag) {
        auto* box = new QCheckBox(QString::fromLatin1(text), this);
        box->setObjectName(QString::fromLatin1(name));
        box->move(units.X(x), units.Y(34));
        box->adjustSize();
        connect(box, &QCheckBox::clicked, this,
                [this, flag](bool checked) { OnFlagClicked(flag, checked); });
        return box;
    };
    m_checkN = makeFlag("N  ", "checkN", 6, CMSP430::kFlagN);
    m_checkZ = makeFlag("Z  ", "checkZ", 28, CMSP430::kFlagZ);
    m_checkC = makeFlag("C  ", "checkC", 50, CMSP430::kFlagC);
    m_checkV = makeFlag("V  ", "checkV", 72, CMSP430::kFlagV);

    const auto makeCounter = [&](const char* title, const char* name, int y) {
        MakeLabel(this, QString::fromLatin1(title), QPoint(units.X(7), units.Y(y)));
        auto* counter = new QLabel(this);
        counter->setObjectName(QString::fromLatin1(name));
        counter->setTextFormat(Qt::PlainText);
        counter->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        const QRect box = units.Rect(7, y + 8, 83, 8);
        // The box is 83 units wide, or the widest possible counter text plus 8 pixels if that is
        // wider, so a 20-digit count fits.
        counter->setGeometry(
            box.x(), box.y(),
            std::max(box.width(),
                     metrics.horizontalAdvance(CounterText(kWidestCount, kWidestCount)) + 8),
            std::max(box.height(), metrics.height() + 2));
        return counter;
    };
    m_staticAbsolute = makeCounter("Absolute:   ", "staticAbsolute", 113);
    m_staticRelative = makeCounter("Relative:    ", "staticRelative", 132);
    // The filter turns a left press on the relative counter into setting the base.
    m_staticRelative->installEventFilter(this);

    // Takes the focus away from the fields; it shows nothing.
    m_staticFocus = new QWidget(this);
    m_staticFocus->setObjectName(QStringLiteral("staticFocus"));
    m_staticFocus->setGeometry(units.X(89), units.Y(166), 0, 0);
    // NoFocus keeps Tab and clicks off this widget; only the constructor and MoveFocusAway give it
    // the focus.
    m_staticFocus->setFocusPolicy(Qt::NoFocus);

    // Wide enough for the counters with the font in use.
    resize(std::max(units.X(96), m_staticAbsolute->geometry().right() + units.X(4)), units.Y(172));
    setMinimumSize(size());
}

QString CDlgRegisters::CounterText(MSP430Counter cycles, MSP430Counter instructions) {
    // For example, 1234 cycles and 56 instructions give "     1234c,      56i"; longer numbers
    // widen the text rather than being cut.
    return QString::fromStdString(platform::Format("%9lluc, %7llui",
                                                   static_cast<unsigned long long>(cycles),
                                                   static_cast<unsigned long long>(instructions)));
}

bool CDlgRegisters::event(QEvent* event) {
    const uint32_t message = CWindowMessageEvent::MessageOf(*event);
    // A zero message means the event is not a posted window message, so Qt handles it as usual.
    if (message == 0)
        return QWidget::event(event);
    const auto& posted = static_cast<CWindowMessageEvent*>(event)->Message();
    if (message == msg::WM_REGISTER_CHANGED)
        OnRegisterChanged(posted.wParam);
    else if (message == msg::WM_COUNTERS_CHANGED)
        OnCountersChanged(posted.wParam, static_cast<MSP430Counter>(posted.lParam));
    // Any other posted message is consumed without effect.
    return true;
}

void CDlgRegisters::OnRegisterChanged(uint64_t index) {
    // The index is unsigned, so the check above 15 also catches huge values. R3's slot is null.
    if (index > 15 || m_edits[index] == nullptr)
        return;
    m_edits[index]->Refresh();
    // Register 2 is SR, which holds the flags, so the check boxes follow it.
    if (index == 2)
        SetFlagBoxes();
}

void CDlgRegisters::OnCountersChanged(MSP430Counter cycles, MSP430Counter instructions) {
    // The counters never wrap, so only a reset brings a count down; a reset
    // right after another leaves them at its own counts (3 cycles, no
    // instruction). Equal counts otherwise are no reset: an instruction
    // that fails takes no cycles, and a run stopped at once re-announces
    // the counts it found.
    const bool wentDown = cycles < m_dwCycles || instructions < m_dwInstructions;
    const bool resetAgain = cycles == kResetCycles && instructions == 0;
    // For example, with counts 100c/20i and a base of 40c/5i, a reset posting 3c/0i is seen as a
    // drop. The base is zeroed, so the relative counter shows 3c/0i instead of wrapping below
    // zero.
    if (wentDown || resetAgain) {
        m_dwBaseCycles = 0;
        m_dwBaseInstructions = 0;
    }
    m_dwCycles = cycles;
    m_dwInstructions = instructions;
    ShowCounters();
}

void CDlgRegisters::OnRelativeClicked() {
    // The relative counter reads zero until the counts next change.
    m_dwBaseCycles = m_dwCycles;
    m_dwBaseInstructions = m_dwInstructions;
    ShowCounters();
}

void CDlgRegisters::ShowCounters() {
    m_staticAbsolute->setText(CounterText(m_dwCycles, m_dwInstructions));
    m_staticRelative->setText(
        CounterText(m_dwCycles - m_dwBaseCycles, m_dwInstructions - m_dwBaseInstructions));
}

void CDlgRegisters::SetFlagBoxes() {
    if (m_pSimulator == nullptr)
        return;
    // setChecked emits no clicked signal, so this does not call OnFlagClicked.
    m_checkC->setChecked(m_pSimulator->GetC());
    m_checkN->setChecked(m_pSimulator->GetN());
    m_checkV->setChecked(m_pSimulator->GetV());
    m_checkZ->setChecked(m_pSimulator->GetZ());
}

void CDlgRegisters::OnFlagClicked(uint16_t flag, bool checked) {
    if (m_pSimulator == nullptr)
        return;
    // One hold for the whole read-modify-write, so a flag that a running
    // program changes between the steps is not written back stale.
    std::lock_guard hold(m_pSimulator->GetLock());
    switch (flag) {
    case CMSP430::kFlagC:
        checked ? m_pSimulator->SetC() : m_pSimulator->ClearC();
        break;
    case CMSP430::kFlagN:
        checked ? m_pSimulator->SetN() : m_pSimulator->ClearN();
        break;
    case CMSP430::kFlagV:
        checked ? m_pSimulator->SetV() : m_pSimulator->ClearV();
        break;
    case CMSP430::kFlagZ:
        checked ? m_pSimulator->SetZ() : m_pSimulator->ClearZ();
        break;
    default:
        // An unknown flag writes nothing, so SR is not re-set either.
        return;
    }
    // Written again so that the change is reported like any register write.
    m_pSimulator->SetSR(m_pSimulator->GetSR());
}

bool CDlgRegisters::IsFieldFocus(const QWidget* focus) const {
    // isAncestorOf counts nested children as well. The hidden focus widget is a child too, so it
    // is excluded explicitly.
    return focus != nullptr && focus != m_staticFocus && isAncestorOf(focus);
}

void CDlgRegisters::MoveFocusAway() {
    m_staticFocus->setFocus(Qt::OtherFocusReason);
}

bool CDlgRegisters::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_staticRelative && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OnRelativeClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CDlgRegisters::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Leaving the field through focusOutEvent commits a changed value, so Enter both commits
        // and ends the edit.
        MoveFocusAway();
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept(); // the panel never closes itself
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CDlgRegisters::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        MoveFocusAway();
    QWidget::mousePressEvent(event);
}
