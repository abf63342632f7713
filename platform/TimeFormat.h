#pragma once
#include <ctime>
#include <string>

namespace platform {

// strftime in local time.
std::string FormatLocalTime(const char* format, std::time_t when);
inline std::time_t CurrentTime() {
    return std::time(nullptr);
}

} // namespace platform
