#pragma once
// The MDI child window of a source document: a splitter that shows one view
// of the document, or two one above the other. The user splits the window
// by dragging the split box at the top of the vertical scroll bar (or by
// double-clicking it, or through Window > Split), and joins it again by
// dragging the bar between the panes until a pane is smaller than the
// minimum pane size. Closing the last window of a modified document asks
// whether to save it first.
//
// In the main frame the window answers for its document (save, close, the
// caret line: CSourceWindow) and for the commands of its active pane and of
// the window itself (CCommandTarget): Undo, Cut, Copy, Paste, Print, Print
// Preview, Save As, Split, New Window and the next and previous pane.
#include "frontend/kit/CommandTarget.h"
#include "frontend/kit/SourceWindow.h"

#include <QWidget>

#include <memory>

class CSourceDoc;
class CSourceView;
class QMdiArea;
class QMdiSubWindow;
class QSplitter;

class CSourceFrame : public QWidget, public CSourceWindow, public CCommandTarget {
    Q_OBJECT

public:
    static constexpr int kMaxRows = 2;
    static constexpr int kMinPaneSize = 10;

    // A new window in area showing document, made the active child.
    static CSourceFrame* Create(QMdiArea& area, std::shared_ptr<CSourceDoc> document);

    CSourceFrame(std::shared_ptr<CSourceDoc> document, QWidget* parent);
    ~CSourceFrame() override;

    CSourceDoc* GetDocument() const { return m_document.get(); }
    int GetPaneCount() const;
    // The view of pane row (0 top), null when there is none.
    CSourceView* GetView(int row) const;
    // The pane that had the focus last.
    CSourceView* GetActiveView() const;
    void SetActiveView(CSourceView* view);
    // The MDI child window holding the frame, null outside one.
    QMdiSubWindow* GetSubWindow() const;

    // Splits a window of one pane; the upper pane keeps height pixels (half
    // the window when -1). False when it is split already or too small.
    bool Split(int height = -1);
    // Removes one pane of a split window.
    void RemovePane(int row);
    // Another window on the same document (Window > New Window).
    CSourceFrame* OpenNewWindow(QMdiArea& area);

    // The document's title, numbered when the document has several windows.
    void UpdateTitle();

    // CSourceWindow
    std::string GetPathName() const override;
    std::string GetTitle() const override;
    bool IsModified() const override;
    [[nodiscard]] bool Save() override;
    // Empty: the document shows its own failures.
    [[nodiscard]] std::string GetError() override { return std::string(); }
    // Closes every window of the document, none of them asking.
    void CloseWindow() override;
    int GetCaretLine() const override;
    const void* GetDocumentKey() const override { return m_document.get(); }

    // CCommandTarget
    bool UpdateCommand(unsigned id, bool& enabled, bool& checked) override;
    bool OnCommand(unsigned id) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSourceView* AddPane();
    void AttachSplitBox(CSourceView* view);
    void CheckPaneSizes();
    void UpdateSplitBoxes();

    std::shared_ptr<CSourceDoc> m_document;
    QSplitter* m_splitter = nullptr;
    CSourceView* m_activeView = nullptr;
    bool m_splitDragging = false;
    bool m_closeWithoutQuestion = false;
};
