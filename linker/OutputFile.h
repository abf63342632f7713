#pragma once
// One output of the link: its text goes through one buffer to an unnamed
// file in the target's folder, and the target is replaced only by Commit.
// So every output of a link can be finished before any of them replaces its
// file: a failure leaves all the old files as they were. Every line ends in
// CR LF on disk. Without Open the text only collects in the buffer.
#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/AtomicFileWriter.h"
#include "platform/ErrorText.h"

class COutputFile {
public:
    // path: the full path; name: the file as messages show it. Creates the
    // unnamed file, so that a folder that is missing or not writable is
    // found before the text is made.
    [[nodiscard]] bool Open(const std::string& path, const std::string& name);
    void WriteLine(std::string_view text);
    // A printf-formatted line, formatted straight into the text: the map
    // and the debug information have a row per symbol and line number.
    void FormatLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Every "\n" in text becomes CR LF.
    void Write(std::string_view text);
    // The text not yet handed to the file (all of it without Open).
    const std::string& GetText() const { return m_text; }

    // Writes the text and closes the file without naming it.
    [[nodiscard]] bool Finish();
    // Finishes if needed and replaces the target.
    [[nodiscard]] bool Commit();

    const std::string& GetPath() const { return m_writer.TargetPath(); }
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    // "Cannot write <name>: <reason>".
    bool Fail(const std::string& reason);
    void AppendFormatted(const char* format, va_list args);
    // Hands a full buffer to the file; a failure is kept for Finish.
    void FlushIfFull();

    platform::AtomicFileWriter m_writer;
    std::string m_name;
    std::string m_text;
    bool m_finished = false;
    bool m_writeFailed = false;
    platform::ErrorText m_error;
};
