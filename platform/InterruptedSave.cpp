#include "platform/InterruptedSave.h"

#include "platform/FileDescriptor.h"
#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/Path.h"
#include "platform/PrintableText.h"
#include "platform/SaveRecord.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr int kMaxLinkDepth = 40;
// The paths here are the system's: a "\\" in them is part of a file name.
constexpr Backslash kSystem = Backslash::Character;
constexpr const char* kCopyPrefix = ".save-";
constexpr const char* kCopySuffix = ".complete";
constexpr std::size_t kChunk = 64 * 1024; // whole pages: see SaveRecord.h
constexpr std::chrono::milliseconds kLockRetry{10};

bool IsUpperHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool WriteAt(int descriptor, const char* bytes, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t put = pwrite(descriptor, bytes, size, offset);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        bytes += put;
        size -= std::size_t(put);
        offset += put;
    }
    return true;
}

// Taking the room first lets a full disk fail before the old content is
// touched; the file is put back to its old size when it does.
CopyOutcome Reserve(int target, off_t oldSize, off_t newSize, int& reason) {
    if (ftruncate(target, newSize) != 0) {
        reason = errno;
        return CopyOutcome::Untouched;
    }
    if (fallocate(target, 0, oldSize, newSize - oldSize) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        reason = errno;
        return ftruncate(target, oldSize) == 0 ? CopyOutcome::Untouched : CopyOutcome::Torn;
    }
    return CopyOutcome::Copied;
}

// A copy is the writer's own only where no one else could have made it so:
// a single link (not a second name of some other file), the file's device,
// and this process's user or the file's owner (a privileged writer gives
// its files the owner of the file it replaces).
bool IsOwnCopyOf(const struct stat& copy, const struct stat& file) {
    return copy.st_nlink == 1 && copy.st_dev == file.st_dev &&
           (copy.st_uid == geteuid() || copy.st_uid == file.st_uid);
}

// The lock is asked for again and again rather than waited for, so that
// the wait has its bound.
bool LockWithin(int descriptor, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return true;
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(kLockRetry);
    }
}

// The file for reading and, where the process may, for writing: a copy that
// equals it needs no writing.
int OpenCurrentFile(const std::string& file, int& writeRefusal) {
    const int descriptor = open(file.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    writeRefusal = descriptor < 0 ? errno : 0;
    return descriptor >= 0 ? descriptor : open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

std::string FollowSymbolicLinks(const std::string& path) {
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

std::string CompleteCopyPath(const std::string& file, const struct stat& status) {
    const std::string folder = PathDirectory(file, kSystem);
    return JoinPath(folder.empty() ? "." : folder,
                    Format("%s%llX%s", kCopyPrefix, static_cast<unsigned long long>(status.st_ino),
                           kCopySuffix),
                    kSystem);
}

bool IsCompleteCopyName(const std::string& entry) {
    const std::size_t prefix = std::strlen(kCopyPrefix);
    const std::size_t suffix = std::strlen(kCopySuffix);
    if (entry.size() <= prefix + suffix || entry.compare(0, prefix, kCopyPrefix) != 0 ||
        entry.compare(entry.size() - suffix, suffix, kCopySuffix) != 0)
        return false;
    for (std::size_t i = prefix; i < entry.size() - suffix; ++i)
        if (!IsUpperHexDigit(entry[i]))
            return false;
    return true;
}

bool CopyIsForFile(int copy, const struct stat& file) {
    SaveRecord record;
    return record.Read(copy, file);
}

int OpenUnheldFile(const std::string& path, struct stat& status, std::chrono::milliseconds wait) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        !LockWithin(descriptor, wait)) {
        close(descriptor);
        return -1;
    }
    // The name is checked again once the lock is held: the save that held
    // it may have removed the file, and the name been given to another.
    struct stat named {};
    if (lstat(path.c_str(), &named) == 0 && named.st_dev == status.st_dev &&
        named.st_ino == status.st_ino)
        return descriptor;
    close(descriptor);
    return -1;
}

CopyOutcome CopyContentInto(int source, std::uint64_t size, int target, bool flush,
                            std::string& error) {
    struct stat old {};
    if (fstat(target, &old) != 0) {
        error = SystemErrorText(errno);
        return CopyOutcome::Untouched;
    }
    const off_t newSize = off_t(size);
    if (newSize > old.st_size) {
        int reason = 0;
        const CopyOutcome reserved = Reserve(target, old.st_size, newSize, reason);
        if (reserved != CopyOutcome::Copied) {
            error = SystemErrorText(reason);
            return reserved;
        }
    }
    std::vector<char> buffer(kChunk);
    for (off_t offset = 0; offset < newSize;) {
        const ssize_t got = ReadAt(source, buffer.data(),
                                   std::min(buffer.size(), std::size_t(newSize - offset)), offset);
        if (got <= 0) {
            error = SystemErrorText(got == 0 ? EIO : errno);
            return CopyOutcome::Torn;
        }
        if (!WriteAt(target, buffer.data(), std::size_t(got), offset)) {
            error = SystemErrorText(errno);
            return CopyOutcome::Torn;
        }
        offset += got;
    }
    if ((newSize < old.st_size && ftruncate(target, newSize) != 0) ||
        (flush && fsync(target) != 0)) {
        error = SystemErrorText(errno);
        return CopyOutcome::Torn;
    }
    return CopyOutcome::Copied;
}

namespace {

enum class Reading { No, Yes };

void TellCompleted(const std::string& path) {
    ShowMessageBox("Warning",
                   Format("%s was completed from the copy that an interrupted save left beside it",
                          InsertedText(path).c_str()),
                   MessageIcon::Warning);
}

bool Complete(const std::string& path, Reading reading, std::string& error) {
    const std::string file = FollowSymbolicLinks(path);
    struct stat status {};
    if (stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return true;
    const std::string copyPath = CompleteCopyPath(file, status);
    struct stat copyStatus {};
    const FileDescriptor copy(OpenUnheldFile(
        copyPath, copyStatus,
        reading == Reading::Yes ? kSaveInProgressWait : std::chrono::milliseconds(0)));
    if (copy.Get() < 0 || !IsOwnCopyOf(copyStatus, status))
        return true;
    SaveRecord record;
    if (!record.Read(copy.Get(), status)) {
        // Named like a copy of ours but made by no save of this file (an
        // archive or a copied folder can bring one along), or one that the
        // file has outgrown: never applied.
        unlink(copyPath.c_str());
        return true;
    }
    int writeRefusal = 0;
    const FileDescriptor current(OpenCurrentFile(file, writeRefusal));
    struct stat opened {};
    if (current.Get() < 0 || fstat(current.Get(), &opened) != 0 ||
        opened.st_dev != status.st_dev || opened.st_ino != status.st_ino)
        return true; // gone or replaced meanwhile: the copy is not for this name now
    const bool torn = record.Judge(current.Get(), copy.Get()) == SavedFileState::Torn;
    if (torn) {
        if (writeRefusal != 0) {
            error = SystemErrorText(writeRefusal);
            return false;
        }
        if (CopyContentInto(copy.Get(), record.ContentSize(), current.Get(), true, error) !=
            CopyOutcome::Copied)
            return false;
    }
    // Removed while still held, so no other process takes it meanwhile; the
    // user is told after, so that a box left open holds up no other reader.
    unlink(copyPath.c_str());
    if (torn && reading == Reading::Yes)
        TellCompleted(path);
    return true;
}

} // namespace

bool CompleteInterruptedSave(const std::string& path, std::string& error) {
    return Complete(path, Reading::No, error);
}

void CompleteInterruptedSaveBeforeReading(const std::string& path) {
    std::string unfinished;
    (void)Complete(path, Reading::Yes, unfinished);
}

} // namespace platform
