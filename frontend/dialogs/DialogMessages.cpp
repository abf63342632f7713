/*
 * Thin wrappers that send the project dialogs' messages and questions to the platform message hook
 * and turn its answer into a bool.
 */
#include "frontend/dialogs/DialogMessages.h"

#include "platform/MessageHook.h"

namespace dialogmessages {

void Show(const std::string& text) {
    platform::ShowMessageBox(kCaption, text);
}

bool AskOkCancel(const std::string& text) {
    return platform::AskMessageBox(kCaption, text, platform::MessageButtons::OkCancel,
                                   platform::MessageIcon::None) == platform::MessageAnswer::Ok;
}

// Unlike AskOkCancel, the caller supplies the caption, and no icon argument is passed, so the icon
// is whatever AskMessageBox uses without one.
bool AskYesNo(const std::string& caption, const std::string& text) {
    return platform::AskMessageBox(caption, text, platform::MessageButtons::YesNo) ==
           platform::MessageAnswer::Yes;
}

} // namespace dialogmessages
