#pragma once
#include <memory>
#include <string>
#include <vector>

#include "assembler/SourceLine.h"
#include "platform/ErrorText.h"

// The lines of a macro body, owned, in source order.
class CArraySourceLine {
public:
    void Add(std::unique_ptr<CSourceLine> line) { m_lines.push_back(std::move(line)); }
    int GetSize() const { return int(m_lines.size()); }
    CSourceLine* GetAt(int index) const { return m_lines.at(std::size_t(index)).get(); }
    void RemoveAll() { m_lines.clear(); }
    auto begin() const { return m_lines.begin(); }
    auto end() const { return m_lines.end(); }
    const std::string& GetError() const { return m_lastError.Get(); }

private:
    std::vector<std::unique_ptr<CSourceLine>> m_lines;
    platform::ErrorText m_lastError;
};
