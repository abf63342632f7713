#pragma once
// One memory window's document: an address range of the processor's memory
// (a MEMORY range of the project's command file), titled with the range's
// name. Its views show the range as rows of words and edit them through it.
#include <QObject>
#include <QString>

#include <cstdint>

class CMSP430;

class CMemoryDoc final : public QObject {
    Q_OBJECT
public:
    explicit CMemoryDoc(QObject* parent = nullptr);
    ~CMemoryDoc() override;

    void SetMSP430(CMSP430* processor) { m_pSimulator = processor; }
    CMSP430* GetMSP430() const { return m_pSimulator; }
    void SetRange(uint32_t start, uint32_t length);
    uint32_t GetStart() const { return m_start; }
    uint32_t GetLength() const { return m_length; }
    void SetTitle(const QString& title) { m_title = title; }
    const QString& GetTitle() const { return m_title; }

    // count words from address, which must lie wholly in the range.
    [[nodiscard]] bool ReadWords(uint32_t address, uint32_t count, uint16_t* words) const;
    // Refused unless the whole word lies in the range. The processor
    // reports the write to its listeners.
    [[nodiscard]] bool WriteWord(uint32_t address, uint16_t value);

    // The processor's memory events, forwarded by the owner: views of a
    // range that holds the address repaint.
    void OnMemoryChanged(uint32_t address, uint16_t value, bool isByte);
    void OnMemoryUsed(uint32_t address, uint16_t value);

    // Every view repaints from the processor.
    void UpdateAllViews();

signals:
    void Updated();

private:
    bool HoldsAddress(uint32_t address) const;

    CMSP430* m_pSimulator = nullptr;
    uint32_t m_start = 0;
    uint32_t m_length = 0x100;
    QString m_title;
};
