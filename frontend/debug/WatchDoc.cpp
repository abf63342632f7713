/*
 * Lays out a watch label's name and its value, read from the processor's memory, as character
 * cells for the views to draw, and tells the views to repaint. An anonymous CellWriter fills the
 * caller's array and never writes past max cells, so long names and values are cut off. A value is
 * shown as one 32-bit number, as words or as bytes, depending on its size and whether its address
 * is even. A memory write repaints the views through the Updated signal only when it overlaps a
 * label in the list.
 */
#include "frontend/debug/WatchDoc.h"

#include "engine/ArrayTypedLabel.h"
#include "engine/MSP430.h"

#include <cstdio>

namespace {

// Appends text to the cells while there is room.
class CellWriter {
public:
    CellWriter(CWatchDoc::Cell* cells, int max) : m_cells(cells), m_max(max) {}
    // Copies characters until the string ends or the array is full; once full, later text is
    // dropped without notice.
    void Append(const char* text, int colourClass = CWatchDoc::kOtherClass) {
        for (; *text != 0 && m_count < m_max; ++text)
            m_cells[m_count++] = CWatchDoc::Cell{*text, colourClass};
    }
    bool IsFull() const { return m_count >= m_max; }
    int Count() const { return m_count; }
    // Drops a trailing blank.
    void TrimBlank() {
        // The word and byte loops write each item with a trailing blank, so the last one would
        // otherwise end the value with a space.
        if (m_count > 0 && m_cells[m_count - 1].character == ' ')
            --m_count;
    }

private:
    CWatchDoc::Cell* m_cells;
    int m_max;
    int m_count = 0;
};

} // namespace

CWatchDoc::CWatchDoc(QObject* parent) : QObject(parent) {}

CWatchDoc::~CWatchDoc() = default;

void CWatchDoc::SetLabels(CArrayTypedLabel* labels) {
    m_labels = labels;
    UpdateAllViews();
}

int CWatchDoc::GetLabelCount() const {
    return m_labels != nullptr ? m_labels->GetSize() : 0;
}

int CWatchDoc::BuildNameGlyphs(int index, Cell* cells, int max) const {
    // No label list, or a null entry, gives zero cells rather than an error.
    const CTypedLabel* label = m_labels != nullptr ? m_labels->GetAt(index) : nullptr;
    if (label == nullptr)
        return 0;
    CellWriter writer(cells, max);
    writer.Append(label->GetName().c_str(), kNameClass);
    if (m_showFileNames) {
        writer.Append(" (");
        writer.Append(label->GetFileName().c_str());
        writer.Append(")");
    }
    return writer.Count();
}

int CWatchDoc::BuildValueGlyphs(int index, Cell* cells, int max) const {
    const CTypedLabel* label = m_labels != nullptr ? m_labels->GetAt(index) : nullptr;
    if (label == nullptr)
        return 0;
    const uint32_t address = label->GetAddress();
    const uint32_t size = label->GetByteSize();
    // The processor's memory ends at 0xFFFF: a label reaching past it cannot be read.
    if (m_pSimulator == nullptr || uint64_t(address) + size > 0x10000)
        return -1;
    const auto byteAt = [&](uint32_t offset, uint8_t& value) {
        return m_pSimulator->ReadByte(uint16_t(address + offset), value);
    };
    const auto wordAt = [&](uint32_t offset, uint16_t& value) {
        return m_pSimulator->ReadWord(uint16_t(address + offset), value);
    };
    const bool even = (address & 1) == 0;
    CellWriter writer(cells, max);
    char text[16];
    // A 4-byte value at an even address is printed high word first: 0x5678 at +0 and 0x1234 at +2
    // give "12345678h".
    if (size == 4 && even) {
        uint16_t high = 0;
        uint16_t low = 0;
        if (!wordAt(2, high) || !wordAt(0, low))
            return -1;
        std::snprintf(text, sizeof text, "%04X%04Xh", unsigned(high), unsigned(low));
        writer.Append(text);
    } else if (size != 1 && even && size % 2 == 0) {
        // Words from the address on.
        for (uint32_t offset = 0; offset < size && !writer.IsFull(); offset += 2) {
            uint16_t word = 0;
            // A single failed read discards the whole value, even if some cells were already
            // written.
            if (!wordAt(offset, word))
                return -1;
            // A 2-byte value is one "%04Xh" with no blank; a 6-byte one becomes "1111h 2222h
            // 3333h" once the last blank is trimmed.
            std::snprintf(text, sizeof text, size == 2 ? "%04Xh" : "%04Xh ", unsigned(word));
            writer.Append(text);
        }
        writer.TrimBlank();
    } else {
        // Bytes in address order: a byte, or a stretch at an odd address or of odd size.
        for (uint32_t offset = 0; offset < size && !writer.IsFull(); ++offset) {
            uint8_t byte = 0;
            if (!byteAt(offset, byte))
                return -1;
            // A full writer ends the loop early, so a long stretch shows only its first bytes.
            std::snprintf(text, sizeof text, size == 1 ? "%02Xh" : "%02Xh ", unsigned(byte));
            writer.Append(text);
        }
        writer.TrimBlank();
    }
    return writer.Count();
}

void CWatchDoc::OnMemoryChanged(uint32_t address, uint16_t, bool isByte) {
    // The write's byte or word width is passed to the overlap search together with its address.
    if (m_labels != nullptr && m_labels->FindOverlap(address, isByte, 0, -1) != -1)
        UpdateAllViews();
}

// Reads change no value, so there is nothing to repaint.
void CWatchDoc::OnMemoryUsed(uint32_t, uint16_t) {}

void CWatchDoc::UpdateAllViews() {
    // Every view connected to this signal lays itself out again and repaints.
    emit Updated();
}
