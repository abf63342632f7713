#pragma once
// Writing a text file as a whole: the lines go to an unnamed file beside the
// target that replaces it only when every write, the flush and the close
// succeeded (AtomicFileWriter), so a failure leaves the old file intact.
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFileWriter.h"

namespace platform {

enum class LineEnd { LF, CRLF };

class TextFileWriter {
public:
    // durability: whether the file is flushed to disk (AtomicFileWriter.h).
    [[nodiscard]] bool Open(const std::string& path, LineEnd lineEnd = LineEnd::LF,
                            Durability durability = Durability::Flushed);
    // The text followed by the chosen line end.
    [[nodiscard]] bool WriteLine(std::string_view text);
    // Text as it stands; any "\n" in it becomes the chosen line end.
    [[nodiscard]] bool Write(std::string_view text);
    [[nodiscard]] bool Commit() { return m_writer.Commit(); }
    void Discard() { m_writer.Discard(); }
    bool IsOpen() const { return m_writer.IsOpen(); }
    const std::string& Error() const { return m_writer.Error(); }

private:
    AtomicFileWriter m_writer;
    LineEnd m_lineEnd = LineEnd::LF;
};

// The lines, each followed by the line end, as the whole new file.
[[nodiscard]] bool WriteTextFileLines(const std::string& path,
                                      const std::vector<std::string>& lines, LineEnd lineEnd,
                                      std::string& error);

} // namespace platform
