#pragma once
// The progress a source document shows while it reads or saves a file: a
// progress control in the main frame's status bar for the length of the
// operation ("Reading:", "Saving:").
#include "frontend/editor/SourceDoc.h"

#include <QElapsedTimer>

#include <memory>
#include <string>

class CProgressBar;

class CStatusBarProgress final : public CSourceDoc::Progress {
public:
    static constexpr int kRepaintInterval = 100;

    CStatusBarProgress();
    ~CStatusBarProgress() override;
    CStatusBarProgress(const CStatusBarProgress&) = delete;
    CStatusBarProgress& operator=(const CStatusBarProgress&) = delete;

    void Begin(const std::string& label, int sizePercent, int highest) override;
    // The control is painted at once, as the file is read without returning
    // to the event loop; but at most once every kRepaintInterval
    // milliseconds, so that a large file is not held up by its progress.
    void SetPos(int position) override;
    void End() override;

    // The control while an operation runs, else null.
    const CProgressBar* GetBar() const { return m_bar.get(); }

private:
    std::unique_ptr<CProgressBar> m_bar;
    QElapsedTimer m_sinceShown; // invalid until the first position is shown
};
