/*
 * Packs each typed request into SendWindowMessage with its message number and wParam code. Where a
 * request needs one, it adds a FrameArgument that points at the caller's own view or path, so the
 * pointer lives only as long as the synchronous call.
 */
#include "frontend/kit/FrameMessages.h"

#include "platform/WindowMessages.h"

namespace frame {

int64_t SendSourceViewRegistration(QObject* frame, QWidget& view, bool add) {
    FrameArgument argument;
    argument.view = &view;
    return SendWindowMessage(frame, msg::WM_SOURCE_VIEW_REGISTRATION,
                             add ? msg::SOURCE_VIEW_ADD : msg::SOURCE_VIEW_REMOVE, 0, argument);
}

int64_t SendOpenSourceRequest(QObject* frame, const std::string& path) {
    FrameArgument argument;
    // The argument holds the address of path, not a copy of it, so the receiver must not keep it
    // past the call.
    argument.path = &path;
    return SendWindowMessage(frame, msg::WM_PROJECT_TREE_REQUEST, msg::PROJECT_REQUEST_OPEN_SOURCE,
                             0, argument);
}

int64_t SendEditProjectRequest(QObject* frame) {
    return SendWindowMessage(frame, msg::WM_PROJECT_TREE_REQUEST, msg::PROJECT_REQUEST_EDIT_PROJECT,
                             0);
}

int64_t SendDocumentModified(QObject* frame, const std::string& path) {
    FrameArgument argument;
    argument.path = &path;
    return SendWindowMessage(frame, msg::WM_DOCUMENT_MODIFIED, 0, 0, argument);
}

} // namespace frame
