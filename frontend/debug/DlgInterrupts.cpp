/*
 * Builds one row per interrupt vector: a button labelled with the vector in hex, beside a
 * read-only title. Each row's title and enabled state are kept in m_strTitle and m_bEnabled.
 * LoadInterruptFile resets that state, parses the name=value file into a map, then fills the
 * arrays from the keys it finds. UpdateControls copies the arrays into the widgets and runs after
 * each change and on every show. A button click goes through RequestInterrupt, which asks the
 * processor for the interrupt and ends the dialog with done(Accepted) when it is taken.
 */
#include "frontend/debug/DlgInterrupts.h"

#include "engine/MSP430.h"
#include "frontend/kit/DialogUnits.h"
#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/PrintableText.h"
#include "platform/TextFile.h"

#include <QLineEdit>
#include <QPushButton>

#include <map>

namespace {

constexpr const char* kCaption = "VALDIREK";

std::string Trimmed(const std::string& text) {
    // A line of only whitespace gives an empty string, which the loader skips.
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    return text.substr(first, last - first + 1);
}

uint16_t VectorOf(int index) {
    // Vectors are two bytes apart: index 3 gives 0xFFE6 and index 15 gives 0xFFFE.
    return static_cast<uint16_t>(CDlgInterrupts::kFirstVector + 2 * index);
}

} // namespace

CDlgInterrupts::CDlgInterrupts(CMSP430* processor, QWidget* parent)
    : QDialog(parent), m_pSimulator(processor) {
    setWindowTitle(QStringLiteral("MSP430 Interrupts"));
    const CDialogUnits units(font());
    for (int i = 0; i < kVectorCount; ++i) {
        // Four upper-case hex digits, so index 3 gives the text "FFE6" and the object name
        // "vectorFFE6".
        const QString name =
            QStringLiteral("%1").arg(VectorOf(i), 4, 16, QLatin1Char('0')).toUpper();
        auto* button = new QPushButton(name, this);
        button->setObjectName(QStringLiteral("vector") + name);
        button->setAutoDefault(false);
        button->setGeometry(units.Rect(7, 7 + 12 * i, 40, 12));
        // i is captured by value, so each button requests its own vector.
        connect(button, &QPushButton::clicked, this, [this, i] { RequestInterrupt(VectorOf(i)); });
        m_btnVector[std::size_t(i)] = button;

        auto* title = new QLineEdit(this);
        title->setReadOnly(true);
        title->setFocusPolicy(Qt::NoFocus);
        title->setGeometry(units.Rect(49, 7 + 12 * i, 80, 12));
        m_editTitle[std::size_t(i)] = title;
    }
    // The OK button is hidden: Enter does nothing here.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setAutoDefault(false);
    ok->hide();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    cancel->setGeometry(units.Rect(43, 207, 50, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(units.X(136), units.Y(228));
    ResetTitles();
}

CDlgInterrupts::~CDlgInterrupts() = default;

void CDlgInterrupts::ResetTitles() {
    m_strTitle.fill(QString());
    m_bEnabled.fill(true);
    UpdateControls();
}

void CDlgInterrupts::UpdateControls() {
    for (std::size_t i = 0; i < std::size_t(kVectorCount); ++i) {
        m_editTitle[i]->setText(m_strTitle[i]);
        m_btnVector[i]->setEnabled(m_bEnabled[i]);
    }
}

bool CDlgInterrupts::LoadInterruptFile(const std::string& path) {
    // Resetting first means that every early return below leaves every vector enabled and
    // untitled, and the widgets already show that.
    ResetTitles();
    platform::TextFileReader file;
    if (!file.Open(path)) {
        platform::ShowMessageBox(kCaption, platform::Format("%s could not be opened:  %s",
                                                            platform::InsertedText(path).c_str(),
                                                            file.Error().c_str()));
        return false;
    }
    std::map<std::string, std::string> values;
    std::string line;
    while (file.ReadLine(line)) {
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty())
            continue;
        const auto equals = trimmed.find('=');
        if (equals == std::string::npos) {
            platform::ShowMessageBox(
                kCaption, platform::Format("Could not find name-value pair in interrupt line %s",
                                           platform::InsertedText(trimmed).c_str()));
            return false;
        }
        // Both sides are trimmed and the first '=' splits, so " TitleFFE6 = a=b " stores "a=b"
        // under "TitleFFE6". A repeated name keeps the value from its last line.
        values[Trimmed(trimmed.substr(0, equals))] = Trimmed(trimmed.substr(equals + 1));
    }
    // ReadLine returning false can mean either the end of the file or an error; Failed tells them
    // apart.
    if (file.Failed()) {
        platform::ShowMessageBox(kCaption, platform::Format("%s could not be read:  %s",
                                                            platform::InsertedText(path).c_str(),
                                                            file.Error().c_str()));
        return false;
    }
    for (int i = 0; i < kVectorCount; ++i) {
        // The key is built exactly, e.g. "TitleFFE6" with upper-case hex, and the map lookup is
        // case-sensitive.
        const auto found = values.find(platform::Format("Title%04X", unsigned(VectorOf(i))));
        const std::size_t slot = std::size_t(i);
        // A missing key disables the vector; a key with an empty value enables it with an empty
        // title.
        m_bEnabled[slot] = found != values.end();
        if (m_bEnabled[slot])
            m_strTitle[slot] = QString::fromStdString(platform::PrintableText(found->second));
    }
    UpdateControls();
    return true;
}

bool CDlgInterrupts::RequestInterrupt(uint16_t vector) {
    // With no processor nothing is requested, and the dialog still closes as accepted.
    if (m_pSimulator != nullptr && !m_pSimulator->GenerateInterrupt(vector)) {
        platform::ShowMessageBox(kCaption, m_pSimulator->GetError());
        return false;
    }
    // done is used here because accept is overridden to do nothing.
    done(QDialog::Accepted);
    return true;
}

void CDlgInterrupts::showEvent(QShowEvent* event) {
    UpdateControls();
    QDialog::showEvent(event);
}
