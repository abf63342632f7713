#pragma once
// The environment's window messages: numbers, codes, flags and the packing of
// their parameters. Shared by the engine, the project code and the front end;
// Qt-free. Numbers keep their values (WM_USER is 0x0400).
#include "platform/PostTarget.h"

#include <cstdint>

namespace msg {

using platform::WM_USER;

// Sent synchronously by the front end's own windows.
inline constexpr uint32_t WM_CLEAR_LINE_COLUMN = WM_USER + 200; // 0x4C8
inline constexpr uint32_t WM_SET_LINE_COLUMN = WM_USER + 201;   // 0x4C9
// WM_USER + 202 is not used.
inline constexpr uint32_t WM_REGISTER_CHANGED = WM_USER + 203;         // 0x4CB, posted
inline constexpr uint32_t WM_PROJECT_TREE_REQUEST = WM_USER + 204;     // 0x4CC
inline constexpr uint32_t WM_SOURCE_VIEW_REGISTRATION = WM_USER + 205; // 0x4CD
inline constexpr uint32_t WM_OUTPUT_LINE_ACTIVATED = WM_USER + 206;    // 0x4CE
inline constexpr uint32_t WM_BUILD_ACTION = WM_USER + 207;             // 0x4CF, posted
inline constexpr uint32_t WM_BUILD_TOOL_STATUS = WM_USER + 208;        // 0x4D0, posted
inline constexpr uint32_t WM_BUILD_OUTPUT = WM_USER + 209;             // 0x4D1, posted, owns a text
inline constexpr uint32_t WM_BUILD_ERROR = WM_USER + 210;              // 0x4D2, posted, owns a text
inline constexpr uint32_t WM_MEMORY_USED = WM_USER + 211;              // 0x4D3, posted
inline constexpr uint32_t WM_MEMORY_CHANGED = WM_USER + 212;           // 0x4D4, posted
inline constexpr uint32_t WM_COUNTERS_CHANGED = WM_USER + 213;         // 0x4D5, posted
inline constexpr uint32_t WM_DOCUMENT_MODIFIED = WM_USER + 214;        // 0x4D6
inline constexpr uint32_t WM_RUN_NOTIFY = WM_USER + 215;               // 0x4D7, posted

inline constexpr uint32_t kFirstMessage = WM_CLEAR_LINE_COLUMN;
inline constexpr uint32_t kLastMessage = WM_RUN_NOTIFY;

// WM_PROJECT_TREE_REQUEST wParam.
inline constexpr uint64_t PROJECT_REQUEST_OPEN_SOURCE = 0;
inline constexpr uint64_t PROJECT_REQUEST_EDIT_PROJECT = 1;

// WM_SOURCE_VIEW_REGISTRATION wParam.
inline constexpr uint64_t SOURCE_VIEW_REMOVE = 0;
inline constexpr uint64_t SOURCE_VIEW_ADD = 1;

// Build codes: low word of WM_BUILD_ACTION's wParam, in the order one build posts them.
inline constexpr uint16_t BUILD_STARTED = 0;
inline constexpr uint16_t BUILD_CANCELLED = 1;
inline constexpr uint16_t BUILD_FINISHED = 2;

// Tool codes: low word of WM_BUILD_TOOL_STATUS's wParam.
inline constexpr uint16_t TOOL_STARTED = 0;
inline constexpr uint16_t TOOL_FINISHED = 2;

// Build flags: high word of WM_BUILD_ACTION's and WM_BUILD_TOOL_STATUS's wParam.
inline constexpr uint16_t BUILD_FLAG_CANCELLED = 1;
inline constexpr uint16_t BUILD_FLAG_ERRORS = 2;
inline constexpr uint16_t BUILD_FLAG_WARNINGS = 4;

// Run codes: low word of WM_RUN_NOTIFY's wParam; lParam carries the breakpoint manager.
inline constexpr uint16_t RUN_STARTED = 0;
inline constexpr uint16_t RUN_STOPPED = 1;
inline constexpr uint16_t RUN_ERROR = 2;
inline constexpr uint16_t RUN_BREAK = 3;
inline constexpr uint16_t RUN_FINISHED = 4;

// Window-parameter packing in the 32-bit form the messages were designed with.
constexpr uint32_t MakeLong(uint16_t low, uint16_t high) {
    return uint32_t(low) | (uint32_t(high) << 16);
}
constexpr uint16_t LowWord(uint64_t value) {
    return uint16_t(value & 0xFFFF);
}
constexpr uint16_t HighWord(uint64_t value) {
    return uint16_t((value >> 16) & 0xFFFF);
}

// wParam of the build messages: code in the low word, flags in the high word.
constexpr uint64_t BuildParam(uint16_t code, uint16_t flags) {
    return MakeLong(code, flags);
}

// Flags for counts "so far": errors and warnings above zero.
constexpr uint16_t CountFlags(int errors, int warnings) {
    return uint16_t((errors > 0 ? BUILD_FLAG_ERRORS : 0) |
                    (warnings > 0 ? BUILD_FLAG_WARNINGS : 0));
}

// WM_MEMORY_CHANGED lParam: value written in the low word, 1 (byte) or 0 (word) in the high word.
constexpr int64_t MemoryChangedParam(uint16_t value, bool isByte) {
    return int64_t(MakeLong(value, isByte ? 1 : 0));
}
// WM_MEMORY_USED lParam: the value in the high word, low word 0.
constexpr int64_t MemoryUsedParam(uint16_t value) {
    return int64_t(MakeLong(0, value));
}

// Build text messages (WM_BUILD_OUTPUT, WM_BUILD_ERROR) carry their line as the
// posted message's owned text; a message without text is ignored by the receiver.
constexpr bool IsBuildTextMessage(uint32_t message) {
    return message == WM_BUILD_OUTPUT || message == WM_BUILD_ERROR;
}

} // namespace msg
