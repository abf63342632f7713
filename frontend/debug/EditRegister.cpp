/*
 * Shows one register as four upper-case hex digits and writes an edited value back when the field
 * loses the focus. Bind chooses the processor and register and refreshes at once. focusInEvent
 * clears the modified mark, so only edits made during the current visit are committed.
 */
#include "frontend/debug/EditRegister.h"

#include "engine/MSP430.h"

#include <QFocusEvent>

CEditRegister::CEditRegister(QWidget* parent) : CEditHex(parent) {
    SetDigits(4);
    SetUpperCase(true);
    setTextMargins(5, 0, 3, 0);
}

CEditRegister::~CEditRegister() {
    Bind(nullptr, 0);
}

void CEditRegister::Bind(CMSP430* processor, uint16_t index) {
    m_pSimulator = processor;
    m_nRegister = index;
    Refresh();
}

void CEditRegister::Refresh() {
    if (m_pSimulator != nullptr)
        SetValue(m_pSimulator->GetRegister(m_nRegister));
}

void CEditRegister::Commit() {
    uint32_t value = 0;
    if (m_pSimulator == nullptr || !GetValue(value))
        return;
    // Only the low 16 bits are kept: 0x12345 writes 0x2345, and the text is rewritten to match.
    m_pSimulator->SetRegister(m_nRegister, static_cast<uint16_t>(value & 0xFFFF));
    SetValue(value & 0xFFFF);
}

void CEditRegister::focusInEvent(QFocusEvent* event) {
    setModified(false);
    CEditHex::focusInEvent(event);
}

void CEditRegister::focusOutEvent(QFocusEvent* event) {
    CEditHex::focusOutEvent(event);
    // A context menu over the edit does not leave the field.
    if (event->reason() != Qt::PopupFocusReason && isModified())
        Commit();
}
