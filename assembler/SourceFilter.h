#pragma once
// A filter on the way from reading a source line to assembling it. Filters
// are stacked while a conditional block or a macro definition is open; each
// sees a line before the filters below it and decides whether the line is
// only listed, collected, or handed down.
#include <memory>
#include <string>

#include "platform/ErrorText.h"

class CArraySourceFilter;
class CSourceLine;

class CSourceFilter {
public:
    virtual ~CSourceFilter();
    CSourceFilter(const CSourceFilter&) = delete;
    CSourceFilter& operator=(const CSourceFilter&) = delete;

    virtual Flow FilterSourceLine(CSourceLine& line) = 0;
    // The text of error 1006 for a block still open at the end of the source.
    [[nodiscard]] virtual std::string UnclosedMessage() const = 0;
    // Reports that error at the line that opened the block.
    Flow ReportUnclosed();

    // Hands the line to the filter below, or to the stack's sink at the
    // bottom.
    Flow PassDown(CSourceLine& line);

    void SetFinished() { m_finished = true; }
    bool IsFinished() const { return m_finished; }
    const std::string& GetName() const { return m_name; }
    void SetStack(CArraySourceFilter* stack, int index) {
        m_stack = stack;
        m_index = index;
    }
    // Copies the last-error text out; it stays.
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

protected:
    // origin: the line that opened the block (its file and number are kept).
    CSourceFilter(std::string name, const CSourceLine& origin);

    platform::ErrorText m_error;

private:
    std::string m_name;
    bool m_finished = false;
    int m_index = 0;
    CArraySourceFilter* m_stack = nullptr;
    std::unique_ptr<CSourceLine> m_origin;
};
