#pragma once
// The progress a source document shows while it reads or saves a file: a
// progress control in the main frame's status bar for the length of the
// operation ("Reading:", "Saving:").
#include "frontend/editor/SourceDoc.h"

#include <memory>
#include <string>

class CProgressBar;

class CStatusBarProgress final : public CSourceDoc::Progress {
public:
    CStatusBarProgress();
    ~CStatusBarProgress() override;
    CStatusBarProgress(const CStatusBarProgress&) = delete;
    CStatusBarProgress& operator=(const CStatusBarProgress&) = delete;

    void Begin(const std::string& label, int sizePercent, int highest) override;
    // The control is painted at once: the file is read without returning
    // to the event loop.
    void SetPos(int position) override;
    void End() override;

    // The control while an operation runs, else null.
    const CProgressBar* GetBar() const { return m_bar.get(); }

private:
    std::unique_ptr<CProgressBar> m_bar;
};
