#include "linker/DirectiveSECTIONS.h"

#include "linker/ArrayCommandSection.h"
#include "platform/Format.h"

CDirectiveSECTIONS::CDirectiveSECTIONS(CArrayCommandSection* target, std::string_view source)
    : m_source(source), m_target(target) {}

bool CDirectiveSECTIONS::Begin() {
    m_current.reset();
    m_state = State::Keyword;
    return true;
}

bool CDirectiveSECTIONS::ProcessLine(std::string& line, bool* done, int lineNumber) {
    std::string tokenError;
    const bool ok = TokenizeDirectiveLine(line, done, lineNumber, m_source, tokenError,
                                          [this](const CCommandToken& token, bool* finished) {
                                              return ProcessToken(token, finished);
                                          });
    if (!tokenError.empty())
        m_error.Set(tokenError);
    return ok;
}

void CDirectiveSECTIONS::AppendCurrent() {
    if (m_current && m_target != nullptr)
        m_target->Add(std::move(m_current));
    m_current.reset();
}

bool CDirectiveSECTIONS::Fail(const CCommandToken& token, const char* what) {
    m_error.Set(platform::Format("Syntax error on line %d: %s", token.GetLine(), what));
    return false;
}

bool CDirectiveSECTIONS::ProcessToken(const CCommandToken& token, bool* done) {
    if (token.IsEmpty())
        return true;
    if (token.Compare("}") == 0) {
        // The entry in progress is kept as it stands; validation judges it.
        *done = true;
        AppendCurrent();
        return true;
    }
    switch (m_state) {
    case State::Keyword:
        // The reader enters a directive only on a line that begins with
        // "SECTIONS"; the keyword test looks at six characters.
        if (token.GetText().compare(0, 6, "SECTIO") != 0)
            return Fail(token, "Expected 'SECTIONS'");
        m_state = State::OpenBrace;
        return true;
    case State::OpenBrace:
        if (token.IsWhitespace())
            return true;
        if (token.Compare("{") != 0)
            return Fail(token, "Expected '{'");
        m_state = State::Name;
        return true;
    case State::Name:
        if (token.IsWhitespace())
            return true;
        if (token.IsDelimiter())
            return Fail(token, "Expected memory range name");
        m_current = std::make_unique<CCommandSection>(token.GetText(), m_source);
        m_state = State::InEntry;
        return true;
    case State::InEntry: {
        bool entryDone = false;
        if (!m_current->ProcessToken(token, &entryDone)) {
            m_error.Set(m_current->GetError());
            m_current.reset();
            m_state = State::Name;
            return false;
        }
        if (entryDone) {
            AppendCurrent();
            m_state = State::Name;
        }
        return true;
    }
    }
    return true;
}
