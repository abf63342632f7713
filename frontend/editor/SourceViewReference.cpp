/*
 * Answers the registry entry's path and mark requests by passing them to its view, with an empty
 * path when the entry holds no view.
 */
#include "frontend/editor/SourceViewReference.h"

#include "frontend/editor/SourceView.h"

std::string CSourceViewReference::GetPath() const {
    return m_view != nullptr ? m_view->GetDocument()->GetPathName() : std::string();
}

int CSourceViewReference::IsPath(const std::string& path) const {
    return GetPath().compare(path);
}

void CSourceViewReference::ClearMarks() {
    if (m_view != nullptr)
        m_view->ClearMarks();
}
