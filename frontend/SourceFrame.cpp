/*
 * Shows one source document in an MDI child that holds a vertical splitter of CSourceView panes
 * sharing that document. A split box on each pane's scroll bar starts a split when the mouse is
 * released or double-clicked. After the splitter bar moves, any pane left smaller than
 * kMinPaneSize is removed. When a document is open in several frames, each title gets a ":n"
 * suffix in the order of the document's views, and only the last frame asks to save on closing.
 */
#include "frontend/SourceFrame.h"

#include "frontend/SourceDoc.h"
#include "frontend/SourceView.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

constexpr const char* kSplitBoxName = "splitBox";
constexpr int kSplitBoxHeight = 6;
constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;

} // namespace

CSourceFrame* CSourceFrame::Create(QMdiArea& area, std::shared_ptr<CSourceDoc> document) {
    auto* sub = new QMdiSubWindow;
    // WA_DeleteOnClose frees the sub-window, and the frame with it, once a close is accepted.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    area.addSubWindow(sub);
    // Built inside the MDI child, so that its views reach the main frame as they are created.
    auto* frame = new CSourceFrame(std::move(document), sub);
    sub->setWidget(frame);
    frame->UpdateTitle();
    // A new window takes three quarters of the area, as MDI children open.
    const QSize client = area.viewport()->size();
    // Example: an 800x600 viewport gives 600x450, while a 300x200 viewport is raised to 320x240 by
    // the defaults.
    sub->resize(std::max(kDefaultWidth, client.width() * 3 / 4),
                std::max(kDefaultHeight, client.height() * 3 / 4));
    sub->show();
    area.setActiveSubWindow(sub);
    if (CSourceView* view = frame->GetView(0))
        view->setFocus(Qt::OtherFocusReason);
    return frame;
}

CSourceFrame::CSourceFrame(std::shared_ptr<CSourceDoc> document, QWidget* parent)
    : QWidget(parent), m_document(std::move(document)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(true);
    // The panes change when the bar is let go, not while it is dragged.
    m_splitter->setOpaqueResize(false);
    layout->addWidget(m_splitter);
    // Deferred with a zero timer so CheckPaneSizes sees the splitter's settled sizes and can
    // delete a pane outside the signal that reported the move.
    connect(m_splitter, &QSplitter::splitterMoved, this,
            [this] { QTimer::singleShot(0, this, [this] { CheckPaneSizes(); }); });
    m_activeView = AddPane();
    setFocusProxy(m_activeView);
    // Every other frame showing this document retitles, because the number of frames its ":n"
    // suffix counts may have changed.
    for (CSourceView* view : m_document->GetViews())
        if (CSourceFrame* frame = view->GetParentFrame(); frame != nullptr && frame != this)
            frame->UpdateTitle();
}

CSourceFrame::~CSourceFrame() {
    // The document's other windows renumber once this frame's views are gone
    // (they go with the frame's children, after this body).
    m_activeView = nullptr;
    // The weak pointer keeps the document from being held alive by the timer. The lambda captures
    // nothing of this frame, which is gone by the time it runs.
    QTimer::singleShot(0, [weak = std::weak_ptr<CSourceDoc>(m_document)] {
        if (const std::shared_ptr<CSourceDoc> doc = weak.lock())
            for (CSourceView* view : doc->GetViews())
                if (CSourceFrame* frame = view->GetParentFrame())
                    frame->UpdateTitle();
    });
}

// The new pane is added at the bottom of the splitter.
CSourceView* CSourceFrame::AddPane() {
    auto* view = new CSourceView(m_document, m_splitter);
    m_splitter->addWidget(view);
    AttachSplitBox(view);
    UpdateSplitBoxes();
    return view;
}

// The object name lets UpdateSplitBoxes and eventFilter find the box, and the event filter routes
// its mouse events to this frame.
void CSourceFrame::AttachSplitBox(CSourceView* view) {
    auto* box = new QWidget;
    box->setObjectName(QString::fromLatin1(kSplitBoxName));
    box->setFixedHeight(kSplitBoxHeight);
    box->setCursor(Qt::SplitVCursor);
    box->setAutoFillBackground(true);
    box->setBackgroundRole(QPalette::Button);
    box->installEventFilter(this);
    view->addScrollBarWidget(box, Qt::AlignTop);
}

void CSourceFrame::UpdateSplitBoxes() {
    // The box shows only on the top pane, and only while fewer than kMaxRows panes exist, so no
    // further split can start once the limit is reached.
    const bool single = GetPaneCount() < kMaxRows;
    for (int row = 0; row < GetPaneCount(); ++row)
        if (auto* box = GetView(row)->findChild<QWidget*>(QString::fromLatin1(kSplitBoxName)))
            box->setVisible(single && row == 0);
}

// Counts only CSourceView children, so any other widget in the splitter is skipped. A removed pane
// has already left the splitter.
int CSourceFrame::GetPaneCount() const {
    int count = 0;
    for (int i = 0; i < m_splitter->count(); ++i)
        if (qobject_cast<CSourceView*>(m_splitter->widget(i)) != nullptr)
            ++count;
    return count;
}

CSourceView* CSourceFrame::GetView(int row) const {
    int seen = 0;
    for (int i = 0; i < m_splitter->count(); ++i)
        if (auto* view = qobject_cast<CSourceView*>(m_splitter->widget(i)))
            if (seen++ == row)
                return view;
    return nullptr;
}

// Falls back to the top pane when the remembered view is not in the splitter.
CSourceView* CSourceFrame::GetActiveView() const {
    for (int row = 0; row < GetPaneCount(); ++row)
        if (GetView(row) == m_activeView)
            return m_activeView;
    return GetView(0);
}

void CSourceFrame::SetActiveView(CSourceView* view) {
    m_activeView = view;
    setFocusProxy(view);
}

QMdiSubWindow* CSourceFrame::GetSubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

bool CSourceFrame::Split(int height) {
    if (GetPaneCount() >= kMaxRows)
        return false;
    const int total = m_splitter->height();
    // Example: a splitter 400 high with a 5-pixel handle gives the upper pane 200 and the lower
    // pane 195. Both must reach kMinPaneSize.
    if (height < 0)
        height = total / 2;
    if (height < kMinPaneSize || total - height - m_splitter->handleWidth() < kMinPaneSize)
        return false;
    CSourceView* upper = GetView(0);
    CSourceView* lower = AddPane();
    m_splitter->setSizes({height, std::max(0, total - height - m_splitter->handleWidth())});
    // The new pane starts where the old one shows.
    lower->verticalScrollBar()->setValue(upper->verticalScrollBar()->value());
    lower->horizontalScrollBar()->setValue(upper->horizontalScrollBar()->value());
    UpdateSplitBoxes();
    return true;
}

void CSourceFrame::RemovePane(int row) {
    // A pane is removed only when the frame holds at least kMaxRows panes, so the last pane always
    // stays.
    if (GetPaneCount() < kMaxRows)
        return;
    CSourceView* gone = GetView(row);
    if (gone == nullptr)
        return;
    CSourceView* kept = GetView(row == 0 ? 1 : 0);
    const bool hadFocus = gone->hasFocus();
    // Focus and the active view move to the remaining pane before the view is taken down.
    if (m_activeView == gone || focusProxy() == gone)
        SetActiveView(kept);
    gone->Detach();
    gone->hide();
    // Taking the view out of the splitter at once lets the pane count and split boxes reflect the
    // removal now. deleteLater defers destruction until after the current event.
    gone->setParent(nullptr);
    gone->deleteLater();
    UpdateSplitBoxes();
    if (hadFocus)
        kept->setFocus(Qt::OtherFocusReason);
}

void CSourceFrame::CheckPaneSizes() {
    if (GetPaneCount() < kMaxRows)
        return;
    const QList<int> sizes = m_splitter->sizes();
    for (int row = 0; row < GetPaneCount() && row < sizes.size(); ++row) {
        if (sizes[row] < kMinPaneSize) {
            RemovePane(row);
            // Stops after one removal, because the sizes read earlier no longer match the panes.
            return;
        }
    }
}

CSourceFrame* CSourceFrame::OpenNewWindow(QMdiArea& area) {
    // Shares this frame's document, so both frames then show numbered titles.
    return Create(area, m_document);
}

void CSourceFrame::UpdateTitle() {
    // A split frame contributes several views but is counted once. Example: views from frame A
    // (two panes) and then frame B give "main.asm:1" for A and "main.asm:2" for B, while a single
    // frame gets no suffix.
    std::set<const CSourceFrame*> seen;
    std::vector<const CSourceFrame*> frames;
    for (CSourceView* view : m_document->GetViews())
        if (const CSourceFrame* frame = view->GetParentFrame(); frame && seen.insert(frame).second)
            frames.push_back(frame);
    QString title = QString::fromStdString(m_document->GetTitle());
    if (frames.size() > 1) {
        const auto at = std::find(frames.begin(), frames.end(), this);
        if (at != frames.end())
            title += QStringLiteral(":%1").arg(at - frames.begin() + 1);
    }
    setWindowTitle(title);
}

void CSourceFrame::closeEvent(QCloseEvent* event) {
    bool otherWindow = false;
    for (CSourceView* view : m_document->GetViews())
        if (view->GetParentFrame() != this)
            otherWindow = true;
    // Only the last window of a document asks.
    if (!otherWindow && !m_document->SaveModified(this)) {
        event->ignore();
        return;
    }
    event->accept();
}

bool CSourceFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched->objectName() != QLatin1String(kSplitBoxName))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only a left-button press arms the split. Every mouse event on the box is consumed.
        m_splitDragging = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::MouseButtonRelease: {
        if (!m_splitDragging)
            return true;
        m_splitDragging = false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = m_splitter->mapFromGlobal(mouse->globalPosition().toPoint());
        // The release point, in splitter coordinates, becomes the upper pane's height. For
        // example, a release at y=120 splits into 120 and the remainder.
        if (at.y() >= kMinPaneSize)
            Split(at.y());
        return true;
    }
    case QEvent::MouseButtonDblClick:
        m_splitDragging = false;
        // A double click splits the frame in half.
        Split();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
