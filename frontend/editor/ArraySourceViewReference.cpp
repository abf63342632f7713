/*
 * Keeps one reference entry per source view and looks views up by pointer or path. IsView and
 * IsPath answer 0 on a match, so each search stops at the first matching entry; AddView and
 * RemoveView answer true in every case.
 */
#include "frontend/editor/ArraySourceViewReference.h"

#include <memory>

bool CArraySourceViewReference::AddView(CSourceView* view) {
    for (const auto& entry : *this)
        if (entry->IsView(view) == 0)
            return true;
    Add(std::make_unique<CSourceViewReference>(view));
    return true;
}

bool CArraySourceViewReference::RemoveView(const CSourceView* view) {
    for (int i = 0; i < GetSize(); ++i) {
        // Only the first match is removed, and AddView never stores a second entry for a view.
        if (GetAt(i)->IsView(view) == 0) {
            RemoveAt(i);
            break;
        }
    }
    return true;
}

CSourceView* CArraySourceViewReference::FindView(const std::string& path) const {
    for (const auto& entry : *this)
        if (entry->IsPath(path) == 0)
            return entry->GetView();
    return nullptr;
}

void CArraySourceViewReference::UpdateAllViews() {
    for (const auto& entry : *this)
        entry->ClearMarks();
}
