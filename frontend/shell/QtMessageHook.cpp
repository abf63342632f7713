#include "frontend/shell/QtMessageHook.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon IconOf(platform::MessageIcon icon) {
    switch (icon) {
    case platform::MessageIcon::Stop:
        return QMessageBox::Critical;
    case platform::MessageIcon::Warning:
        return QMessageBox::Warning;
    case platform::MessageIcon::Information:
        return QMessageBox::Information;
    case platform::MessageIcon::Question:
        return QMessageBox::Question;
    case platform::MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

void CQtMessageHook::ShowMessage(std::string_view caption, std::string_view text,
                                 platform::MessageIcon icon) {
    QMessageBox box(IconOf(icon), Text(caption), Text(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void CQtMessageHook::Beep() {
    QApplication::beep();
}

platform::MessageAnswer CQtMessageHook::AskQuestion(std::string_view caption, std::string_view text,
                                                    platform::MessageIcon icon,
                                                    platform::MessageButtons buttons) {
    using platform::MessageAnswer;
    using platform::MessageButtons;
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton cancel = QMessageBox::Cancel;
    switch (buttons) {
    case MessageButtons::OkCancel:
        shown = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MessageButtons::YesNo:
        shown = QMessageBox::Yes | QMessageBox::No;
        cancel = QMessageBox::No;
        break;
    case MessageButtons::YesNoCancel:
        shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case MessageButtons::SaveDiscardCancel:
        shown = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
        break;
    }
    QMessageBox box(IconOf(icon), Text(caption), Text(text), shown, QApplication::activeWindow());
    if (QAbstractButton* discard = box.button(QMessageBox::Discard))
        discard->setText(QStringLiteral("Don't Save"));
    box.setEscapeButton(cancel);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Save:
        return MessageAnswer::Save;
    case QMessageBox::Discard:
        return MessageAnswer::Discard;
    default:
        return platform::CautiousAnswer(buttons);
    }
}
