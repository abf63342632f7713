#pragma once
#include <string>

namespace platform {

// The system's text for an errno value.
std::string SystemErrorText(int errorNumber);

} // namespace platform
