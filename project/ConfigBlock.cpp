/*
 * Reads and writes one named configuration block. AddLine is fed the content lines that follow the
 * block's name: the first must open with '{', and the rest become items through the virtual
 * CreateItem and AddItem until a line ending in '}' reports closed. Write refuses any name or item
 * that would read back differently. Errors are kept in m_error and handed on through GetError.
 */
#include "project/ConfigBlock.h"

#include "platform/PrintableText.h"
#include "platform/TextFileWriter.h"
#include "platform/Trim.h"

bool CConfigBlock::AddLine(std::string_view line, bool* closed) {
    *closed = false;
    // An empty line neither opens nor closes the block.
    if (line.empty())
        return true;
    if (!m_braceSeen) {
        if (line.front() != '{') {
            m_error.Set("Missing expected '{' in " + platform::InsertedText(line));
            return false;
        }
        m_braceSeen = true;
        const std::string_view rest = line.substr(1);
        // Text after the brace is handled as a line of its own: "{ROM: a=1" opens the block and
        // adds the item "ROM: a=1".
        return rest.empty() || AddLine(rest, closed);
    }
    std::string_view kept = line;
    const auto brace = line.find('}');
    // A '}' must end the line, and the text before it is still an item, so "RAM: x=1}" adds that
    // item and closes the block. closed is already true when trailing text is refused.
    if (brace != std::string_view::npos) {
        *closed = true;
        if (brace + 1 != line.size()) {
            m_error.Set("Unexpected characters following '}' in " + platform::InsertedText(line));
            return false;
        }
        kept = line.substr(0, brace);
    }
    kept = platform::TrimLeft(kept);
    if (kept.empty())
        return true;
    std::unique_ptr<CConfigItem> item = CreateItem();
    // A failed item is dropped and its message moved into m_error.
    if (!item->Parse(kept))
        return platform::RelayError(m_error, *item);
    AddItem(std::move(item));
    return true;
}

std::string CConfigBlock::FormatText() const {
    std::string text = m_name + "\n{\n";
    for (const auto& item : m_items)
        text += item->FormatLine();
    text += "}\n";
    return text;
}

bool CConfigBlock::Write(platform::TextFileWriter& file) {
    // The whole name line is the name: it must be a line of its own that
    // neither is skipped as empty nor ends the reading as a section header.
    std::string problem;
    if (const char* text = CConfigItem::TextProblem(m_name))
        problem = std::string("its name holds ") + text;
    else if (m_name.empty())
        problem = "it has no name";
    else if (platform::Trim(m_name) != m_name)
        problem = "its name begins or ends with white space";
    else if (m_name.front() == '[')
        problem = "its name begins with '['";
    if (!problem.empty()) {
        m_error.Set("Unable to write block " + platform::PrintableText(m_name) + ": " + problem);
        return false;
    }
    if (!file.Write(m_name + "\n{\n")) {
        m_error.Set(file.Error());
        return false;
    }
    // Writing stops at the first refused item; lines already written stay in the writer, and Save
    // then never commits them.
    for (const auto& item : m_items) {
        if (!item->Write(file))
            return platform::RelayError(m_error, *item);
    }
    if (!file.Write("}\n")) {
        m_error.Set(file.Error());
        return false;
    }
    return true;
}

std::unique_ptr<CConfigBlock> CConfigBlock::Clone() const {
    auto clone = std::make_unique<CConfigBlock>(m_name);
    for (const auto& item : m_items)
        clone->AddItem(item->Clone());
    return clone;
}

std::unique_ptr<CConfigItem> CConfigBlock::CreateItem() {
    return std::make_unique<CConfigItem>();
}

void CConfigBlock::AddItem(std::unique_ptr<CConfigItem> item) {
    m_items.Add(std::move(item));
}

bool CConfigBlock::Consume(std::unique_ptr<CConfigBlock> block, int takeName) {
    if (!block) {
        m_error.Set("Passed NULL pBlock to CConfigBlock::Consume.  Contact program vendor");
        return false;
    }
    // Consuming itself would move the items onto themselves: nothing to do.
    if (block.get() == this) {
        // Releasing keeps the unique_ptr from deleting this object on return.
        block.release();
        return true;
    }
    // Items are taken from the front, so they keep their order; the emptied block is deleted when
    // block goes out of scope.
    while (!block->m_items.IsEmpty())
        m_items.Add(block->m_items.RemoveAt(0));
    // Any takeName other than 1 keeps this block's own name.
    if (takeName == 1)
        m_name = block->m_name;
    return true;
}
