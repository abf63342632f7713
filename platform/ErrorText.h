#pragma once
// The last-error text that every class keeps: "No error" until a failure
// replaces it. Classes expose it through their own GetError, which either
// copies it (Get) or copies and empties it (Take), as each class documents.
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

} // namespace platform
