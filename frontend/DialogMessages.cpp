/*
 * Raises the project dialogs' boxes. Plain messages go to the platform message hook with the
 * shared caption, while questions run a modal QMessageBox over the given parent and report whether
 * the affirmative button closed it.
 */
#include "frontend/DialogMessages.h"

#include "platform/MessageHook.h"

#include <QMessageBox>

namespace dialogmessages {

namespace {

QMessageBox::StandardButton Ask(QWidget* parent, const std::string& caption,
                                const std::string& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                    QString::fromStdString(text), buttons, parent);
    box.setDefaultButton(defaultButton);
    // exec returns the clicked standard button, and any result other than the affirmative one
    // counts as a refusal.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void Show(const std::string& text) {
    // Takes no parent widget, because the hook decides where the box appears.
    platform::ShowMessageBox(kCaption, text);
}

bool AskOkCancel(QWidget* parent, const std::string& text) {
    return Ask(parent, kCaption, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

bool AskYesNo(QWidget* parent, const std::string& caption, const std::string& text) {
    // No is the default, so pressing Enter declines.
    return Ask(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace dialogmessages
