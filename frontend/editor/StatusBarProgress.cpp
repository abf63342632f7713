#include "frontend/editor/StatusBarProgress.h"

#include "frontend/shell/ProgressBar.h"

CStatusBarProgress::CStatusBarProgress() = default;

CStatusBarProgress::~CStatusBarProgress() = default;

void CStatusBarProgress::Begin(const std::string& label, int sizePercent, int highest) {
    m_bar = std::make_unique<CProgressBar>(QString::fromStdString(label), sizePercent, highest);
}

void CStatusBarProgress::SetPos(int position) {
    if (!m_bar)
        return;
    m_bar->SetPos(position);
    if (m_bar->isVisible())
        m_bar->repaint();
}

void CStatusBarProgress::End() {
    m_bar.reset();
}
