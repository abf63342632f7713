#include "platform/SystemError.h"

#include <cstring>

namespace platform {

std::string SystemErrorText(int errorNumber) {
    char buffer[256];
    // The GNU form returns the text, which may not be the buffer.
    return std::string(strerror_r(errorNumber, buffer, sizeof buffer));
}

} // namespace platform
