#pragma once
// The stack of active filters, bottom first. Every line enters at the top;
// the bottom hands it to the driver.
#include <memory>
#include <string>
#include <vector>

#include "assembler/SourceFilter.h"
#include "platform/ErrorText.h"

class CMacroExpander;
class CSourceLine;

class CArraySourceFilter {
public:
    // Every line passes through every open block, so open blocks are
    // limited: far beyond what any program nests, low enough that a source
    // of nothing but .if lines cannot make the assembler crawl.
    static constexpr int kMaxDepth = 256;

    explicit CArraySourceFilter(CMacroExpander* owner) : m_owner(owner) {}
    CArraySourceFilter(const CArraySourceFilter&) = delete;
    CArraySourceFilter& operator=(const CArraySourceFilter&) = delete;

    // The line through every filter, then the nesting check; 1 only when
    // both answered go on.
    int FilterLine(CSourceLine& line);
    // To the filter below position index, or to the driver when index is 0.
    int PassLine(CSourceLine& line, int index);
    void Push(std::unique_ptr<CSourceFilter> filter);
    void Pop();
    // Removes a finished top filter; a finished filter further down means
    // a block ended inside another one: error 1006 and every block is dropped.
    int CheckNesting(CSourceLine& line);
    void RemoveAll();

    int GetSize() const { return static_cast<int>(m_filters.size()); }
    bool IsEmpty() const { return m_filters.empty(); }
    CSourceFilter* GetAt(int index) const {
        return m_filters[static_cast<std::size_t>(index)].get();
    }
    CMacroExpander* GetOwner() const { return m_owner; }
    std::string GetError() { return m_lastError.Take(); }

private:
    std::vector<std::unique_ptr<CSourceFilter>> m_filters;
    // A filter can end while one of its own calls is still on the way down
    // (an included file closes a block that was open where it was included):
    // removed filters wait here until the outermost line is done.
    std::vector<std::unique_ptr<CSourceFilter>> m_removed;
    int m_depth = 0;
    platform::ErrorText m_lastError;
    CMacroExpander* m_owner = nullptr;
};
