#pragma once
// "New Project Properties": the title and processor of a new project.
// Create, and Enter as well, end the dialog only with a processor chosen
// from the list and a title entered; either question's Cancel ends it as
// cancelled.
#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

class CDlgNewProject final : public QDialog {
    Q_OBJECT
public:
    explicit CDlgNewProject(QWidget* parent = nullptr);
    ~CDlgNewProject() override;

    // In: the presets; out, after Accepted: what the user entered.
    void SetTitle(const std::string& title) { m_strTitle = title; }
    void SetProcessor(const std::string& processor) { m_strProcessor = processor; }
    const std::string& GetTitle() const { return m_strTitle; }
    const std::string& GetProcessor() const { return m_strProcessor; }

    // Fills the controls and runs the dialog; Rejected at once when the
    // processor list cannot be read (after its message box).
    int DoModal();

    QComboBox* GetProcessorList() const { return m_cbProcessor; }
    QLineEdit* GetTitleEdit() const { return m_editTitle; }

    // Create's checks, whatever asked to end the dialog.
    void accept() override;

private:
    bool OnInitDialog();

    QComboBox* m_cbProcessor;
    QLineEdit* m_editTitle;
    QPushButton* m_btnCreate;
    std::string m_strTitle;
    std::string m_strProcessor;
};
