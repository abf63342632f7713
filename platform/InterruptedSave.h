#pragma once
// A file with more than one hard link is saved in place, its new bytes
// copied into the file itself so that every name sees them
// (AtomicFileWriter). A process killed during that copy would leave the
// file part old, part new; so before the first byte of the file changes,
// its complete new content stands beside it as
//
//     ".save-<the file's inode number in hexadecimal>.complete"
//
// and that copy is removed only once the file holds it. The copy is given
// the name only when it is whole (and, for the user's own files, flushed to
// disk with the folder), so a file of that name is never half-written; the
// inode in the name ties it to the one file it completes, whichever of the
// file's names in that folder is opened (a file made after the copy, which
// the system may have given the same inode number, is not taken for it). A copy is taken for the writer's
// own only when it is a regular file with no other link, on the file's
// device, and belongs to this process's user or to the file's owner.
//
// The save holds an exclusive advisory lock (flock) on the copy from before
// it is named until it is removed; the lock dies with the process. A copy
// nobody holds is therefore the leftover of a save that was killed, and a
// held one belongs to a save still running, which is left to finish.
//
// Every open of a file by our programs first completes an interrupted save
// of it (CompleteInterruptedSave: the writer before it writes,
// OpenRegularFile before it reads), so after a kill at any moment each name
// of the file holds the old or the new content once a program of ours next
// touches it. A copy serves only the names in its own folder.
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

// Whether a complete copy (its status) can be for the file whose status is
// given: the same device, and a file made before the copy was written (a
// file made later under a reused inode number is another file). The inode
// number itself is the one in the copy's name.
bool CopyServes(const struct stat& copy, const std::string& file, const struct stat& status);

// Opens a file of the writer's own for reading and takes its exclusive
// lock without waiting; -1 when it is missing, not a regular file, held by
// a save still running, or no longer under that name. status is the file's.
int OpenUnheldFile(const std::string& path, struct stat& status);

// What copying a content into a file did to the file.
enum class CopyOutcome {
    Copied,    // the file holds the content (flushed, when asked)
    Untouched, // failed before any byte changed: room for a longer content is
               // taken first, so a full disk fails here
    Torn,      // failed while the file was being changed
};
// Makes target's content that of source (both open descriptors). flush:
// the file is flushed to disk before the answer.
CopyOutcome CopyContentInto(int source, int target, bool flush, std::string& error);

// Completes an interrupted in-place save of the file at path from an
// unheld complete copy beside it, or removes the copy when the file already
// holds it. True when nothing was left to do; false with error when a copy
// could not be copied in (it stays for the next open).
[[nodiscard]] bool CompleteInterruptedSave(const std::string& path, std::string& error);

} // namespace platform
