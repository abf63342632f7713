/*
 * Builds and runs the MDI child window of a source document. Create makes a sub-window that is
 * deleted when closed, puts a CSourceFrame in it and places it. The frame holds a vertical
 * QSplitter whose CSourceView panes share the frame's document. Pane counts are always read from
 * the splitter, so they stay right once RemovePane takes a pane out. The split box drives Split
 * through eventFilter, and CheckPaneSizes removes a pane dragged too small. Titles are renumbered
 * when a frame appears or goes.
 */
#include "frontend/editor/SourceFrame.h"

#include "frontend/kit/CommandIds.h"
#include "frontend/kit/MdiPlacement.h"
#include "frontend/editor/SourceDoc.h"
#include "frontend/editor/SourceView.h"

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

// The object name by which UpdateSplitBoxes finds a view's split box and eventFilter recognises
// its events.
constexpr const char* kSplitBoxName = "splitBox";
constexpr int kSplitBoxHeight = 6;
// The smallest size a new window gets, in pixels, used when three quarters of the viewport is
// smaller.
constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;

// The menu commands a pane carries out itself.
bool ViewCommandOf(unsigned id, CSourceView::Command& command) {
    // For any other id it returns false and leaves command untouched, so callers go on to the
    // frame's own commands.
    switch (id) {
    case cmd::ID_EDIT_UNDO:
        command = CSourceView::Command::Undo;
        return true;
    case cmd::ID_EDIT_CUT:
        command = CSourceView::Command::Cut;
        return true;
    case cmd::ID_EDIT_COPY:
        command = CSourceView::Command::Copy;
        return true;
    case cmd::ID_EDIT_PASTE:
        command = CSourceView::Command::Paste;
        return true;
    case cmd::ID_FILE_PRINT:
        command = CSourceView::Command::Print;
        return true;
    case cmd::ID_FILE_PRINT_PREVIEW:
        command = CSourceView::Command::PrintPreview;
        return true;
    default:
        return false;
    }
}

} // namespace

CSourceFrame* CSourceFrame::Create(QMdiArea& area, std::shared_ptr<CSourceDoc> document) {
    auto* sub = new QMdiSubWindow;
    // Once a close is accepted, the sub-window is deleted, and this frame with it, which runs the
    // frame's destructor.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    area.addSubWindow(sub);
    // Built inside the MDI child, so that its views reach the main frame as they are created.
    auto* frame = new CSourceFrame(std::move(document), sub);
    sub->setWidget(frame);
    // The constructor retitled the document's other frames; this frame's own title is set here.
    frame->UpdateTitle();
    // A new window takes three quarters of the area, as MDI children open,
    // wholly inside it.
    const QSize client = area.viewport()->size();
    // For example, an 800x600 viewport gives a 600x450 window, while a 300x200 viewport gives the
    // 320x240 minimum.
    PlaceNewMdiWindow(area, *sub,
                      QSize(std::max(kDefaultWidth, client.width() * 3 / 4),
                            std::max(kDefaultHeight, client.height() * 3 / 4)));
    sub->show();
    area.setActiveSubWindow(sub);
    // Focus goes to pane 0, the only pane of a new window.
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
    // The check is deferred through a zero-delay timer, so it runs after the current event has
    // been handled.
    connect(m_splitter, &QSplitter::splitterMoved, this,
            [this] { QTimer::singleShot(0, this, [this] { CheckPaneSizes(); }); });
    // The first pane becomes the active view and the focus proxy, so focus given to the frame
    // reaches it.
    m_activeView = AddPane();
    setFocusProxy(m_activeView);
    // The document's other frames retitle, so their numbers take this new window into account.
    for (CSourceView* view : m_document->GetViews())
        if (CSourceFrame* frame = view->GetParentFrame(); frame != nullptr && frame != this)
            frame->UpdateTitle();
}

CSourceFrame::~CSourceFrame() {
    // The document's other windows renumber once this frame's views are gone
    // (they go with the frame's children, after this body).
    m_activeView = nullptr;
    // The lambda holds only a weak pointer, so it does not keep the document alive; if the
    // document is gone when the timer fires, nothing runs. The lambda has no context object,
    // because this frame no longer exists by then.
    QTimer::singleShot(0, [weak = std::weak_ptr<CSourceDoc>(m_document)] {
        if (const std::shared_ptr<CSourceDoc> doc = weak.lock())
            for (CSourceView* view : doc->GetViews())
                if (CSourceFrame* frame = view->GetParentFrame())
                    frame->UpdateTitle();
    });
}

// New panes go to the bottom of the splitter; UpdateSplitBoxes then decides which boxes show.
CSourceView* CSourceFrame::AddPane() {
    auto* view = new CSourceView(m_document, m_splitter);
    m_splitter->addWidget(view);
    AttachSplitBox(view);
    UpdateSplitBoxes();
    return view;
}

// The frame filters the box's events, which is how a drag or double-click on the box splits the
// window.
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
    // With kMaxRows at 2, single is true only for a one-pane window, so only pane 0 of an unsplit
    // window shows its box, and a split window shows none.
    const bool single = GetPaneCount() < kMaxRows;
    for (int row = 0; row < GetPaneCount(); ++row)
        if (auto* box = GetView(row)->findChild<QWidget*>(QString::fromLatin1(kSplitBoxName)))
            box->setVisible(single && row == 0);
}

// Counts the splitter's CSourceView widgets at call time; a pane that RemovePane has unparented no
// longer counts.
int CSourceFrame::GetPaneCount() const {
    int count = 0;
    for (int i = 0; i < m_splitter->count(); ++i)
        if (qobject_cast<CSourceView*>(m_splitter->widget(i)) != nullptr)
            ++count;
    return count;
}

// Rows count only views, from top to bottom; a row past the last view gives null.
CSourceView* CSourceFrame::GetView(int row) const {
    int seen = 0;
    for (int i = 0; i < m_splitter->count(); ++i)
        if (auto* view = qobject_cast<CSourceView*>(m_splitter->widget(i)))
            if (seen++ == row)
                return view;
    return nullptr;
}

// m_activeView may point at a pane that has been removed, so it is returned only while it is still
// a pane; otherwise the top pane is returned.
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

// For example, with a 400-pixel splitter, a 5-pixel handle and height -1, the upper pane gets 200
// pixels and the lower 195. Both must reach kMinPaneSize, so a height within 10 pixels of either
// edge splits nothing.
bool CSourceFrame::Split(int height) {
    if (GetPaneCount() >= kMaxRows)
        return false;
    const int total = m_splitter->height();
    if (height < 0)
        height = total / 2;
    if (height < kMinPaneSize || total - height - m_splitter->handleWidth() < kMinPaneSize)
        return false;
    // Before a split, pane 0 is the only pane.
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
    // Only a split window loses a pane; the last pane is never removed.
    if (GetPaneCount() < kMaxRows)
        return;
    CSourceView* gone = GetView(row);
    if (gone == nullptr)
        return;
    // With two panes, the kept pane is the other row.
    CSourceView* kept = GetView(row == 0 ? 1 : 0);
    // Focus is read before the pane is hidden.
    const bool hadFocus = gone->hasFocus();
    // The active view and focus proxy move to the kept pane before the other is deleted, so
    // neither is left pointing at it.
    if (m_activeView == gone || focusProxy() == gone)
        SetActiveView(kept);
    gone->Detach();
    gone->hide();
    // Unparenting takes the pane out of the splitter at once, so GetPaneCount drops immediately;
    // the object itself is deleted later by the event loop.
    gone->setParent(nullptr);
    gone->deleteLater();
    UpdateSplitBoxes();
    if (hadFocus)
        kept->setFocus(Qt::OtherFocusReason);
}

void CSourceFrame::CheckPaneSizes() {
    if (GetPaneCount() < kMaxRows)
        return;
    // What counts is the text a pane shows: a pane that the splitter keeps at
    // its scroll bar's height has no room left for a line.
    const QList<int> sizes = m_splitter->sizes();
    // Removes at most one pane per call, since sizes is stale after a removal.
    for (int row = 0; row < GetPaneCount() && row < sizes.size(); ++row) {
        const CSourceView* view = GetView(row);
        // For example, a pane dragged to 8 pixels is removed, and so is a 20-pixel pane whose
        // viewport is only 4 pixels high.
        if (sizes[row] < kMinPaneSize || view->viewport()->height() < kMinPaneSize) {
            RemovePane(row);
            return;
        }
    }
}

CSourceFrame* CSourceFrame::OpenNewWindow(QMdiArea& area) {
    // Shares the same document pointer, so both windows show and edit one document.
    return Create(area, m_document);
}

void CSourceFrame::UpdateTitle() {
    // Frames are numbered in the order their first view appears among the document's views; the
    // set skips the second pane of a split frame. For example, two frames on "a.asm" read
    // "a.asm:1" and "a.asm:2", while a single frame reads "a.asm".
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
    // CloseWindow sets this flag on every frame of the document.
    if (m_closeWithoutQuestion) {
        event->accept();
        return;
    }
    bool otherWindow = false;
    // A view in another frame means another window still shows the document, so closing this
    // window loses nothing.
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
    // Only the split box's events are handled here; returning true keeps its mouse events from
    // going further.
    if (watched->objectName() != QLatin1String(kSplitBoxName))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press arms the split only for the left button; a release without that press does
        // nothing.
        m_splitDragging = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::MouseButtonRelease: {
        if (!m_splitDragging)
            return true;
        m_splitDragging = false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The global position is mapped into the splitter. For example, releasing 150 pixels below
        // its top calls Split(150), and releasing under kMinPaneSize splits nothing.
        const QPoint at = m_splitter->mapFromGlobal(mouse->globalPosition().toPoint());
        if (at.y() >= kMinPaneSize)
            Split(at.y());
        return true;
    }
    case QEvent::MouseButtonDblClick:
        m_splitDragging = false;
        // A double-click splits the window in half.
        Split();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

std::string CSourceFrame::GetPathName() const {
    return m_document->GetPathName();
}

std::string CSourceFrame::GetTitle() const {
    return m_document->GetSaveName();
}

bool CSourceFrame::IsModified() const {
    return m_document->IsModified();
}

bool CSourceFrame::Save() {
    return m_document->DoFileSave(this);
}

void CSourceFrame::CloseWindow() {
    // Every frame is marked first, so none of their closeEvents asks to save; the set closes each
    // sub-window once even when a frame has two panes.
    std::set<QMdiSubWindow*> windows;
    for (CSourceView* view : m_document->GetViews())
        if (CSourceFrame* frame = view->GetParentFrame()) {
            frame->m_closeWithoutQuestion = true;
            if (QMdiSubWindow* sub = frame->GetSubWindow())
                windows.insert(sub);
        }
    for (QMdiSubWindow* sub : windows)
        sub->close();
}

int CSourceFrame::GetCaretLine() const {
    const CSourceView* view = GetActiveView();
    // Returns -1 only when the frame has no pane.
    return view != nullptr ? view->GetCaretLine() : -1;
}

bool CSourceFrame::UpdateCommand(unsigned id, bool& enabled, bool& checked) {
    // checked is always false. Pane commands ask the active pane, frame commands are decided here,
    // and any other id returns false as not handled.
    checked = false;
    CSourceView::Command command{};
    if (ViewCommandOf(id, command)) {
        const CSourceView* view = GetActiveView();
        enabled = view != nullptr && view->IsCommandEnabled(command);
        return true;
    }
    switch (id) {
    case cmd::ID_FILE_SAVE_AS:
        enabled = true;
        return true;
    case cmd::ID_WINDOW_SPLIT:
        enabled = GetPaneCount() < kMaxRows;
        return true;
    case cmd::ID_WINDOW_NEW:
        // New Window is enabled only when the frame sits in an MDI area.
        enabled = GetSubWindow() != nullptr && GetSubWindow()->mdiArea() != nullptr;
        return true;
    case cmd::ID_NEXT_PANE:
    case cmd::ID_PREV_PANE:
        enabled = GetPaneCount() > 1;
        return true;
    default:
        return false;
    }
}

bool CSourceFrame::OnCommand(unsigned id) {
    CSourceView::Command command{};
    if (ViewCommandOf(id, command)) {
        // The id counts as handled even when there is no active pane.
        if (CSourceView* view = GetActiveView())
            view->DoCommand(command);
        return true;
    }
    switch (id) {
    case cmd::ID_FILE_SAVE_AS:
        (void)m_document->DoSaveAs(this); // a failure or a cancel has been shown or chosen
        return true;
    case cmd::ID_WINDOW_SPLIT:
        (void)Split();
        return true;
    case cmd::ID_WINDOW_NEW:
        if (QMdiSubWindow* sub = GetSubWindow(); sub != nullptr && sub->mdiArea() != nullptr)
            (void)OpenNewWindow(*sub->mdiArea());
        return true;
    case cmd::ID_NEXT_PANE:
    case cmd::ID_PREV_PANE: {
        // Two panes at most: the next pane and the previous one are the other.
        if (GetPaneCount() < 2)
            return true;
        // Switches between rows 0 and 1: from the top pane to the bottom, and from any other pane
        // to the top.
        CSourceView* other = GetView(GetActiveView() == GetView(0) ? 1 : 0);
        SetActiveView(other);
        other->setFocus(Qt::OtherFocusReason);
        return true;
    }
    default:
        return false;
    }
}
