#pragma once
// An open source window as the main frame sees it: before a build, before
// closing all source windows and at exit the frame asks whether its document
// is modified, has it saved, closes it, and for Run to Cursor reads the
// caret line of its active view. The source frame (the window a document
// template opens in the MDI area) implements it; the frame finds it on the
// MDI sub-window or on the sub-window's widget.
#include <string>

class CSourceWindow {
public:
    virtual ~CSourceWindow() = default;
    // The document's full path; empty while it has none.
    virtual std::string GetPathName() const = 0;
    // The name the save question shows.
    virtual std::string GetTitle() const = 0;
    virtual bool IsModified() const = 0;
    // Writes the document; false with the reason in GetError.
    [[nodiscard]] virtual bool Save() = 0;
    // Empty when the window has shown the failure itself, or the user
    // cancelled the save (a name was asked for and none given).
    [[nodiscard]] virtual std::string GetError() = 0;
    // Closes the window and its document without asking anything.
    virtual void CloseWindow() = 0;
    // The caret line of the active view, 1-based; -1 when it has no caret.
    virtual int GetCaretLine() const = 0;
    // Windows of one document answer the same: the frame asks once per
    // document, and closing one closes them all.
    virtual const void* GetDocumentKey() const { return this; }
};
