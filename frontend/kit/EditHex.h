#pragma once
// A line edit for hexadecimal numbers: it takes only hexadecimal digits
// (typed, pasted or dropped; anything else is dropped without a sound) and
// reads and writes its number with a fixed count of digits, 8 unless set.
#include <QLineEdit>
#include <QValidator>

#include <cstdint>

class CEditHex : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditHex(QWidget* parent = nullptr);
    ~CEditHex() override;

    // Also the most digits the edit takes.
    void SetDigits(int count);
    int GetDigits() const { return m_nDigits; }
    // Lower-case digits become upper case as they are entered.
    void SetUpperCase(bool upper);

    // The text becomes the value in upper-case hexadecimal, zero-padded to
    // the digit count.
    bool SetValue(uint32_t value);
    // The number at the start of the text (at most the digit count of
    // digits); false, with value 0, when the text holds none.
    [[nodiscard]] bool GetValue(uint32_t& value) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Accepts texts of hexadecimal digits only. It leaves their case alone:
    // a validator that changed the text would clear the edit's modified mark.
    class HexValidator final : public QValidator {
    public:
        explicit HexValidator(QObject* parent) : QValidator(parent) {}
        State validate(QString& input, int& position) const override;
    };

    int m_nDigits = 8;
    bool m_upperCase = false;
};
