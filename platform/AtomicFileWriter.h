#pragma once
// Replaces a file as a whole: the bytes go to an unnamed file in the
// target's folder, which takes the target's name only when every write, the
// flush and the close succeeded. A failure, or a process killed at any
// moment, leaves the old file intact and no stray file behind (where the
// file system has no unnamed files, a hidden named one stands in for it and
// is removed on every failure path).
//
// A target that is a symbolic link is written through: its final target is
// replaced and the link stays. An existing target keeps its mode (and, where
// the process may set them, its owner and group); a new file gets 0666 less
// the process's umask. Every descriptor is close-on-exec, so a file being
// written never leaks into a tool process started meanwhile.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter(); // discards an uncommitted file
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    [[nodiscard]] bool Open(const std::string& path);
    [[nodiscard]] bool Write(std::string_view bytes);
    [[nodiscard]] bool Write(const void* data, std::size_t size);
    // Flushes and closes the bytes without naming them yet, so that several
    // files can all be finished before any of them replaces its target.
    // False on any write, flush or close failure.
    [[nodiscard]] bool Finish();
    // Finishes if needed, then gives the file the target's name. False
    // (target untouched) on any failure.
    [[nodiscard]] bool Commit();
    // Drops the new bytes; the target stays as it was.
    void Discard();
    bool IsOpen() const { return m_descriptor >= 0; }
    const std::string& Error() const { return m_error; }
    // The path as given to Open.
    const std::string& TargetPath() const { return m_target; }
    // Replaces size bytes written before at offset (a placeholder patched
    // once its value is known); the next Write still appends.
    [[nodiscard]] bool Overwrite(std::uint64_t offset, const void* data, std::size_t size);

private:
    bool Fail(const std::string& what);
    bool FailErrno();
    bool CreateUnnamed(const std::string& folder, unsigned mode);
    bool CreateNamed(const std::string& folder, unsigned mode);
    bool NameUnnamedFile(std::string& linked);

    int m_descriptor = -1;
    std::FILE* m_stream = nullptr;
    bool m_unnamed = false;
    bool m_finished = false;
    bool m_failed = false;
    std::string m_target;      // as given
    std::string m_destination; // the file actually replaced (links followed)
    std::string m_temporary;   // the named stand-in, when one was needed
    std::string m_error;
};

} // namespace platform
