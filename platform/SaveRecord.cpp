/*
 * Writes and checks the record that a save in place leaves after the new content in its copy.
 * Append hashes the target's current pages, the old bytes that follow the new content's end in its
 * last page, and the copy's content, then writes those hashes, the sizes, the file identity, a
 * format word, a checksum and the magic tag after the content. Read parses and checks that trailer
 * at the copy's end and rehashes the content. Judge then compares the target with the copy and
 * with the old page hashes. Read must succeed before Judge or ContentSize give anything
 * meaningful.
 */
#include "platform/SaveRecord.h"

#include "platform/FileDescriptor.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

// 64 KiB is sixteen whole pages, so each chunk read at a multiple of kChunk starts on a page
// boundary; Append's per-page loop relies on this.
constexpr std::uint64_t kChunk = 64 * 1024; // whole pages
constexpr std::uint32_t kVersion = 1;
// The last eight bytes of every record; Read rejects a copy that does not end in them.
constexpr char kMagic[8] = {'S', 'A', 'V', 'E', '-', 'R', 'E', 'C'};
// Sizes, identity, the two hashes, page size and version, checksum, magic.
constexpr std::uint64_t kTrailerSize = 6 * 8 + 8 + 8 + 8;

// Every stored hash depends on these constants and the seed, so changing any of them makes every
// existing record fail its checksum.
constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;

// bits must be 1 to 63, since a shift by 64 is undefined; it is only called with 31 and 27.
std::uint64_t RotateLeft(std::uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

// A 64-bit hash of a byte stream, fed in pieces of any length. It only has
// to tell apart contents that differ by accident, not by design.
class ContentHash {
public:
    // Bytes are gathered into m_pending until a word is full, so the result does not depend on how
    // the stream is split. Adding 3 bytes and then 13 pends 3, completes a word with 5 more, then
    // takes one whole word, which is the same two rounds as adding all 16 at once.
    void Add(const unsigned char* bytes, std::size_t size) {
        m_length += size;
        while (size > 0 && m_pendingBytes > 0) {
            AddPendingByte(*bytes++);
            --size;
        }
        for (; size >= 8; bytes += 8, size -= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes, 8);
            Round(word);
        }
        while (size-- > 0)
            AddPendingByte(*bytes++);
    }
    // Const, so more bytes may still be added afterwards. A partial word is mixed in here and the
    // total length is folded in, so streams that differ only in trailing zero bytes still hash
    // differently.
    std::uint64_t Value() const {
        std::uint64_t state = m_state;
        if (m_pendingBytes > 0)
            state = Mixed(state, m_pending);
        state ^= m_length * kPrime1;
        state ^= state >> 33;
        state *= kPrime2;
        state ^= state >> 29;
        state *= kPrime3;
        state ^= state >> 32;
        return state;
    }

private:
    static std::uint64_t Mixed(std::uint64_t state, std::uint64_t word) {
        state ^= RotateLeft(word * kPrime2, 31) * kPrime1;
        return RotateLeft(state, 27) * kPrime1 + 0x85EBCA77C2B2AE63ull;
    }
    void Round(std::uint64_t word) { m_state = Mixed(m_state, word); }
    void AddPendingByte(unsigned char byte) {
        m_pending |= std::uint64_t(byte) << (8 * m_pendingBytes);
        if (++m_pendingBytes == 8) {
            Round(m_pending);
            m_pending = 0;
            m_pendingBytes = 0;
        }
    }

    std::uint64_t m_state = 0x27D4EB2F165667C5ull;
    std::uint64_t m_length = 0;
    std::uint64_t m_pending = 0;
    int m_pendingBytes = 0;
};

std::uint64_t HashOf(const unsigned char* bytes, std::size_t size) {
    ContentHash hash;
    hash.Add(bytes, size);
    return hash.Value();
}

// Little-endian whatever the host, so a record reads back the same way on any machine; GetU64 is
// its inverse.
void PutU64(std::vector<unsigned char>& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::uint64_t GetU64(const unsigned char* in) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= std::uint64_t(in[i]) << (8 * i);
    return value;
}

// Pages rounded up: 4097 bytes gives 2 pages, and 0 bytes gives 0 pages.
std::uint64_t PagesIn(std::uint64_t size) {
    return size / SaveRecord::kPageSize + (size % SaveRecord::kPageSize != 0 ? 1 : 0);
}

// Exactly size bytes at offset, or false (a read error, or the file ended).
bool ReadExactly(int descriptor, unsigned char* buffer, std::uint64_t size, std::uint64_t offset) {
    // A short count, including one caused by reaching the end of the file, counts as a failure.
    return ReadAt(descriptor, buffer, std::size_t(size), off_t(offset)) == ssize_t(size);
}

// Append clears errno before reading, so an errno of 0 here means the file ended early rather than
// a failed read, and that case is reported as EIO.
bool ReadFailure(std::string& error) {
    // A file that ends before its size was read was shortened meanwhile.
    error = SystemErrorText(errno != 0 ? errno : EIO);
    return false;
}

// The hash of bytes [0, size) of a file.
bool HashFile(int descriptor, std::uint64_t size, std::uint64_t& value) {
    // Reads at explicit offsets in kChunk pieces, so the descriptor's position plays no part in
    // the result.
    std::vector<unsigned char> buffer(kChunk);
    ContentHash hash;
    for (std::uint64_t offset = 0; offset < size;) {
        const std::uint64_t want = std::min(kChunk, size - offset);
        if (!ReadExactly(descriptor, buffer.data(), want, offset))
            return false;
        hash.Add(buffer.data(), std::size_t(want));
        offset += want;
    }
    value = hash.Value();
    return true;
}

// A size of 0 gives true; any read failure gives false, just as a mismatch does.
bool SameBytes(int first, int second, std::uint64_t size) {
    std::vector<unsigned char> a(kChunk);
    std::vector<unsigned char> b(kChunk);
    for (std::uint64_t offset = 0; offset < size;) {
        const std::uint64_t want = std::min(kChunk, size - offset);
        if (!ReadExactly(first, a.data(), want, offset) ||
            !ReadExactly(second, b.data(), want, offset) ||
            std::memcmp(a.data(), b.data(), std::size_t(want)) != 0)
            return false;
        offset += want;
    }
    return true;
}

bool AllZero(const unsigned char* bytes, std::size_t size) {
    return std::all_of(bytes, bytes + size, [](unsigned char byte) { return byte == 0; });
}

// Written as a plain append after the content, where the writer's own
// position is.
bool WriteAllAt(int descriptor, const unsigned char* bytes, std::size_t size, off_t offset) {
    // The write moves the descriptor's position. A write that returns 0 counts as a failure, so
    // the loop cannot spin forever.
    if (lseek(descriptor, offset, SEEK_SET) != offset)
        return false;
    while (size > 0) {
        const ssize_t put = write(descriptor, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= std::size_t(put);
    }
    return true;
}

} // namespace

bool SaveRecord::Append(int copy, std::uint64_t contentSize, int target, std::string& error) {
    struct stat file {};
    if (fstat(target, &file) != 0) {
        error = SystemErrorText(errno);
        return false;
    }
    // Lets ReadFailure tell a file that came up short from a failed read.
    errno = 0;
    const std::uint64_t oldSize = std::uint64_t(file.st_size);
    std::vector<unsigned char> record;
    // One 8-byte hash for each old page, plus the fixed trailer.
    record.reserve(std::size_t(PagesIn(oldSize) * 8 + kTrailerSize));
    std::vector<unsigned char> buffer(kChunk);
    for (std::uint64_t offset = 0; offset < oldSize;) {
        const std::uint64_t want = std::min(kChunk, oldSize - offset);
        if (!ReadExactly(target, buffer.data(), want, offset))
            return ReadFailure(error);
        // Page hashes are appended in file order; the file's last page may be partial and is
        // hashed over its own length only.
        for (std::uint64_t page = 0; page < want; page += kPageSize)
            PutU64(record,
                   HashOf(buffer.data() + page, std::size_t(std::min(kPageSize, want - page))));
        offset += want;
    }
    std::uint64_t tailHash = 0;
    // Example: old size 10000 and new size 5000 give PagesIn(5000)=2, so end is min(8192,
    // 10000)=8192 and bytes 5000 to 8191 (3192 bytes) are hashed. When the new content is at least
    // as long as the old, tailHash stays 0.
    if (contentSize < oldSize) {
        const std::uint64_t end = std::min(PagesIn(contentSize) * kPageSize, oldSize);
        if (!ReadExactly(target, buffer.data(), end - contentSize, contentSize))
            return ReadFailure(error);
        tailHash = HashOf(buffer.data(), std::size_t(end - contentSize));
    }
    std::uint64_t newHash = 0;
    if (!HashFile(copy, contentSize, newHash))
        return ReadFailure(error);
    PutU64(record, oldSize);
    PutU64(record, contentSize);
    PutU64(record, std::uint64_t(file.st_dev));
    PutU64(record, std::uint64_t(file.st_ino));
    PutU64(record, newHash);
    PutU64(record, tailHash);
    // Page size in the low 32 bits and version in the high; Read accepts only this exact word.
    PutU64(record, kPageSize | (std::uint64_t(kVersion) << 32));
    // The checksum covers every byte before it: the page hashes, the six fields and the format
    // word.
    PutU64(record, HashOf(record.data(), record.size()));
    record.insert(record.end(), std::begin(kMagic), std::end(kMagic));

    struct stat copyStatus {};
    // The record starts exactly at the end of the content, over any earlier record. If the copy
    // was longer, for example because an earlier record held more page hashes, it is cut to
    // content plus record.
    if (!WriteAllAt(copy, record.data(), record.size(), off_t(contentSize)) ||
        fstat(copy, &copyStatus) != 0 ||
        (std::uint64_t(copyStatus.st_size) > contentSize + record.size() &&
         ftruncate(copy, off_t(contentSize + record.size())) != 0)) {
        error = SystemErrorText(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

// Members are filled in before every check has passed, so after a false result they may be only
// partly set.
bool SaveRecord::Read(int copy, const struct stat& file) {
    struct stat copyStatus {};
    if (fstat(copy, &copyStatus) != 0 || copyStatus.st_size < off_t(kTrailerSize))
        return false;
    const std::uint64_t copySize = std::uint64_t(copyStatus.st_size);
    unsigned char trailer[kTrailerSize];
    if (!ReadExactly(copy, trailer, kTrailerSize, copySize - kTrailerSize) ||
        std::memcmp(trailer + kTrailerSize - 8, kMagic, 8) != 0)
        return false;
    m_oldSize = GetU64(trailer);
    m_newSize = GetU64(trailer + 8);
    m_device = GetU64(trailer + 16);
    m_inode = GetU64(trailer + 24);
    m_newHash = GetU64(trailer + 32);
    m_tailHash = GetU64(trailer + 40);
    const std::uint64_t format = GetU64(trailer + 48);
    const std::uint64_t checksum = GetU64(trailer + 56);
    if (format != (kPageSize | (std::uint64_t(kVersion) << 32)) ||
        m_device != std::uint64_t(file.st_dev) || m_inode != std::uint64_t(file.st_ino))
        return false;
    // A file at none of the sizes the save gives it was written since: the
    // copy can serve it no more, and nothing more of it need be read.
    const std::uint64_t size = std::uint64_t(file.st_size);
    // Only the old size, the new size or the larger of the two can result from the save alone.
    if (size != m_oldSize && size != m_newSize && size != std::max(m_oldSize, m_newSize))
        return false;
    // The sizes are checked against the copy's before anything is read by them.
    const std::uint64_t room = copySize - kTrailerSize;
    const std::uint64_t pages = PagesIn(m_oldSize);
    // The bytes before the trailer must be exactly the content plus the page hashes. Checking
    // m_newSize against room first keeps the subtraction from wrapping, and dividing keeps pages *
    // 8 from overflowing.
    if (m_newSize > room || pages > (room - m_newSize) / 8 || m_newSize + pages * 8 != room)
        return false;
    // Laid out as Append's record was just before its checksum: the page hashes, then the trailer
    // up to and including the format word.
    std::vector<unsigned char> bytes(std::size_t(pages * 8 + kTrailerSize - 16));
    if (!ReadExactly(copy, bytes.data(), pages * 8, m_newSize))
        return false;
    std::memcpy(bytes.data() + pages * 8, trailer, kTrailerSize - 16);
    if (HashOf(bytes.data(), bytes.size()) != checksum)
        return false;
    m_pageHashes.resize(std::size_t(pages));
    for (std::uint64_t page = 0; page < pages; ++page)
        m_pageHashes[std::size_t(page)] = GetU64(bytes.data() + page * 8);
    std::uint64_t newHash = 0;
    // Rejects a copy whose content was altered after the record was written.
    return HashFile(copy, m_newSize, newHash) && newHash == m_newHash;
}

// The caller has already found the target at the old size, so each hash index exists.
bool SaveRecord::MatchesOldPages(int target) const {
    std::vector<unsigned char> page(kPageSize);
    for (std::uint64_t start = 0, index = 0; start < m_oldSize; start += kPageSize, ++index) {
        const std::uint64_t end = std::min(start + kPageSize, m_oldSize);
        if (!ReadExactly(target, page.data(), end - start, start) ||
            HashOf(page.data(), std::size_t(end - start)) != m_pageHashes[std::size_t(index)])
            return false;
    }
    return true;
}

// The page [start, end) of the target as the save found it: its old bytes,
// and zeros where the file was grown.
bool SaveRecord::PageIsOld(const unsigned char* page, std::uint64_t start, std::uint64_t end,
                           std::uint64_t index) const {
    // Example: old size 5000 and page [4096, 8192) give oldEnd 5000. The first 904 bytes must
    // match page hash 1, and the remaining 3192 grown bytes must be zero. For a page wholly past
    // the old size, the hash is skipped and only the zero check runs.
    const std::uint64_t oldEnd = std::clamp(m_oldSize, start, end);
    return (oldEnd == start ||
            HashOf(page, std::size_t(oldEnd - start)) == m_pageHashes[std::size_t(index)]) &&
           AllZero(page + (oldEnd - start), std::size_t(end - oldEnd));
}

// The page [start, end) of the target as the save writes it: the new bytes,
// and in the page the new content ends in, the old bytes after that end.
// A page wholly past the new content's end is never written.
bool SaveRecord::PageIsNew(const unsigned char* page, std::uint64_t start, std::uint64_t end,
                           int copy, unsigned char* fresh) const {
    // With old size 10000 and new size 5000, the page [8192, 10000) lies past the new content and
    // can only be old.
    if (start >= m_newSize)
        return false;
    // For page [4096, 8192) in that example, 904 bytes are compared with the copy and the 3192
    // bytes after them are compared with m_tailHash.
    const std::uint64_t newEnd = std::min(end, m_newSize);
    return ReadExactly(copy, fresh, newEnd - start, start) &&
           std::memcmp(fresh, page, std::size_t(newEnd - start)) == 0 &&
           (newEnd == end ||
            HashOf(page + (newEnd - start), std::size_t(end - newEnd)) == m_tailHash);
}

// HoldsNew is tested before Untouched, so when both sizes are equal, a file whose content also
// matches the copy counts as done.
SavedFileState SaveRecord::Judge(int target, int copy) const {
    struct stat status {};
    if (fstat(target, &status) != 0)
        return SavedFileState::Changed;
    const std::uint64_t size = std::uint64_t(status.st_size);
    if (size == m_newSize && SameBytes(target, copy, m_newSize))
        return SavedFileState::HoldsNew;
    if (size == m_oldSize && MatchesOldPages(target))
        return SavedFileState::Untouched;
    // Between the two, the file stands at the larger of the two sizes.
    if (size != std::max(m_oldSize, m_newSize))
        return SavedFileState::Changed;
    std::vector<unsigned char> page(kPageSize);
    std::vector<unsigned char> fresh(kPageSize);
    // A file whose every page is old can still come out as Torn, for example when it was grown but
    // not yet written.
    for (std::uint64_t start = 0, index = 0; start < size; start += kPageSize, ++index) {
        const std::uint64_t end = std::min(start + kPageSize, size);
        if (!ReadExactly(target, page.data(), end - start, start) ||
            (!PageIsOld(page.data(), start, end, index) &&
             !PageIsNew(page.data(), start, end, copy, fresh.data())))
            return SavedFileState::Changed;
    }
    // Each page matched either its old or its new form.
    return SavedFileState::Torn;
}

} // namespace platform
