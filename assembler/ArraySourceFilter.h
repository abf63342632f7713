#pragma once
// The stack of active filters, bottom first. Every line enters at the top;
// the bottom hands it to the stack's sink (the driver's dispatcher).
#include <memory>
#include <string>
#include <vector>

#include "assembler/SourceFilter.h"
#include "platform/ErrorText.h"
#include "platform/OwningArray.h"

class CLineSink;
class CSourceLine;

class CArraySourceFilter : public COwningArray<CSourceFilter> {
public:
    // Every line passes through every open block, so open blocks are
    // limited: far beyond what any program nests, low enough that a source
    // of nothing but .if lines cannot make the assembler crawl.
    static constexpr int kMaxDepth = 256;

    explicit CArraySourceFilter(CLineSink* sink) : m_sink(sink) {}

    // The line through every filter, then the nesting check; go on only
    // when both went on.
    Flow FilterLine(CSourceLine& line);
    // To the filter below position index, or to the sink when index is 0.
    Flow PassLine(CSourceLine& line, int index);
    void Push(std::unique_ptr<CSourceFilter> filter);
    void Pop();
    // Removes a finished top filter; a finished filter further down means
    // a block ended inside another one: error 1006 and every block is dropped.
    Flow CheckNesting(CSourceLine& line);
    void RemoveAll();

    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    // A filter can end while one of its own calls is still on the way down
    // (an included file closes a block that was open where it was included):
    // removed filters wait here until the outermost line is done.
    std::vector<std::unique_ptr<CSourceFilter>> m_removed;
    int m_depth = 0;
    platform::ErrorText m_error;
    CLineSink* m_sink = nullptr;
};
