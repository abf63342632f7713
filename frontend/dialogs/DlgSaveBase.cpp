/*
 * Shared base for Save/Cancel dialogs. DoModal clears the modified flag, lets the subclass fill
 * its controls through OnInitDialog, and runs the dialog only when that succeeds. Subclasses call
 * SetModified on user edits, which enables Save. reject clears the flag again, so a caller reading
 * it after any cancel sees nothing changed.
 */
#include "frontend/dialogs/DlgSaveBase.h"

#include "frontend/dialogs/DialogMessages.h"
#include "platform/Format.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

CDlgSaveBase::CDlgSaveBase(QWidget* parent) : QDialog(parent) {}

CDlgSaveBase::~CDlgSaveBase() = default;

int CDlgSaveBase::DoModal() {
    m_bModified = false;
    if (!OnInitDialog())
        return QDialog::Rejected;
    // Syncs Save with the flag after OnInitDialog, which may itself have set it.
    UpdateSaveButton();
    return exec();
}

void CDlgSaveBase::reject() {
    m_bModified = false;
    QDialog::reject();
}

QPushButton* CDlgSaveBase::CreateSaveButton(const QString& text) {
    m_btnSave = new QPushButton(text, this);
    m_btnSave->setObjectName(QStringLiteral("save"));
    // Not autoDefault, so focusing Save does not make Enter press it.
    m_btnSave->setAutoDefault(false);
    m_btnSave->setEnabled(false);
    return m_btnSave;
}

QPushButton* CDlgSaveBase::CreateCancelButton() {
    QPushButton* cancel = CreateButton("Cancel", "cancel");
    connect(cancel, &QPushButton::clicked, this, &CDlgSaveBase::reject);
    return cancel;
}

QPushButton* CDlgSaveBase::CreateButton(const char* text, const char* name) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// Adds m_btnSave, so CreateSaveButton must be called first.
QHBoxLayout* CDlgSaveBase::CreateSaveCancelRow() {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_btnSave);
    row->addWidget(CreateCancelButton());
    row->addStretch();
    return row;
}

void CDlgSaveBase::SetModified() {
    m_bModified = true;
    UpdateSaveButton();
}

void CDlgSaveBase::UpdateSaveButton() {
    // Dialogs without a Save button skip this.
    if (m_btnSave != nullptr)
        m_btnSave->setEnabled(m_bModified);
}

void CDlgSaveBase::SetLimitedText(QLineEdit& edit, const std::string& text, int maxLength) {
    const QString shown = QString::fromStdString(text);
    // The limit never cuts a longer preset text; GetLimitedText refuses it on Save instead.
    edit.setMaxLength(std::max(maxLength, int(shown.size())));
    edit.setText(shown);
}

bool CDlgSaveBase::GetLimitedText(QLineEdit& edit, int maxLength, std::string& text) {
    // Length counts QString units, the same units setMaxLength uses.
    if (edit.text().size() > maxLength) {
        ShowError(platform::Format("Enter no more than %d characters.", maxLength));
        edit.setFocus();
        return false;
    }
    text = edit.text().toStdString();
    return true;
}

bool CDlgSaveBase::CheckName(QWidget& field, const std::string& refusal) {
    // An empty refusal means the value passed.
    if (refusal.empty())
        return true;
    ShowError(refusal);
    field.setFocus();
    return false;
}

void CDlgSaveBase::ShowError(const std::string& text) {
    m_error.Set(text);
    dialogmessages::Show(text);
}
