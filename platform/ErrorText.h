#pragma once
// How the system reports failures. Every class keeps the text of its last
// failure, "No error" until a failure replaces it, and gives it out through
// one shape of call:
//   std::string GetError();   copies the text out; a class whose readers
//                             must see each failure once also empties it
//                             (its header says which);
//   void ClearError();        empties it, where a caller only wants it gone.
// An operation that can fail answers bool (or a pointer, null on failure)
// marked [[nodiscard]], so a dropped answer does not compile silently.
// The console tools' steps answer Flow instead: go on with the next line or
// argument, or stop the run (the error limit was reached).
#include <string>
#include <utility>

namespace platform {

inline constexpr const char* kNoError = "No error";

class ErrorText {
public:
    void Set(std::string text) { m_text = std::move(text); }
    const std::string& Get() const { return m_text; }
    std::string Take() { return std::exchange(m_text, std::string()); }
    void Clear() { m_text.clear(); }

private:
    std::string m_text{kNoError};
};

// Takes over another object's last-error text (through its GetError, which
// empties it where that class does) and answers false, so a failure is handed
// up as "return platform::RelayError(m_error, *part);".
template <class Source> bool RelayError(ErrorText& to, Source& source) {
    to.Set(source.GetError());
    return false;
}

} // namespace platform

// The answer of every step on a console tool's road: the values are the
// design's (stop is zero, go on is non-zero), so a step's answer can still be
// tested as a truth value.
enum class [[nodiscard]] Flow : int { Stop = 0, GoOn = 1 };

inline constexpr bool ShouldStop(Flow answer) { return answer == Flow::Stop; }
