#pragma once
// A build's posts as the main frame sees them, for comparing whole sequences.
#include "platform/WindowMessages.h"
#include "project/CmdLineTool.h"

#include <ostream>
#include <string>

namespace buildposts {

struct Post {
    uint32_t message;
    uint16_t code;  // low word of wParam
    uint16_t flags; // high word of wParam
    std::string text;
    std::string detail = {}; // a build line's file, or why there is none (BuildLine)
    bool operator==(const Post&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Post& post) {
    out << "{" << post.message - platform::WM_USER << "," << post.code << "," << post.flags << ",\""
        << post.text << "\"";
    if (!post.detail.empty())
        out << ",\"" << post.detail << "\"";
    return out << "}";
}

inline Post FromMessage(const platform::PostedMessage& message) {
    Post post{message.message, msg::LowWord(message.wParam), msg::HighWord(message.wParam),
              message.text ? *message.text : ""};
    if (message.message == msg::WM_BUILD_OUTPUT) {
        BuildLine line = BuildLine::FromPost(message.wParam, post.text);
        post.text = std::move(line.text);
        post.detail = std::move(line.detail);
    }
    return post;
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
// A line of a tool run that names a file: the file found, or why none was.
inline Post Naming(std::string text, BuildLine::File file, std::string detail) {
    return {msg::WM_BUILD_OUTPUT, uint16_t(file), 0, std::move(text), std::move(detail)};
}
inline Post Error(std::string text) {
    return {msg::WM_BUILD_ERROR, 0, 0, std::move(text)};
}

} // namespace buildposts
