#pragma once
// The register panel, the "Registers" page of the workspace bar: the
// processor's registers in hexadecimal (R3 has no field), the flags C, Z, N
// and V as check boxes, and the cycle and instruction counters, absolute and
// relative to a base the user sets with a click on the relative counters.
//
// The panel follows the processor through a listener of its own that posts
// to it, so changes made on any thread reach it on the user-interface
// thread. Edits and flag clicks go to the processor between whole
// instructions, also while a program runs.
#include "engine/MSP430Counter.h"
#include "frontend/kit/WindowPostReceiver.h"

#include <QWidget>

#include <array>
#include <cstdint>

class CEditRegister;
class CListenerMSP430;
class CMSP430;
class QCheckBox;
class QLabel;

class CDlgRegisters final : public QWidget {
    Q_OBJECT
public:
    // A null processor gives a panel whose fields neither show nor change anything.
    explicit CDlgRegisters(CMSP430* processor, QWidget* parent = nullptr);
    ~CDlgRegisters() override;

    // Takes the panel's listener off the processor and unbinds the fields.
    // The owner calls it before the processor goes when the panel may
    // outlive it; the panel's destruction does it otherwise.
    void Detach();

    // Whether focus is one of the panel's fields or boxes: the hidden
    // control that takes the focus away from them does not count.
    bool IsFieldFocus(const QWidget* focus) const;

    // "%9lluc, %7llui" of the two counts: at least that wide, and whole however long.
    static QString CounterText(MSP430Counter cycles, MSP430Counter instructions);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void OnRegisterChanged(uint64_t index);
    void OnCountersChanged(MSP430Counter cycles, MSP430Counter instructions);
    void OnRelativeClicked();
    void OnFlagClicked(uint16_t flag, bool checked);
    void SetFlagBoxes();
    void ShowCounters();
    // Takes the focus off the fields, which commits a changed one.
    void MoveFocusAway();

    QLabel* m_staticRelative = nullptr;
    QLabel* m_staticAbsolute = nullptr;
    QCheckBox* m_checkZ = nullptr;
    QCheckBox* m_checkV = nullptr;
    QCheckBox* m_checkN = nullptr;
    QCheckBox* m_checkC = nullptr;
    QWidget* m_staticFocus = nullptr;
    // By register index; R3 has none.
    std::array<CEditRegister*, 16> m_edits{};
    CMSP430* m_pSimulator;
    CListenerMSP430* m_pListener = nullptr; // held by the processor while registered
    MSP430Counter m_dwCycles = 0;
    MSP430Counter m_dwInstructions = 0;
    MSP430Counter m_dwBaseCycles = 0;
    MSP430Counter m_dwBaseInstructions = 0;
    CWindowPostReceiver m_receiver{*this}; // last: closed before the rest goes
};
