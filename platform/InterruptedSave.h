#pragma once
// A file with more than one hard link is saved in place, its new bytes
// copied into the file itself so that every name sees them
// (AtomicFileWriter). A process killed during that copy would leave the
// file part old, part new; so before the first byte of the file changes,
// its complete new content stands beside it as
//
//     ".save-<the file's inode number in hexadecimal>.complete"
//
// followed by the record of the save (SaveRecord.h): which file it is for
// and what that file held, so that the copy is applied only to a file that
// still stands as the save left it. The copy is given the name only when it
// is whole with its record (and, for the user's own files, flushed to disk
// with the folder), so a file of that name is never half-written; the inode
// in the name ties it to the one file it completes, whichever of the file's
// names in that folder is opened. A copy is taken for the writer's own only
// when it is a regular file with no other link, on the file's device, and
// belongs to this process's user or to the file's owner; it is applied only
// when it carries the record of a save of that very file.
//
// The save holds an exclusive advisory lock (flock) on the copy from before
// it is named until it is removed; the lock dies with the process. A copy
// nobody holds is therefore the leftover of a save that was killed, and a
// held one belongs to a save still running, which is left to finish.
//
// Every open of a file by our programs first completes an interrupted save
// of it (CompleteInterruptedSave before the writer writes,
// CompleteInterruptedSaveBeforeReading before OpenRegularFile and the
// linker's object reader read), so after a kill at any moment each name of
// the file holds the old or the new content once a program of ours next
// touches it; a file written since by anyone is left as it stands, and the
// stale copy removed. A copy serves only the names in its own folder.
#include <chrono>
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace platform {

// The file a path finally names, following symbolic links (also a dangling
// one, whose target a writer then creates). Lexical beyond the links.
std::string FollowSymbolicLinks(const std::string& path);

// Where an in-place save of file (links followed), whose status is given,
// keeps its complete copy.
std::string CompleteCopyPath(const std::string& file, const struct stat& status);

// Whether a name in a folder has the form of a complete copy.
bool IsCompleteCopyName(const std::string& entry);

// Whether a complete copy (an open descriptor) carries the record of a
// save of the file whose status is given, and can still serve it.
bool CopyIsForFile(int copy, const struct stat& file);

// How long a reader waits for a save of the file still running.
inline constexpr std::chrono::milliseconds kSaveInProgressWait{5000};

// Opens a file of the writer's own for reading and takes its exclusive
// lock, waiting at most wait while another process holds it; -1 when it is
// missing, not a regular file, still held, or no longer under that name
// (the save that held it has removed it). status is the file's.
int OpenUnheldFile(const std::string& path, struct stat& status,
                   std::chrono::milliseconds wait = std::chrono::milliseconds(0));

// What copying a content into a file did to the file.
enum class CopyOutcome {
    Copied,    // the file holds the content (flushed, when asked)
    Untouched, // failed before any byte changed: room for a longer content is
               // taken first, so a full disk fails here
    Torn,      // failed while the file was being changed
};
// Makes target's content the first size bytes of source (both open
// descriptors). flush: the file is flushed to disk before the answer.
CopyOutcome CopyContentInto(int source, std::uint64_t size, int target, bool flush,
                            std::string& error);

// Completes an interrupted in-place save of the file at path from an
// unheld complete copy beside it, when the file still stands as that save
// left it; the copy goes once the file holds it, and at once when the file
// holds either version already or was written since. A file named like a
// copy that carries no record of a save of this file is never applied, and
// is removed as the leftover it is. True when nothing was left to do; false
// with error when a copy could not be copied in (it stays for the next
// open). Silent, and no waiting for a save still running: for a writer,
// which replaces the content at once.
[[nodiscard]] bool CompleteInterruptedSave(const std::string& path, std::string& error);

// The same for a reader: a save of the file still running is waited for
// (at most kSaveInProgressWait; past that the file is read as it stands),
// and a completion is told to the user once, as a warning through the
// message hook (MessageHook.h): a box in the environment, a line on a
// console tool's standard error. A file whose save cannot be completed is
// read as it stands.
void CompleteInterruptedSaveBeforeReading(const std::string& path);

} // namespace platform
