#pragma once
// The environment's message boxes: a modal box over the active window with
// the caption, text and icon asked for, questions with the buttons asked for
// (Save, Don't Save and Cancel for a modified document), and the system's
// beep. Called on the user-interface thread only: the application installs
// CMessageHandOff with it, which brings boxes raised on worker threads there.
#include "platform/MessageHook.h"

class CQtMessageHook final : public platform::MessageHook {
public:
    void ShowMessage(std::string_view caption, std::string_view text,
                     platform::MessageIcon icon) override;
    void Beep() override;
    platform::MessageAnswer AskQuestion(std::string_view caption, std::string_view text,
                                        platform::MessageIcon icon,
                                        platform::MessageButtons buttons) override;
};
