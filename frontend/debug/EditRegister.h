#pragma once
// A four-digit hexadecimal edit bound to one register of the processor: it
// shows the register and writes a changed value back when it loses the
// keyboard focus.
#include "frontend/kit/EditHex.h"

#include <cstdint>

class CMSP430;

class CEditRegister final : public CEditHex {
    Q_OBJECT
public:
    explicit CEditRegister(QWidget* parent = nullptr);
    ~CEditRegister() override;

    // Null unbinds: the edit then neither refreshes nor commits.
    void Bind(CMSP430* processor, uint16_t index);
    uint16_t GetRegisterIndex() const { return m_nRegister; }
    // Shows the register's current value.
    void Refresh();
    // Writes the text's value to the register; a text without a number is
    // left as it is.
    void Commit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CMSP430* m_pSimulator = nullptr;
    uint16_t m_nRegister = 0;
};
