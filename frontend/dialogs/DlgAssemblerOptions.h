#pragma once
// "Assembler Options": the assembler arguments of one source file of a
// project. Save is the default button, so Enter saves once there is an edit.
#include "frontend/dialogs/DlgSaveBase.h"

#include <string>

class QLineEdit;

class CDlgAssemblerOptions final : public CDlgSaveBase {
    Q_OBJECT
public:
    explicit CDlgAssemblerOptions(QWidget* parent = nullptr);
    ~CDlgAssemblerOptions() override;

    // The line above the options naming the file and the project.
    void SetCaptionText(const std::string& text) { m_strCaption = text; }
    // In: the file's arguments; out, after Save: the edited text.
    void SetArguments(const std::string& arguments) { m_strArguments = arguments; }
    const std::string& GetArguments() const { return m_strArguments; }

    QLineEdit* GetOptionsEdit() const { return m_editOptions; }

protected:
    bool OnInitDialog() override;

private:
    void OnSave();

    QLineEdit* m_editCaption;
    QLineEdit* m_editOptions;
    std::string m_strCaption;
    std::string m_strArguments;
};
