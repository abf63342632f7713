#pragma once
// Text taken from a file into a message: valid UTF-8 and tabs stand as they
// are, every other control byte and every byte that is not part of a valid
// UTF-8 sequence is shown as "\xNN", so a message never carries raw control
// codes to the terminal or the output pane.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

std::string PrintableText(std::string_view text);

// The most characters of one text inserted into a message that a box shows.
inline constexpr std::size_t kMaxInsertedText = 80;

// A text (a path, a line of a file) inserted into a message that a box
// shows: printable as above, and a longer one than kMaxInsertedText
// characters shortened in its middle to that length, its start and its end
// kept around "...". A box cuts its long lines, so a message made of such
// inserts keeps the words that follow them ("... could not be opened:  No
// such file or directory").
std::string InsertedText(std::string_view text);

} // namespace platform
