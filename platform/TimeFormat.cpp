/*
 * Formats a time as local time with strftime into a 256-byte buffer; a result that does not fit
 * gives an empty string.
 */
#include "platform/TimeFormat.h"

namespace platform {

std::string FormatLocalTime(const char* format, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char buffer[256];
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, length);
}

} // namespace platform
