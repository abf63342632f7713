#pragma once
// One entry of the main frame's registry of open source views: the view,
// which the entry does not own, and the path of its document.
#include "platform/ErrorText.h"

#include <string>

class CSourceView;

class CSourceViewReference {
public:
    explicit CSourceViewReference(CSourceView* view) : m_view(view) {}

    // The full path of the view's document.
    std::string GetPath() const;
    // 0 when the path equals path exactly (case counts).
    int IsPath(const std::string& path) const;
    // 0 when the entry is for view.
    int IsView(const CSourceView* view) const { return m_view == view ? 0 : 1; }
    void ClearMarks();
    CSourceView* GetView() const { return m_view; }

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    platform::ErrorText m_error;
    CSourceView* m_view;
};
