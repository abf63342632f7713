#pragma once
// The body of a MEMORY or SECTIONS directive: its keyword, "{", one entry per
// line, "}". The two directives differ only in their keyword and the entry
// that each line builds, so both are this one parser.
#include <memory>
#include <string>
#include <string_view>

#include "linker/CommandToken.h"
#include "platform/ErrorText.h"
#include "platform/Format.h"

template <class Entry, class EntryArray> class TDirectiveBody {
public:
    // keyword: the six characters the directive's first token must start
    // with; keywordError: the message when it does not.
    TDirectiveBody(EntryArray* target, std::string_view source, const char* keyword,
                   const char* keywordError)
        : m_source(source), m_target(target), m_keyword(keyword), m_keywordError(keywordError) {}

    // Drops an entry in progress and waits for the keyword.
    void Begin() {
        m_current.reset();
        m_state = State::Keyword;
    }

    // One line of the directive (the shared tokenizer); *done once "}" was
    // read. The line is read from position on, and position is left behind
    // what was read.
    [[nodiscard]] bool ProcessLine(std::string_view line, std::size_t& position, bool* done,
                                   int lineNumber) {
        std::string tokenError;
        const bool ok =
            TokenizeDirectiveLine(line, position, done, lineNumber, m_source, tokenError,
                                  [this](const CCommandToken& token, bool* finished) {
                                      return ProcessToken(token, finished);
                                  });
        if (!tokenError.empty())
            m_error.Set(tokenError);
        return ok;
    }
    // The same for a whole line, which then keeps only what was not read.
    [[nodiscard]] bool ProcessLine(std::string& line, bool* done, int lineNumber) {
        std::size_t position = 0;
        const bool ok = ProcessLine(std::string_view(line), position, done, lineNumber);
        line.erase(0, position);
        return ok;
    }

    [[nodiscard]] bool ProcessToken(const CCommandToken& token, bool* done) {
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
            // its keyword; the test looks at six characters.
            if (token.GetText().compare(0, 6, m_keyword) != 0)
                return Fail(token, m_keywordError);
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
            m_current = std::make_unique<Entry>(token.GetText(), m_source);
            m_state = State::InEntry;
            return true;
        case State::InEntry:
            return ProcessEntryToken(token);
        }
        return true;
    }

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    enum class State { Keyword, OpenBrace, Name, InEntry };

    [[nodiscard]] bool ProcessEntryToken(const CCommandToken& token) {
        bool entryDone = false;
        if (!m_current->ProcessToken(token, &entryDone)) {
            platform::RelayError(m_error, *m_current);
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

    [[nodiscard]] bool Fail(const CCommandToken& token, const char* what) {
        m_error.Set(platform::Format("Syntax error on line %d: %s", token.GetLine(), what));
        return false;
    }

    void AppendCurrent() {
        if (m_current && m_target != nullptr)
            m_target->Add(std::move(m_current));
        m_current.reset();
    }

    platform::ErrorText m_error;
    std::string m_source;
    State m_state = State::Keyword;
    EntryArray* m_target;
    std::unique_ptr<Entry> m_current;
    const char* m_keyword;
    const char* m_keywordError;
};
