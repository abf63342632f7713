#pragma once
// A named block of configuration items: a name line, "{", item lines, "}".
#include "platform/ErrorText.h"
#include "project/ArrayConfigItem.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class TextFileWriter;
}

class CConfigBlock {
public:
    explicit CConfigBlock(std::string_view name) : m_name(name) {}
    virtual ~CConfigBlock() = default;
    CConfigBlock(const CConfigBlock&) = delete;
    CConfigBlock& operator=(const CConfigBlock&) = delete;

    const std::string& GetName() const { return m_name; }
    int CompareName(std::string_view name) const { return std::string_view(m_name).compare(name); }

    CArrayConfigItem& GetItems() { return m_items; }
    const CArrayConfigItem& GetItems() const { return m_items; }
    void DeleteAllItems() { m_items.DeleteAll(); }

    // One line of block content; closed tells whether it ended the block.
    [[nodiscard]] bool AddLine(std::string_view line, bool* closed);
    // The block as files hold it: the name, "{", the items, "}". A name or an
    // item that would read back differently is refused.
    [[nodiscard]] bool Write(platform::TextFileWriter& file);
    std::string FormatText() const;

    // Same name, clones of the items, the brace not yet seen.
    virtual std::unique_ptr<CConfigBlock> Clone() const;
    virtual std::unique_ptr<CConfigItem> CreateItem();
    virtual void AddItem(std::unique_ptr<CConfigItem> item);

    // Moves every item of block to the end of this one (and its name when
    // takeName is 1); the emptied block is deleted.
    [[nodiscard]] bool Consume(std::unique_ptr<CConfigBlock> block, int takeName);

    bool HasSeenBrace() const { return m_braceSeen; }
    // Copies the last error out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    CArrayConfigItem m_items;
    platform::ErrorText m_error;
    std::string m_name;
    bool m_braceSeen = false;
};
