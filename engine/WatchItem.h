#pragma once
// A stretch of simulated memory (address and size in bytes) with the text
// that says how its value is shown. Watch windows ask items whether a memory
// write touched them.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ErrorText.h"

class CWatchItem {
public:
    CWatchItem() = default;
    virtual ~CWatchItem() = default;
    CWatchItem(const CWatchItem&) = delete;
    CWatchItem& operator=(const CWatchItem&) = delete;

    // Index of the item that a byte (isByte) or word write at address
    // touches: 0 for this item itself, -1 when untouched. A single item only
    // has the index 0, so any other first gives -1.
    [[nodiscard]] virtual int FindOverlap(std::uint32_t address, bool isByte, int first,
                                          int count) const;
    // A new item of the same class with the same name, format, address and size.
    [[nodiscard]] virtual std::unique_ptr<CWatchItem> Clone() const;
    // Every pair of plain items compares equal.
    [[nodiscard]] virtual int Compare(const CWatchItem& item, int mode) const;
    // A new default item of this item's own class.
    [[nodiscard]] virtual std::unique_ptr<CWatchItem> CreateNew() const;

    const std::string& GetName() const { return m_name; }
    const std::string& GetFormat() const { return m_format; }
    std::uint32_t GetAddress() const { return m_address; }
    std::uint32_t GetByteSize() const { return m_byteSize; }
    // Copies the last-error text and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

protected:
    // What a clone takes over from this item.
    void CopyTo(CWatchItem& copy) const;
    void SetError(std::string text) { m_error.Set(std::move(text)); }

    platform::ErrorText m_error;
    std::string m_name;
    std::string m_format;
    std::uint32_t m_address = 0;
    std::uint32_t m_byteSize = 0;
};
