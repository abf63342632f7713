/*
 * Keeps a QLineEdit to hexadecimal digits through a validator, and can raise a to f to upper case
 * at the key press. It converts between the text and a 32-bit number, with the digit count serving
 * both as the edit's maximum length and as the field width when the number is read.
 */
#include "frontend/kit/EditHex.h"

#include "platform/Format.h"
#include "platform/Scan.h"

#include <QKeyEvent>

#include <string>

CEditHex::CEditHex(QWidget* parent) : QLineEdit(parent) {
    setValidator(new HexValidator(this));
    setMaxLength(m_nDigits);
}

CEditHex::~CEditHex() = default;

QValidator::State CEditHex::HexValidator::validate(QString& input, int&) const {
    // Characters above 0x7F are rejected before the narrowing cast, so a wide character cannot
    // pass as a digit.
    for (const QChar c : input)
        if (c.unicode() > 0x7F || platform::ScanHexDigit(char(c.unicode())) < 0)
            return Invalid;
    return Acceptable;
}

void CEditHex::SetDigits(int count) {
    m_nDigits = count > 0 ? count : 1;
    setMaxLength(m_nDigits);
}

void CEditHex::SetUpperCase(bool upper) {
    m_upperCase = upper;
}

void CEditHex::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (m_upperCase && text.size() == 1 && text[0] >= QLatin1Char('a') &&
        text[0] <= QLatin1Char('f')) {
        // A copy of the event carrying the upper-case text goes to the base class, and its
        // acceptance is then handed back to the original event.
        QKeyEvent upper(event->type(), event->key(), event->modifiers(), text.toUpper(),
                        event->isAutoRepeat(), ushort(event->count()));
        QLineEdit::keyPressEvent(&upper);
        event->setAccepted(upper.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool CEditHex::SetValue(uint32_t value) {
    // The * takes the width from m_nDigits, so value 0x1A with 4 digits gives 001A.
    setText(QString::fromStdString(
        platform::Format("%0*lX", m_nDigits, static_cast<unsigned long>(value))));
    return true;
}

bool CEditHex::GetValue(uint32_t& value) const {
    value = 0;
    const std::string content = text().toStdString();
    // As a scan with a field width: white space first, then at most the
    // digit count of characters.
    std::size_t start = 0;
    // Leading white space is skipped before the field starts, so it does not use up any of the
    // digit count.
    while (start < content.size() && platform::IsScanSpace(content[start]))
        ++start;
    const std::string_view field =
        std::string_view(content).substr(start, static_cast<std::size_t>(m_nDigits));
    uint32_t scanned = 0;
    if (platform::ScanHex(field, scanned) == 0)
        return false;
    value = scanned;
    return true;
}
