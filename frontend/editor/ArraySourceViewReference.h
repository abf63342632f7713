#pragma once
// The main frame's registry of open source views, in the order they were
// announced (WM_SOURCE_VIEW_REGISTRATION): it finds the view showing a file
// and clears the program-counter and error marks of every view. It holds at
// most one entry per view and owns its entries, not the views.
#include "frontend/editor/SourceViewReference.h"
#include "platform/ErrorText.h"
#include "platform/OwningArray.h"

#include <string>

class CSourceView;

class CArraySourceViewReference : public COwningArray<CSourceViewReference> {
public:
    // Appends an entry unless the view has one.
    bool AddView(CSourceView* view);
    // Removes the view's entry, if any.
    bool RemoveView(const CSourceView* view);
    // The first registered view whose document has exactly this full path; null when none.
    CSourceView* FindView(const std::string& path) const;
    // Clears the marks of every registered view.
    void UpdateAllViews();
    void RemoveAll() { DeleteAll(); }

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    platform::ErrorText m_error;
};
