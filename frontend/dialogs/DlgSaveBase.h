#pragma once
// What the editing dialogs of a project share: a Save button that stays
// disabled until the user's first edit, a modified flag that the caller
// reads afterwards, and a Cancel (or Esc) that clears the flag, so a
// cancelled dialog reports no change. Only the user's own edits set the flag:
// filling the controls does not.
#include "platform/ErrorText.h"

#include <QDialog>

#include <string>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

class CDlgSaveBase : public QDialog {
    Q_OBJECT
public:
    explicit CDlgSaveBase(QWidget* parent = nullptr);
    ~CDlgSaveBase() override;

    // Prepares the dialog and runs it modally: Accepted for Save, Rejected
    // for Cancel and when the preparation failed (after its message box).
    int DoModal();

    bool IsModified() const { return m_bModified; }
    QPushButton* GetSaveButton() const { return m_btnSave; }
    // The text of the last failure the dialog showed.
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

    void reject() override;

protected:
    // Fills the controls from the fields; false ends the dialog at once.
    virtual bool OnInitDialog() = 0;
    // The dialog's Save, placed by the subclass; disabled until modified.
    QPushButton* CreateSaveButton(const QString& text = QStringLiteral("Save"));
    QPushButton* CreateCancelButton();
    // A further button of the dialog; Enter never presses it.
    QPushButton* CreateButton(const char* text, const char* name);
    // Save and Cancel side by side in the middle of a row.
    QHBoxLayout* CreateSaveCancelRow();
    void SetModified();
    void UpdateSaveButton();
    // The failure becomes the dialog's last error and is shown in a message box.
    void ShowError(const std::string& text);
    // A text field with a length check at Save: typing stops at maxLength,
    // while a longer text that the file holds is shown whole, not cut.
    static void SetLimitedText(QLineEdit& edit, const std::string& text, int maxLength);
    // False, after a message box, when the text is longer than maxLength.
    bool GetLimitedText(QLineEdit& edit, int maxLength, std::string& text);
    // False, after its message, when a command file cannot hold a name (or
    // a number): the refusal is the command-file writer's (empty when it
    // takes the name), and the control that holds the name gets the focus.
    bool CheckName(QWidget& field, const std::string& refusal);

private:
    QPushButton* m_btnSave = nullptr;
    bool m_bModified = false;
    platform::ErrorText m_error;
};
