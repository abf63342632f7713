#pragma once
// Parser of one MEMORY directive body: "MEMORY", "{", one range entry per
// line, "}". Finished ranges go to the target list.
#include <memory>
#include <string>
#include <string_view>

#include "linker/CommandToken.h"
#include "linker/MemoryRange.h"
#include "platform/ErrorText.h"

class CArrayMemoryRange;

class CDirectiveMEMORY {
public:
    CDirectiveMEMORY(CArrayMemoryRange* target, std::string_view source);

    // Drops a range in progress and waits for the keyword.
    bool Begin();
    // One line of the directive (the shared tokenizer); *done once "}" was read.
    bool ProcessLine(std::string& line, bool* done, int lineNumber);
    bool ProcessToken(const CCommandToken& token, bool* done);

    void GetError(std::string& out) const { out = m_error.Get(); }
    const std::string& GetError() const { return m_error.Get(); }

private:
    enum class State { Keyword, OpenBrace, Name, InRange };

    bool Fail(const CCommandToken& token, const char* what);
    void AppendCurrent();

    platform::ErrorText m_error;
    std::string m_source;
    State m_state = State::Keyword;
    CArrayMemoryRange* m_target;
    std::unique_ptr<CMemoryRange> m_current;
};
