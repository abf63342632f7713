#pragma once
// The "MSP430 Interrupts" dialog: one button per interrupt vector 0xFFE0 to
// 0xFFFE, each beside the name of its interrupt source. Pressing a button
// makes the processor take that interrupt at once and closes the dialog.
//
// The names come from the interrupt-title file of the project's processor:
// name=value lines, "TitleFFE0" to "TitleFFFE" naming the vectors. A vector
// the file does not name cannot be chosen. The owner keeps one dialog,
// loads the file whenever a project is opened, created or edited, and shows
// the dialog modally (exec) on demand.
#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class CMSP430;
class QLineEdit;
class QPushButton;

class CDlgInterrupts final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kVectorCount = 16;
    static constexpr uint16_t kFirstVector = 0xFFE0;

    explicit CDlgInterrupts(CMSP430* processor, QWidget* parent = nullptr);
    ~CDlgInterrupts() override;

    // Reads the titles; a failure is shown in a message box and leaves
    // every vector enabled without a title.
    bool LoadInterruptFile(const std::string& path);

    const QString& GetTitle(int index) const { return m_strTitle[std::size_t(index)]; }
    bool IsVectorEnabled(int index) const { return m_bEnabled[std::size_t(index)]; }
    QPushButton* GetVectorButton(int index) const { return m_btnVector[std::size_t(index)]; }

    // Asks the processor for the interrupt of the vector; the dialog closes
    // when it was taken and shows the processor's refusal otherwise.
    bool RequestInterrupt(uint16_t vector);

    // Enter does not close the dialog.
    void accept() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ResetTitles();
    // Titles and enabled states into the controls.
    void UpdateControls();

    std::array<QPushButton*, kVectorCount> m_btnVector{};
    std::array<QLineEdit*, kVectorCount> m_editTitle{};
    std::array<QString, kVectorCount> m_strTitle;
    std::array<bool, kVectorCount> m_bEnabled{};
    CMSP430* m_pSimulator;
};
