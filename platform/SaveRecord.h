#pragma once
// What a save in place (AtomicFileWriter, InterruptedSave.h) writes after
// the new content in its complete copy, so that the copy is applied only to
// the very file it was made for, and only while that file still stands as
// the save left it: content written since, by any program through any
// name, is never turned back.
//
// The record is taken just before the first byte of the file changes. It
// holds the file's device and inode, its size and a hash of each of its
// 4 KiB pages then, and the size and a hash of the new content. That
// describes every state the copy into the file can leave: the copy grows
// the file first when the new content is longer, writes the new content
// page-aligned from the start (a kill stops a write between pages, a power
// cut may keep any page of it or not) and shrinks the file last when the new
// content is shorter. A file that only the save changed therefore holds,
// page by page, its old or its new bytes (the grown part zero until
// written), at one of the sizes the save gives it. Anything else was
// written by another program since, or is another file that was given the
// same inode number. Neither birth nor modification times are read: some
// file systems have no birth times, and some keep whole seconds only.
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace platform {

// How a file stands against the record of a save of it.
enum class SavedFileState {
    HoldsNew,  // it holds the copy's content: nothing is left to do
    Untouched, // it holds its content from before the save
    Torn,      // part old, part new, as only the save leaves it
    Changed,   // anything else: written since by another program
};

class SaveRecord {
public:
    static constexpr std::uint64_t kPageSize = 4096;

    // Puts after the first contentSize bytes of copy (the new content) the
    // record of a save of target as it stands now, in place of any record
    // there. Both descriptors read; copy also writes.
    [[nodiscard]] static bool Append(int copy, std::uint64_t contentSize, int target,
                                     std::string& error);

    // Reads the record at the end of copy. False when the copy carries none
    // that is whole, when its content is no longer what the save wrote, when
    // the record is of a save of another file than the one whose status is
    // given, or when that file has a size the save never gives it.
    [[nodiscard]] bool Read(int copy, const struct stat& file);

    // The new content's size: the bytes of the copy before its record.
    std::uint64_t ContentSize() const { return m_newSize; }

    // How the file open as target stands against the record; copy holds
    // the new content.
    SavedFileState Judge(int target, int copy) const;

private:
    bool MatchesOldPages(int target) const;
    bool PageIsOld(const unsigned char* page, std::uint64_t start, std::uint64_t end,
                   std::uint64_t index) const;
    bool PageIsNew(const unsigned char* page, std::uint64_t start, std::uint64_t end, int copy,
                   unsigned char* fresh) const;

    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    std::uint64_t m_oldSize = 0;
    std::uint64_t m_newSize = 0;
    std::uint64_t m_newHash = 0;
    // The old bytes after the new content's end up to the end of its last
    // page: a page that a shorter new content ends in keeps them until the
    // file is shrunk.
    std::uint64_t m_tailHash = 0;
    std::vector<std::uint64_t> m_pageHashes;
};

} // namespace platform
