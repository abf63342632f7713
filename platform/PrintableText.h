#pragma once
// Text taken from a file into a message: valid UTF-8 and tabs stand as they
// are, every other control byte and every byte that is not part of a valid
// UTF-8 sequence is shown as "\xNN", so a message never carries raw control
// codes to the terminal or the output pane.
#include <string>
#include <string_view>

namespace platform {

std::string PrintableText(std::string_view text);

} // namespace platform
