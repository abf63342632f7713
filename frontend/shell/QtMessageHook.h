#pragma once
// The environment's message boxes: a modal box over the active window with
// the caption, text and icon asked for, questions with the buttons asked for
// (Save, Don't Save and Cancel for a modified document), and the system's
// beep. Called on the user-interface thread only: the application installs
// CMessageHandOff with it, which brings boxes raised on worker threads there.
//
// A box shows its text as plain text, whatever it holds: control bytes and
// bytes that are no UTF-8 appear as "\xNN", and each line and the number of
// lines are bounded, so that no caller can make a box that takes long to lay
// out or spans the screen (a message may quote a whole line of a file).
#include "platform/MessageHook.h"

#include <QString>

class CQtMessageHook final : public platform::MessageHook {
public:
    // The most characters a box shows of one line, and the most lines; what
    // is cut off is marked "...".
    static constexpr qsizetype kMaxLineLength = 200;
    static constexpr qsizetype kMaxLines = 24;

    // The text a box shows for text.
    static QString BoxText(std::string_view text);

    void ShowMessage(std::string_view caption, std::string_view text,
                     platform::MessageIcon icon) override;
    void Beep() override;
    platform::MessageAnswer AskQuestion(std::string_view caption, std::string_view text,
                                        platform::MessageIcon icon,
                                        platform::MessageButtons buttons) override;
};
