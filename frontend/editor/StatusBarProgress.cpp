#include "frontend/editor/StatusBarProgress.h"

#include "frontend/kit/ProgressBar.h"

CStatusBarProgress::CStatusBarProgress() = default;

CStatusBarProgress::~CStatusBarProgress() = default;

void CStatusBarProgress::Begin(const std::string& label, int sizePercent, int highest) {
    m_bar = std::make_unique<CProgressBar>(QString::fromStdString(label), sizePercent, highest);
    m_sinceShown.invalidate();
}

void CStatusBarProgress::SetPos(int position) {
    if (!m_bar)
        return;
    // The control paints itself when its value moves: positions between two
    // repaints are not handed to it at all.
    if (m_sinceShown.isValid() && m_sinceShown.elapsed() < kRepaintInterval)
        return;
    m_sinceShown.start();
    m_bar->SetPos(position);
    if (m_bar->isVisible())
        m_bar->repaint();
}

void CStatusBarProgress::End() {
    m_bar.reset();
}
