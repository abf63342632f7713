#pragma once
// What the editor tests share: a host window standing in for the main frame
// (it records the messages the editor sends and keeps the view registry, as
// the main frame does), documents made from lines, and driving helpers.
#include "frontend/editor/ArraySourceViewReference.h"
#include "frontend/editor/SourceDoc.h"
#include "frontend/editor/SourceView.h"
#include "frontend/kit/WindowMessageEvent.h"
#include "platform/WindowMessages.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QPoint>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace editortest {

class HostWindow : public QWidget {
public:
    struct Received {
        uint32_t message;
        uint64_t wParam;
        int64_t lParam;
        std::string text; // the path of WM_DOCUMENT_MODIFIED
    };

    HostWindow() {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        resize(640, 480);
    }

    std::vector<Received> received;
    CArraySourceViewReference registry;

    std::vector<Received> Of(uint32_t message) const {
        std::vector<Received> found;
        for (const Received& r : received)
            if (r.message == message)
                found.push_back(r);
        return found;
    }
    void Forget() { received.clear(); }

protected:
    bool event(QEvent* event) override {
        const uint32_t message = CWindowMessageEvent::MessageOf(*event);
        if (message == 0)
            return QWidget::event(event);
        const auto& sent = static_cast<CWindowMessageEvent&>(*event);
        const auto& posted = sent.Message();
        Received r{message, posted.wParam, posted.lParam, {}};
        if (message == msg::WM_DOCUMENT_MODIFIED && sent.Argument().path != nullptr)
            r.text = *sent.Argument().path;
        auto* view = qobject_cast<CSourceView*>(sent.Argument().view);
        if (message == msg::WM_SOURCE_VIEW_REGISTRATION && view != nullptr) {
            if (posted.wParam == msg::SOURCE_VIEW_ADD)
                (void)registry.AddView(view);
            else
                (void)registry.RemoveView(view);
        }
        received.push_back(std::move(r));
        return true;
    }
};

// A document holding the lines, not modified, with the path when one is given.
inline std::shared_ptr<CSourceDoc> MakeDocument(const std::vector<std::string>& lines,
                                                const std::string& path = std::string()) {
    auto doc = std::make_shared<CSourceDoc>();
    (void)doc->OnNewDocument();
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    CSourceGlyph end;
    doc->InsertText(CSourceGlyph(0, 0), text, end);
    if (!path.empty())
        doc->SetPathName(path);
    doc->SetModifiedFlag(false);
    return doc;
}

inline std::vector<std::string> Lines(const CSourceDoc& doc) {
    std::vector<std::string> lines;
    for (int i = 0; i < doc.GetLineCount(); ++i)
        lines.push_back(doc.GetLineText(i));
    return lines;
}

// A host with one view of the document, shown and focused.
struct ViewFixture {
    explicit ViewFixture(std::shared_ptr<CSourceDoc> document) {
        view = new CSourceView(std::move(document), &host);
        host.layout()->addWidget(view);
        host.show();
        host.activateWindow();
        QApplication::setActiveWindow(&host);
        view->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    HostWindow host;
    CSourceView* view = nullptr;

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view, key, modifiers);
    }
    void Type(const char* text) { QTest::keyClicks(view, QString::fromLatin1(text)); }
    // The window point at the top left of a character cell, nudged inside it.
    QPoint CellPoint(int line, int column) const {
        const QPoint p =
            view->GetGlyphPoint(CSourceGlyph(line, column)) - view->GetScrollPosition();
        return p + QPoint(1, 2);
    }
    void Click(int line, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, CellPoint(line, column));
    }
};

inline bool At(const CSourceGlyph& glyph, int line, int column) {
    return glyph.GetLine() == line && glyph.GetColumn() == column;
}

} // namespace editortest
