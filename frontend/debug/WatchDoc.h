#pragma once
// A watch window's document: a list of typed labels, one per line, whose
// values are read from the processor's memory. "Module Watch" shows the
// labels of the source file that holds the program counter, "User Watch"
// the labels the user chose (with their source file names).
//
// The label list belongs to someone else (a project source file or the
// project). Its owner must take it away (ReleaseLabels) before it replaces
// or frees the list: the document reads the labels whenever it paints.
#include <QObject>
#include <QString>

#include <cstdint>

class CArrayTypedLabel;
class CMSP430;

class CWatchDoc final : public QObject {
    Q_OBJECT
public:
    // One character of a name or value laid out for drawing.
    struct Cell {
        char character = ' ';
        int colourClass = 0; // kNameClass for the characters of a label's name
    };
    static constexpr int kNameClass = 20;
    static constexpr int kOtherClass = 1;

    explicit CWatchDoc(QObject* parent = nullptr);
    ~CWatchDoc() override;

    void SetSimulator(CMSP430* processor) { m_pSimulator = processor; }
    void SetShowFileNames(bool show) { m_showFileNames = show; }
    bool GetShowFileNames() const { return m_showFileNames; }
    void SetTitle(const QString& title) { m_title = title; }
    const QString& GetTitle() const { return m_title; }

    // Null shows no lines. The views repaint.
    void SetLabels(CArrayTypedLabel* labels);
    CArrayTypedLabel* GetLabels() const { return m_labels; }
    // Forgets the labels: called before their owner replaces or frees them.
    void ReleaseLabels() { SetLabels(nullptr); }
    int GetLabelCount() const;

    // The name of label index (with " (file)" when file names are shown)
    // into at most max cells; the number of cells.
    int BuildNameGlyphs(int index, Cell* cells, int max) const;
    // The value of label index in hexadecimal into at most max cells; the
    // number of cells, -1 (no cells) when the value cannot be read.
    int BuildValueGlyphs(int index, Cell* cells, int max) const;

    // The processor's memory events, forwarded by the owner: the views
    // repaint when the write touched a label.
    void OnMemoryChanged(uint32_t address, uint16_t value, bool isByte);
    void OnMemoryUsed(uint32_t address, uint16_t value);

    void UpdateAllViews();

signals:
    void Updated();

private:
    CMSP430* m_pSimulator = nullptr;
    CArrayTypedLabel* m_labels = nullptr;
    bool m_showFileNames = false;
    QString m_title;
};
