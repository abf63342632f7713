#pragma once
// What the open benchmark needs of Qt, so that the benchmark stays free of
// it: an offscreen application around a measurement, and File Open of a
// main window driven as a user drives it, timed from the moment its dialog
// is accepted until a source view has painted.
#include "frontend/editor/SourceView.h"
#include "frontend/kit/CommandIds.h"
#include "frontend/shell/MainFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <string>

namespace offscreen {

// Runs measure inside an offscreen application.
inline int RunOffscreen(int argc, char** argv, const std::function<int()>& measure) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return measure();
}

inline void Pump(int rounds) {
    for (int i = 0; i < rounds; ++i)
        QApplication::processEvents();
}

// Notes the first paint of any source view's window.
class FirstPaint : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->parent() != nullptr &&
            qobject_cast<CSourceView*>(watched->parent()) != nullptr)
            seen = true;
        return false;
    }
};

struct OpenTiming {
    bool opened = false;
    bool painted = false;
    long microseconds = 0;
};

// File Open with path chosen in its dialog; atStart runs as the clock starts
// and atPaint once the view has painted.
inline OpenTiming OpenWithFileOpen(CMainFrame& frame, const std::string& path,
                                   const std::function<void()>& atStart,
                                   const std::function<void()>& atPaint) {
    OpenTiming timing;
    FirstPaint painted;
    QApplication::instance()->installEventFilter(&painted);
    QElapsedTimer clock;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        answer.stop();
        // The path goes into the name field as a user types it: selectFile
        // leaves that field alone once it has the focus.
        const QString text = QString::fromStdString(path);
        dialog->selectFile(text);
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(text);
        atStart();
        clock.start();
        static_cast<QDialog*>(dialog)->accept();
    });
    answer.start(10);
    timing.opened = frame.ExecuteCommand(cmd::ID_FILE_OPEN) && clock.isValid();
    while (timing.opened && !painted.seen && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    if (clock.isValid())
        timing.microseconds = static_cast<long>(clock.nsecsElapsed() / 1000);
    timing.painted = painted.seen;
    atPaint();
    QApplication::instance()->removeEventFilter(&painted);
    return timing;
}

} // namespace offscreen
