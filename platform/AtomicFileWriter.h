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
// Flushing: a file written with Durability::Flushed (the default: the
// user's own files, that is sources, project files, the command files the
// dialogs write and the settings profile) is flushed to disk before it
// takes the target's name, and the folder after, so a power cut leaves the
// old or the new file, not an empty one. Durability::Rebuilt is for what a
// build makes again (objects, listings, images, maps, debug-information
// files, object lists): nothing is flushed, which a kill does not need.
//
// A file the user may not write is refused with the system's reason, and a
// save into a folder that refuses the new file says so of the folder; for a
// privileged process, which the system lets write anything, the mode bits
// of the file and of the folder decide as they would for a user, so what is
// marked read-only stays.
//
// A target that is a symbolic link is written through: its final target is
// replaced and the link stays. A target with more than one hard link is
// written in place, so every link shows the new bytes: they first stand
// complete beside it (and, when flushed, on the disk) under a name of the
// writer's own with the record of what the target held, and the room for
// them in the target is taken before its first byte changes; a process
// killed during the copy leaves that complete copy, from which the next
// open or write of the target by any of our programs completes it while it
// still stands as the save left it (InterruptedSave.h). An existing target keeps its
// mode (and, where the process may set them, its owner and group); a new
// file gets 0666 less the process's umask. Every descriptor is
// close-on-exec, so a file being written never leaks into a tool process
// started meanwhile.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// Whether a file must survive a power cut once saved (see above).
enum class Durability { Flushed, Rebuilt };

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter(); // discards an uncommitted file
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Completes an interrupted save of the target first (InterruptedSave.h).
    [[nodiscard]] bool Open(const std::string& path, Durability durability = Durability::Flushed);
    [[nodiscard]] bool Write(std::string_view bytes);
    [[nodiscard]] bool Write(const void* data, std::size_t size);
    // Flushes and closes the bytes without naming them yet, so that several
    // files can all be finished before any of them replaces its target.
    // False on any write, flush or close failure.
    [[nodiscard]] bool Finish();
    // Finishes if needed, then gives the file the target's name. False on
    // any failure, the target untouched; only a save in place that failed
    // while copying leaves the target to be completed at its next open.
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
    bool Flushed() const { return m_durability == Durability::Flushed; }
    std::string DestinationFolder() const;
    bool FlushDestinationFolder();
    bool FlushToDisk();
    bool LinkUnnamedFile(const std::string& name);
    bool NameUnnamedFile(std::string& linked);
    enum class Naming { Named, Taken, Failed };
    bool WriteSaveRecord(int target);
    Naming NameCompleteCopy(const std::string& copy);
    bool NameCompleteCopyWithRecord(const std::string& copy, int target);
    bool CommitInPlace();

    int m_descriptor = -1;
    std::FILE* m_stream = nullptr;
    bool m_unnamed = false;
    bool m_finished = false;
    bool m_failed = false;
    Durability m_durability = Durability::Flushed;
    std::uint64_t m_size = 0;  // the bytes written
    std::string m_target;      // as given
    std::string m_destination; // the file actually replaced (links followed)
    std::string m_temporary;   // the named stand-in, when one was needed
    std::string m_error;
};

} // namespace platform
