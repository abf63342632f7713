#pragma once
// Replaces a file as a whole: the bytes go to an unnamed file in the
// target's folder, which takes the target's name only when every write, the
// flush and the close succeeded. A failure, or a process killed at any
// moment, leaves the old file intact. The new file needs a hidden name
// (".name.XXXXXX") for the last step, or for all of the writing where the
// file system has no unnamed files; a failure removes it, and a copy left
// by a killed process is removed by the next write of the same file, so no
// stray file stays behind.
//
// A file the user may not write is refused with the system's reason; for a
// privileged process, which the system lets write anything, the mode bits
// decide as they would for a user, so a file marked read-only stays.
//
// A target that is a symbolic link is written through: its final target is
// replaced and the link stays. A target with more than one hard link is
// written in place once all the new bytes are safely in the new file (and
// their room on the disk taken), so every link shows them; a process killed
// during that copy can leave the file part old, part new. An existing target
// keeps its mode (and, where the process may set them, its owner and
// group); a new file gets 0666 less the process's umask. Every descriptor is
// close-on-exec, so a file being written never leaks into a tool process
// started meanwhile.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/types.h>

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
    bool CommitInPlace();
    bool CopyInto(int target);
    bool Reserve(int target, off_t oldSize, off_t newSize);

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
