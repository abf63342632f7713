/*
 * Collects a link output as text in one string and hands it to an AtomicFileWriter whenever the
 * string reaches kBufferSize. Lines end in CR LF. A failed flush is only recorded, and Finish
 * reports it. Commit replaces the target only after Finish succeeds, and Open resets the state so
 * the object can be reused.
 */
#include "linker/OutputFile.h"

#include <cstdio>

#include "platform/Format.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The buffer goes to the file whenever it holds this much.
constexpr std::size_t kBufferSize = 64 * 1024;

} // namespace

bool COutputFile::Fail(const std::string& reason) {
    m_error.Set(platform::Format("Cannot write %s: %s", m_name.c_str(), reason.c_str()));
    return false;
}

bool COutputFile::Open(const std::string& path, const std::string& name) {
    m_name = name;
    m_text.clear();
    m_finished = false;
    m_writeFailed = false;
    // Returns true on success; otherwise Fail records the writer's reason and returns false.
    return m_writer.Open(path, platform::Durability::Rebuilt) || Fail(m_writer.Error());
}

void COutputFile::FlushIfFull() {
    // Without an open writer the text keeps growing, which is how GetText holds all of it.
    if (m_text.size() < kBufferSize || !m_writer.IsOpen())
        return;
    // After a failure the buffers are still dropped, so memory stays bounded while the error waits
    // for Finish.
    if (!m_writeFailed && !m_writer.Write(m_text))
        m_writeFailed = true;
    m_text.clear();
}

void COutputFile::WriteLine(std::string_view text) {
    m_text += text;
    m_text += kLineEnd;
    FlushIfFull();
}

void COutputFile::FormatLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatted(format, args);
    va_end(args);
    m_text += kLineEnd;
    FlushIfFull();
}

void COutputFile::AppendFormatted(const char* format, va_list args) {
    // A row fits the room of the first try; the text's capacity grows by
    // doubling, so a row costs no allocation of its own.
    constexpr std::size_t kRoom = 96;
    const std::size_t used = m_text.size();
    // The args are consumed by the first vsnprintf, so a copy is kept for a second pass. A
    // 120-character row resizes to used+121 and then trims the terminator.
    va_list again;
    va_copy(again, args);
    m_text.resize(used + kRoom);
    const int length = std::vsnprintf(m_text.data() + used, kRoom, format, args);
    if (length < 0) {
        // An encoding error drops the partial row, and the caller still appends CR LF.
        m_text.resize(used);
    } else if (std::size_t(length) < kRoom) {
        m_text.resize(used + std::size_t(length));
    } else {
        m_text.resize(used + std::size_t(length) + 1);
        std::vsnprintf(m_text.data() + used, std::size_t(length) + 1, format, again);
        m_text.resize(used + std::size_t(length));
    }
    va_end(again);
}

void COutputFile::Write(std::string_view text) {
    // Text after the last newline is appended without CR LF, so the next call continues that line.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            m_text += text.substr(start);
            break;
        }
        m_text += text.substr(start, end - start);
        m_text += kLineEnd;
        start = end + 1;
        FlushIfFull();
    }
}

bool COutputFile::Finish() {
    // Repeat calls do nothing, so Commit may follow an explicit Finish.
    if (m_finished)
        return true;
    if (m_writeFailed || !m_writer.Write(m_text) || !m_writer.Finish())
        return Fail(m_writer.Error());
    m_text.clear();
    m_finished = true;
    return true;
}

bool COutputFile::Commit() {
    if (!Finish())
        return false;
    return m_writer.Commit() || Fail(m_writer.Error());
}
