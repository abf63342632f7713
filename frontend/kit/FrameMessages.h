#pragma once
// The messages the environment's own windows send the main frame, typed.
// They are synchronous and stay on the user-interface thread, so a message
// that names a path or a source view carries it beside its numbers as a
// pointer of its own type (FrameArgument), valid during the call; nothing is
// squeezed into lParam. The numbers and wParam codes keep their values;
// the messages without a pointer (the caret's line and column, the output
// line) are sent with SendWindowMessage as they stand.
#include "frontend/kit/WindowMessageEvent.h"

#include <cstdint>
#include <string>

class QObject;
class QWidget;

namespace frame {

// WM_SOURCE_VIEW_REGISTRATION: the source view was made (add) or goes. The
// kit knows it as a widget only; the receiver that keeps the editor's views
// takes it back as one.
int64_t SendSourceViewRegistration(QObject* frame, QWidget& view, bool add);
// WM_PROJECT_TREE_REQUEST: open the project's source file at path.
int64_t SendOpenSourceRequest(QObject* frame, const std::string& path);
// WM_PROJECT_TREE_REQUEST: edit the project.
int64_t SendEditProjectRequest(QObject* frame);
// WM_DOCUMENT_MODIFIED: the document at path has its first modification.
int64_t SendDocumentModified(QObject* frame, const std::string& path);

} // namespace frame
