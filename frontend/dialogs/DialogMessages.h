#pragma once
// The boxes the project dialogs raise, through the platform's message hook
// like every other box of the environment.
#include <string>

namespace dialogmessages {

// The caption of the dialogs' messages and questions.
inline constexpr const char* kCaption = "VALDIREK";

// A message with an OK button and no icon.
void Show(const std::string& text);
// A question with OK and Cancel and no icon; true for OK.
[[nodiscard]] bool AskOkCancel(const std::string& text);
// A question with Yes and No under the caption; true for Yes.
[[nodiscard]] bool AskYesNo(const std::string& caption, const std::string& text);

} // namespace dialogmessages
