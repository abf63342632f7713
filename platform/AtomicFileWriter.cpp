#include "platform/AtomicFileWriter.h"

#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/SystemError.h"
#include "platform/TextFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr int kMaxLinkDepth = 40;
// The target and the links' texts are the system's paths: a "\\" in them is
// part of a file name.
constexpr Backslash kSystem = Backslash::Character;

// The file a path finally names, following symbolic links (also a dangling
// one, whose target is then created). Lexical beyond the links themselves.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1,
                           '\0');
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length < 0)
            return current;
        target.resize(static_cast<std::size_t>(length));
        current = IsAbsolutePath(target, kSystem)
                      ? NormalizePath(target, kSystem)
                      : JoinPath(PathDirectory(current, kSystem), target, kSystem);
    }
    return current;
}

// The process's umask, read without changing it (umask(2) can only be read
// by setting it, which races with processes being started meanwhile).
mode_t CurrentUmask() {
    TextFileReader status;
    if (status.Open("/proc/self/status")) {
        std::string line;
        while (status.ReadLine(line)) {
            if (line.rfind("Umask:", 0) == 0)
                return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
        }
    }
    return 022;
}

constexpr std::size_t kHiddenSuffixDigits = 6;

std::string HiddenNameIn(const std::string& folder, const std::string& fileName) {
    static thread_local std::mt19937 random{std::random_device{}()};
    return JoinPath(folder, Format(".%s.%06X", fileName.c_str(), unsigned(random() & 0xFFFFFF)),
                    kSystem);
}

// ".<fileName>.XXXXXX" with six upper-case hexadecimal digits, as HiddenNameIn makes them.
bool IsHiddenNameOf(const std::string& entry, const std::string& fileName) {
    const std::size_t prefix = 1 + fileName.size() + 1;
    if (entry.size() != prefix + kHiddenSuffixDigits || entry[0] != '.' ||
        entry.compare(1, fileName.size(), fileName) != 0 || entry[prefix - 1] != '.')
        return false;
    return std::all_of(entry.begin() + std::ptrdiff_t(prefix), entry.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    });
}

// A writer holds an exclusive lock on its new file until the file has its
// final name, so a hidden file nobody holds is the leftover of a writer
// that was killed between naming and renaming it. The lock dies with its
// process; the check of the name against the locked file keeps a name that
// was reused meanwhile.
void RemoveIfAbandoned(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat held {};
    struct stat named {};
    if (fstat(descriptor, &held) == 0 && S_ISREG(held.st_mode) &&
        flock(descriptor, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        unlink(path.c_str());
    close(descriptor);
}

void RemoveAbandonedCopies(const std::string& folder, const std::string& fileName) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(directory)) {
        if (IsHiddenNameOf(entry->d_name, fileName))
            leftovers.emplace_back(entry->d_name);
    }
    closedir(directory);
    for (const std::string& leftover : leftovers)
        RemoveIfAbandoned(JoinPath(folder, leftover, kSystem));
}

// A privileged process may write any file, so the mode bits stand in for
// the system's answer: its own file needs the owner's write bit, as a user's
// own file does; anyone else's at least one write bit. A file marked
// read-only thereby stays protected.
bool ModeMarksWritable(const struct stat& file) {
    if (geteuid() == file.st_uid)
        return (file.st_mode & S_IWUSR) != 0;
    return (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// The rename would replace a file in any folder the process may write, so
// the file itself is asked (access lists and read-only file systems
// included).
bool MayReplace(const std::string& path, const struct stat& file, std::string& reason) {
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        reason = SystemErrorText(errno);
        return false;
    }
    if (geteuid() == 0 && !ModeMarksWritable(file)) {
        reason = SystemErrorText(EACCES);
        return false;
    }
    return true;
}

} // namespace

AtomicFileWriter::~AtomicFileWriter() {
    Discard();
}

bool AtomicFileWriter::Fail(const std::string& what) {
    m_failed = true;
    m_error = what;
    return false;
}

bool AtomicFileWriter::FailErrno() {
    return Fail(SystemErrorText(errno != 0 ? errno : EIO));
}

bool AtomicFileWriter::Open(const std::string& path) {
    Discard();
    m_failed = false;
    m_finished = false;
    m_error.clear();
    m_target = path;
    m_destination = FollowLinks(path);

    struct stat existing {};
    const bool exists = stat(m_destination.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return Fail(S_ISDIR(existing.st_mode) ? "Is a directory" : "Not a regular file");
    std::string refusal;
    if (exists && !MayReplace(m_destination, existing, refusal))
        return Fail(refusal);
    const std::string parent = PathDirectory(m_destination, kSystem);
    const std::string folder = parent.empty() ? std::string(".") : parent;
    RemoveAbandonedCopies(folder, PathFileName(m_destination, kSystem));

    const unsigned mode = exists ? unsigned(existing.st_mode & 07777) : 0666u & ~CurrentUmask();
    if (!CreateUnnamed(folder, mode) && !m_failed && !CreateNamed(folder, mode))
        return false;
    if (m_failed)
        return false;
    // Held until the file has its final name (see RemoveIfAbandoned). Where
    // the file system has no locks, no hidden file is taken for a leftover.
    [[maybe_unused]] const int locked = flock(m_descriptor, LOCK_EX | LOCK_NB);
    if (fchmod(m_descriptor, mode) != 0) {
        const std::string reason = SystemErrorText(errno);
        Discard();
        return Fail(reason);
    }
    // Owner and group can only be kept where the process may set them.
    if (exists && fchown(m_descriptor, existing.st_uid, existing.st_gid) != 0) {
        [[maybe_unused]] const int ignored = fchown(m_descriptor, uid_t(-1), existing.st_gid);
    }
    m_stream = fdopen(m_descriptor, "wb");
    if (m_stream == nullptr) {
        const std::string reason = SystemErrorText(errno);
        Discard();
        return Fail(reason);
    }
    return true;
}

// False without failing when the file system has no unnamed files.
bool AtomicFileWriter::CreateUnnamed(const std::string& folder, unsigned mode) {
    m_descriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (m_descriptor >= 0) {
        m_unnamed = true;
        return true;
    }
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
        return false;
    return FailErrno();
}

bool AtomicFileWriter::CreateNamed(const std::string& folder, unsigned mode) {
    const std::string fileName = PathFileName(m_destination, kSystem);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = HiddenNameIn(folder, fileName);
        m_descriptor = open(candidate.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode);
        if (m_descriptor >= 0) {
            m_unnamed = false;
            m_temporary = std::move(candidate);
            return true;
        }
        if (errno != EEXIST)
            return FailErrno();
    }
    return Fail("Unable to create a temporary file");
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (m_stream == nullptr)
        return Fail(m_error.empty() ? "File is not open" : m_error);
    if (m_failed)
        return false;
    if (size > 0 && std::fwrite(data, 1, size, m_stream) != size)
        return FailErrno();
    return true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
    return Write(bytes.data(), bytes.size());
}

// No fsync: the rename replaces the file as a whole, and a tool run that
// synced every object and listing would spend most of its time waiting on
// the disk. Closing a duplicate descriptor still reports the write errors
// that some file systems only give at close.
bool AtomicFileWriter::Finish() {
    if (m_stream == nullptr)
        return Fail(m_error.empty() ? "File is not open" : m_error);
    if (m_failed)
        return false;
    if (m_finished)
        return true;
    if (std::fflush(m_stream) != 0)
        return FailErrno();
    const int duplicate = fcntl(m_descriptor, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0 || close(duplicate) != 0)
        return FailErrno();
    m_finished = true;
    return true;
}

// An unnamed file gets a hidden name first, which the rename then moves
// over the destination. A process killed between the two leaves that
// hidden copy; the next write of the same file removes it.
bool AtomicFileWriter::NameUnnamedFile(std::string& linked) {
    const std::string folder = PathDirectory(m_destination, kSystem);
    const std::string procPath = Format("/proc/self/fd/%d", m_descriptor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        linked = HiddenNameIn(folder.empty() ? "." : folder, PathFileName(m_destination, kSystem));
        if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, linked.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        // Without /proc the descriptor can still be linked where the process may.
        if (errno == ENOENT &&
            linkat(m_descriptor, "", AT_FDCWD, linked.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        return FailErrno();
    }
    return Fail("Unable to name the new file");
}

bool AtomicFileWriter::Commit() {
    if (!Finish()) {
        Discard();
        return false;
    }
    struct stat target {};
    if (stat(m_destination.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
        target.st_nlink > 1)
        return CommitInPlace();
    std::string named = m_temporary;
    if (m_unnamed && !NameUnnamedFile(named)) {
        Discard();
        return false;
    }
    if (std::rename(named.c_str(), m_destination.c_str()) != 0) {
        const std::string reason = SystemErrorText(errno);
        unlink(named.c_str());
        m_temporary.clear();
        Discard();
        return Fail(reason);
    }
    m_temporary.clear();
    std::fclose(m_stream);
    m_stream = nullptr;
    m_descriptor = -1;
    return true;
}

// A rename would give this name a new file and leave the other links on
// the old one, so the finished bytes are copied into the file itself. The
// room for them is taken first: a full disk then fails before the old
// content is touched.
bool AtomicFileWriter::CommitInPlace() {
    const int target = open(m_destination.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (target < 0) {
        const std::string reason = SystemErrorText(errno);
        Discard();
        return Fail(reason);
    }
    bool copied = CopyInto(target);
    if (close(target) != 0 && copied)
        copied = FailErrno();
    Discard();
    return copied;
}

bool AtomicFileWriter::CopyInto(int target) {
    struct stat old {};
    struct stat fresh {};
    if (fstat(target, &old) != 0 || fstat(m_descriptor, &fresh) != 0)
        return FailErrno();
    if (fresh.st_size > old.st_size && !Reserve(target, old.st_size, fresh.st_size))
        return false;
    std::vector<char> buffer(64 * 1024);
    for (off_t offset = 0; offset < fresh.st_size;) {
        const ssize_t got = pread(m_descriptor, buffer.data(), buffer.size(), offset);
        if (got <= 0)
            return got == 0 ? Fail(SystemErrorText(EIO)) : FailErrno();
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = pwrite(target, buffer.data() + done, std::size_t(got - done),
                                       offset + done);
            if (put < 0)
                return FailErrno();
            done += put;
        }
        offset += got;
    }
    if (fresh.st_size < old.st_size && ftruncate(target, fresh.st_size) != 0)
        return FailErrno();
    return true;
}

bool AtomicFileWriter::Reserve(int target, off_t oldSize, off_t newSize) {
    if (ftruncate(target, newSize) != 0)
        return FailErrno();
    if (fallocate(target, 0, oldSize, newSize - oldSize) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        const int reason = errno;
        [[maybe_unused]] const int restored = ftruncate(target, oldSize);
        return Fail(SystemErrorText(reason));
    }
    return true;
}

bool AtomicFileWriter::Overwrite(std::uint64_t offset, const void* data, std::size_t size) {
    if (m_stream == nullptr)
        return Fail(m_error.empty() ? "File is not open" : m_error);
    if (m_failed)
        return false;
    // Bytes still in the stream's buffer must reach the file before they
    // can be overwritten there; the stream's own position is not moved.
    if (std::fflush(m_stream) != 0)
        return FailErrno();
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = pwrite(m_descriptor, bytes, size, off_t(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return FailErrno();
        }
        bytes += written;
        size -= std::size_t(written);
        offset += std::uint64_t(written);
    }
    return true;
}

void AtomicFileWriter::Discard() {
    if (m_stream != nullptr)
        std::fclose(m_stream);
    else if (m_descriptor >= 0)
        close(m_descriptor);
    m_stream = nullptr;
    m_descriptor = -1;
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_temporary.clear();
    m_finished = false;
}

} // namespace platform
