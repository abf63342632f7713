#pragma once
// Parser of one SECTIONS directive body: "SECTIONS", "{", one entry per
// line, "}". Finished entries go to the target list.
#include <memory>
#include <string>
#include <string_view>

#include "linker/CommandSection.h"
#include "linker/CommandToken.h"
#include "platform/ErrorText.h"

class CArrayCommandSection;

class CDirectiveSECTIONS {
public:
    CDirectiveSECTIONS(CArrayCommandSection* target, std::string_view source);

    // Drops an entry in progress and waits for the keyword.
    bool Begin();
    // One line of the directive (the shared tokenizer); *done once "}" was read.
    bool ProcessLine(std::string& line, bool* done, int lineNumber);
    bool ProcessToken(const CCommandToken& token, bool* done);

    void GetError(std::string& out) const { out = m_error.Get(); }
    const std::string& GetError() const { return m_error.Get(); }

private:
    enum class State { Keyword, OpenBrace, Name, InEntry };

    bool Fail(const CCommandToken& token, const char* what);
    void AppendCurrent();

    platform::ErrorText m_error;
    std::string m_source;
    State m_state = State::Keyword;
    CArrayCommandSection* m_target;
    std::unique_ptr<CCommandSection> m_current;
};
