#pragma once
// A build's posts as the main frame sees them, for comparing whole sequences.
#include "platform/WindowMessages.h"

#include <ostream>
#include <string>

namespace buildposts {

struct Post {
    uint32_t message;
    uint16_t code;  // low word of wParam
    uint16_t flags; // high word of wParam
    std::string text;
    bool operator==(const Post&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Post& post) {
    return out << "{" << post.message - platform::WM_USER << "," << post.code << "," << post.flags
               << ",\"" << post.text << "\"}";
}

inline Post FromMessage(const platform::PostedMessage& message) {
    return {message.message, msg::LowWord(message.wParam), msg::HighWord(message.wParam),
            message.text ? *message.text : ""};
}

inline Post Action(uint16_t code, uint16_t flags = 0) {
    return {msg::WM_BUILD_ACTION, code, flags, ""};
}
inline Post Tool(uint16_t code, uint16_t flags = 0) {
    return {msg::WM_BUILD_TOOL_STATUS, code, flags, ""};
}
inline Post Output(std::string text) {
    return {msg::WM_BUILD_OUTPUT, 0, 0, std::move(text)};
}
inline Post Error(std::string text) {
    return {msg::WM_BUILD_ERROR, 0, 0, std::move(text)};
}

} // namespace buildposts
