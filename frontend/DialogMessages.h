#pragma once
// The boxes the project dialogs raise: messages go through the platform's
// message hook like every other box of the environment; the questions that
// wait for OK or Cancel are kept here, in one place, so that they can move
// to that hook once it asks questions too.
#include <string>

class QWidget;

namespace dialogmessages {

// The caption of every box the dialogs raise.
inline constexpr const char* kCaption = "VALDIREK";

// A message with an OK button and no icon.
void Show(const std::string& text);
// A question with OK and Cancel; true for OK.
[[nodiscard]] bool AskOkCancel(QWidget* parent, const std::string& text);
// A question with Yes and No; true for Yes.
[[nodiscard]] bool AskYesNo(QWidget* parent, const std::string& caption, const std::string& text);

} // namespace dialogmessages
