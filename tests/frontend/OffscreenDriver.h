#pragma once
// What a front-end benchmark needs of Qt, so that the benchmarks themselves
// stay free of it: an offscreen application around the benchmark run, event
// pumping and waiting, a host widget that stacks views, keys, the clipboard,
// and a count of the document refreshes a frame's windows make.
#include "frontend/debug/MemoryDoc.h"
#include "frontend/debug/WatchDoc.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace offscreen {

// Runs the benchmarks named on the command line inside an offscreen
// application; atExit runs while the application still lives.
inline int RunBenchmarks(int argc, char** argv, const std::function<void()>& atExit = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atExit)
        atExit();
    return 0;
}

// A benchmark program's one session (a frame and its project), made by the
// first benchmark that asks for it and ended by EndSession before the
// application goes: RunBenchmarks(argc, argv, EndSession<Session>).
template <class Session> std::unique_ptr<Session>& SessionHolder() {
    static std::unique_ptr<Session> session;
    return session;
}

template <class Session> Session& TheSession() {
    std::unique_ptr<Session>& session = SessionHolder<Session>();
    if (!session)
        session = std::make_unique<Session>();
    return *session;
}

template <class Session> void EndSession() { SessionHolder<Session>().reset(); }

// Delivers what has been posted and what that delivery posts in turn.
inline void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Pumps events until done() holds; gives up (aborts) after two minutes.
template <class Done> void Wait(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 120000)
            std::abort();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Lets the windows work as they do while a program runs: waiting for events.
inline void RunEventLoopFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop, sleeping while there is nothing to do, until done()
// holds (asked every 10 ms). Gives the longest time in milliseconds that the
// loop did not answer a timer of that period, the window's worst stall.
inline long long RunEventLoopUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(10);
    long long longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        longest = std::max(longest, static_cast<long long>(sinceTick.restart()));
        if (done())
            loop.quit();
    });
    sinceTick.start();
    ticker.start();
    loop.exec();
    return std::max(longest, static_cast<long long>(sinceTick.elapsed()));
}

// A shown window of the given size whose views stand one above the other.
class StackedHost {
public:
    StackedHost(int width, int height) : m_layout(new QVBoxLayout(&m_host)) {
        m_host.resize(width, height);
    }
    // A view made with the host as its parent (the host owns it).
    template <class View, class... Args> View* Add(Args&&... args) {
        auto* view = new View(std::forward<Args>(args)..., &m_host);
        m_layout->addWidget(view);
        return view;
    }
    void Show() {
        m_host.show();
        QApplication::processEvents();
    }

private:
    QWidget m_host;
    QVBoxLayout* m_layout; // the host's
};

// A key press as the keyboard makes it: a lower-case letter, or Backspace for 0.
inline void PressKey(QWidget& target, char letter) {
    const int code = letter == 0 ? Qt::Key_Backspace : Qt::Key_A + (letter - 'a');
    QKeyEvent key(QEvent::KeyPress, code, Qt::NoModifier,
                  letter == 0 ? QString() : QString(QChar::fromLatin1(letter)));
    QApplication::sendEvent(&target, &key);
}

inline void SetClipboardText(const std::string& text) {
    QApplication::clipboard()->setText(QString::fromLatin1(text.c_str()));
}

// Calls counted() at every refresh of a memory or watch document of root's;
// answers how many documents there are.
inline int CountDocumentRefreshes(QObject& root, const std::function<void()>& counted) {
    int documents = 0;
    for (CMemoryDoc* document : root.findChildren<CMemoryDoc*>()) {
        QObject::connect(document, &CMemoryDoc::Updated, counted);
        ++documents;
    }
    for (CWatchDoc* document : root.findChildren<CWatchDoc*>()) {
        QObject::connect(document, &CWatchDoc::Updated, counted);
        ++documents;
    }
    return documents;
}

} // namespace offscreen
