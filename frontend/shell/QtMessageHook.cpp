/*
 * Shows the environment's message boxes with QMessageBox, keeping every box's text plain and
 * bounded. BoxText splits a text into lines, has BoxLine escape and shorten each one, and caps the
 * number of lines. Breakable then inserts break chances into long unbroken runs, and SetPlainText
 * puts the result in the box. ShowMessage and AskQuestion each build a modal box over the active
 * window. AskQuestion also maps the requested button set to Qt buttons and the clicked button back
 * to an answer.
 */
#include "frontend/shell/QtMessageHook.h"

#include "platform/PrintableText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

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
    // MessageIcon::None, and any value the switch does not list, gives a box without an icon.
    return QMessageBox::NoIcon;
}

// One line of a box: its control bytes and broken UTF-8 escaped, its
// length bounded (a whole file line can stand in a message).
QString BoxLine(std::string_view line) {
    const std::string printable = platform::PrintableText(line);
    QString text = QString::fromUtf8(printable.data(), qsizetype(printable.size()));
    if (text.size() > CQtMessageHook::kMaxLineLength) {
        qsizetype cut = CQtMessageHook::kMaxLineLength;
        // Cutting between the two halves of a surrogate pair would leave a broken character, so
        // the cut moves back one unit: a 250-unit line whose 200th unit is a high surrogate keeps
        // 199 units plus "...".
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
        text += QStringLiteral("...");
    }
    return text;
}

// A box's label wraps at blanks only: a long run without one (a path, a
// damaged line) gets a zero-width break chance every few characters, so the
// box keeps its usual width.
QString Breakable(const QString& text) {
    constexpr int kLongestRun = 40;
    QString out;
    out.reserve(text.size() + text.size() / kLongestRun);
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        run = c.isSpace() ? 0 : run + 1;
        out += c;
        // No break goes between a high and a low surrogate; the run then stays at or above the
        // limit and the break follows the next unit. An 85-character path without blanks gets
        // breaks after its 40th and 80th characters.
        if (run >= kLongestRun && !c.isHighSurrogate()) {
            out += QChar(0x200B);
            run = 0;
        }
    }
    return out;
}

// Boxes show their text as it stands: never as rich text.
void SetPlainText(QMessageBox& box, std::string_view text) {
    box.setTextFormat(Qt::PlainText);
    box.setText(Breakable(CQtMessageHook::BoxText(text)));
}

} // namespace

QString CQtMessageHook::BoxText(std::string_view text) {
    QStringList lines;
    // Each pass takes the text up to the next line feed. After 24 lines, whatever remains becomes
    // one "..." line, even when that is only the empty line after a final line feed.
    while (lines.size() < kMaxLines) {
        const auto lineFeed = text.find('\n');
        lines.push_back(BoxLine(text.substr(0, lineFeed)));
        if (lineFeed == std::string_view::npos)
            return lines.join(QLatin1Char('\n'));
        text.remove_prefix(lineFeed + 1);
    }
    lines.push_back(QStringLiteral("..."));
    return lines.join(QLatin1Char('\n'));
}

void CQtMessageHook::ShowMessage(std::string_view caption, std::string_view text,
                                 platform::MessageIcon icon) {
    // The caption is escaped and shortened by BoxLine; the text is left empty here and set by
    // SetPlainText, which first switches the box to plain text.
    QMessageBox box(IconOf(icon), BoxLine(caption), QString(), QMessageBox::Ok,
                    QApplication::activeWindow());
    SetPlainText(box, text);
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
    // Escape presses this button: Cancel for every set that has one, No for a plain Yes/No
    // question.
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
    QMessageBox box(IconOf(icon), BoxLine(caption), QString(), shown,
                    QApplication::activeWindow());
    SetPlainText(box, text);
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
    // Cancel, and any result that is not one of the buttons listed, falls back to CautiousAnswer
    // for the set shown.
    default:
        return platform::CautiousAnswer(buttons);
    }
}
