#include "platform/AtomicFileWriter.h"

#include "platform/FileDescriptor.h"
#include "platform/Format.h"
#include "platform/InterruptedSave.h"
#include "platform/Path.h"
#include "platform/PrintableText.h"
#include "platform/SaveRecord.h"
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

// The target and the links' texts are the system's paths: a "\\" in them is
// part of a file name.
constexpr Backslash kSystem = Backslash::Character;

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
// final name (or, for a save in place, until its complete copy is gone), so
// a file of its naming that nobody holds is the leftover of a writer that
// was killed.
void RemoveIfAbandoned(const std::string& path) {
    struct stat status {};
    const int descriptor = OpenUnheldFile(path, status);
    if (descriptor < 0)
        return;
    unlink(path.c_str());
    close(descriptor);
}

// A complete copy serves the names of its file in this folder; once none is
// left (the file was removed or replaced by another program), it serves
// nothing, and neither does one that carries no record of a save.
bool ServesAName(const std::string& folder, const std::string& copy,
                 const std::vector<std::string>& names) {
    const FileDescriptor descriptor(open(JoinPath(folder, copy, kSystem).c_str(),
                                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return descriptor.Get() >= 0 &&
           std::any_of(names.begin(), names.end(), [&](const std::string& name) {
               const std::string file = JoinPath(folder, name, kSystem);
               struct stat other {};
               return lstat(file.c_str(), &other) == 0 && S_ISREG(other.st_mode) &&
                      PathFileName(CompleteCopyPath(file, other), kSystem) == copy &&
                      CopyIsForFile(descriptor.Get(), other);
           });
}

void RemoveOrphanedCompleteCopies(const std::string& folder,
                                  const std::vector<std::string>& copies,
                                  const std::vector<std::string>& names) {
    for (const std::string& copy : copies) {
        const std::string path = JoinPath(folder, copy, kSystem);
        struct stat status {};
        if (lstat(path.c_str(), &status) == 0 && status.st_uid == geteuid() &&
            !ServesAName(folder, copy, names))
            RemoveIfAbandoned(path);
    }
}

void RemoveAbandonedCopies(const std::string& folder, const std::string& fileName) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return;
    std::vector<std::string> leftovers;
    std::vector<std::string> completeCopies;
    std::vector<std::string> others;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (IsHiddenNameOf(name, fileName))
            leftovers.push_back(name);
        else if (IsCompleteCopyName(name))
            completeCopies.push_back(name);
        else if (name != "." && name != "..")
            others.push_back(name);
    }
    closedir(directory);
    for (const std::string& leftover : leftovers)
        RemoveIfAbandoned(JoinPath(folder, leftover, kSystem));
    if (!completeCopies.empty())
        RemoveOrphanedCompleteCopies(folder, completeCopies, others);
}

// A privileged process may write any file and into any folder, so the mode
// bits stand in for the system's answer: its own file or folder needs the
// owner's write bit, as a user's own does; anyone else's at least one
// write bit. A file or folder marked read-only thereby stays protected.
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

// The file the user may write may stand in a folder that refuses new files:
// the refusal is the folder's, and says so.
std::string FolderRefusal(const std::string& folder, int reason) {
    return Format("The folder %s does not allow the new file that a safe save needs: %s",
                  InsertedText(AbsolutePath(folder, kSystem)).c_str(),
                  SystemErrorText(reason).c_str());
}

bool IsFolderRefusal(int reason) {
    return reason == EACCES || reason == EPERM;
}

// A user is refused the new file by the system; a privileged process is
// refused it here by the folder's mode bits.
bool MayCreateIn(const std::string& folder, std::string& reason) {
    struct stat status {};
    if (geteuid() != 0 || stat(folder.c_str(), &status) != 0 || ModeMarksWritable(status))
        return true;
    reason = FolderRefusal(folder, EACCES);
    return false;
}

// The rename or the new name reaches the disk only with its folder.
bool FlushFolder(const std::string& folder, std::string& reason) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        reason = SystemErrorText(errno);
        return false;
    }
    // Some file systems cannot flush a folder; their names need no flush.
    const bool flushed = fsync(descriptor) == 0 || errno == EINVAL;
    if (!flushed)
        reason = SystemErrorText(errno);
    close(descriptor);
    return flushed;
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

bool AtomicFileWriter::Open(const std::string& path, Durability durability) {
    Discard();
    m_failed = false;
    m_finished = false;
    m_size = 0;
    m_error.clear();
    m_target = path;
    m_durability = durability;
    m_destination = FollowSymbolicLinks(path);

    struct stat existing {};
    const bool exists = stat(m_destination.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return Fail(S_ISDIR(existing.st_mode) ? "Is a directory" : "Not a regular file");
    std::string refusal;
    if (exists && !MayReplace(m_destination, existing, refusal))
        return Fail(refusal);
    const std::string folder = DestinationFolder();
    if (!MayCreateIn(folder, refusal))
        return Fail(refusal);
    // An interrupted save is completed first, so its copy can never be
    // taken for newer than what this save writes.
    if (exists && !CompleteInterruptedSave(m_destination, refusal))
        return Fail(refusal);
    RemoveAbandonedCopies(folder, PathFileName(m_destination, kSystem));

    const unsigned mode = exists ? unsigned(existing.st_mode & 07777) : 0666u & ~CurrentUmask();
    if (!CreateUnnamed(folder, mode) && !m_failed && !CreateNamed(folder, mode))
        return false;
    if (m_failed)
        return false;
    // Held until the file has its final name or, for a save in place, until
    // its complete copy is removed (see RemoveIfAbandoned). Where the file
    // system has no locks, no file is taken for a leftover.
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
    return IsFolderRefusal(errno) ? Fail(FolderRefusal(folder, errno)) : FailErrno();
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
        if (errno == EEXIST)
            continue;
        return IsFolderRefusal(errno) ? Fail(FolderRefusal(folder, errno)) : FailErrno();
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
    m_size += size;
    return true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
    return Write(bytes.data(), bytes.size());
}

// The user's own files are flushed to disk before they take the target's
// name; what a build makes again is not (a tool run that flushed every
// object and listing would spend most of its time waiting on the disk).
bool AtomicFileWriter::Finish() {
    if (m_stream == nullptr)
        return Fail(m_error.empty() ? "File is not open" : m_error);
    if (m_failed)
        return false;
    if (m_finished)
        return true;
    if (std::fflush(m_stream) != 0)
        return FailErrno();
    if (!FlushToDisk())
        return false;
    m_finished = true;
    return true;
}

// Closing a duplicate descriptor still reports the write errors that some
// file systems only give at close.
bool AtomicFileWriter::FlushToDisk() {
    if (Flushed() && fsync(m_descriptor) != 0)
        return FailErrno();
    const int duplicate = fcntl(m_descriptor, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0 || close(duplicate) != 0)
        return FailErrno();
    return true;
}

std::string AtomicFileWriter::DestinationFolder() const {
    const std::string folder = PathDirectory(m_destination, kSystem);
    return folder.empty() ? std::string(".") : folder;
}

bool AtomicFileWriter::FlushDestinationFolder() {
    std::string reason;
    return !Flushed() || FlushFolder(DestinationFolder(), reason) || Fail(reason);
}

// Links the unnamed file under a name; EEXIST is left to the caller.
bool AtomicFileWriter::LinkUnnamedFile(const std::string& name) {
    const std::string procPath = Format("/proc/self/fd/%d", m_descriptor);
    if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Without /proc the descriptor can still be linked where the process may.
    return errno == ENOENT && linkat(m_descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

// An unnamed file gets a hidden name first, which the rename then moves
// over the destination. A process killed between the two leaves that
// hidden copy; the next write of the same file removes it.
bool AtomicFileWriter::NameUnnamedFile(std::string& linked) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        linked = HiddenNameIn(DestinationFolder(), PathFileName(m_destination, kSystem));
        if (LinkUnnamedFile(linked))
            return true;
        if (errno != EEXIST)
            return FailErrno();
    }
    return Fail("Unable to name the new file");
}

bool AtomicFileWriter::Commit() {
    struct stat target {};
    if (stat(m_destination.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
        target.st_nlink > 1 && IsOpen())
        return CommitInPlace();
    if (!Finish()) {
        Discard();
        return false;
    }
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
    return FlushDestinationFolder();
}

// The record of the save goes after the new content, taken from the target
// as it stands now, and is on the disk with it before the copy is named
// (see InterruptedSave.h). A record written before is replaced.
bool AtomicFileWriter::WriteSaveRecord(int target) {
    if (m_failed || (!m_finished && std::fflush(m_stream) != 0))
        return m_failed ? false : FailErrno();
    std::string reason;
    if (!SaveRecord::Append(m_descriptor, m_size, target, reason))
        return Fail(reason);
    if (!FlushToDisk())
        return false;
    m_finished = true;
    return true;
}

// Gives the finished file the complete copy's name, never over another
// file; Taken when a file has that name already.
AtomicFileWriter::Naming AtomicFileWriter::NameCompleteCopy(const std::string& copy) {
    bool named = false;
    if (m_unnamed) {
        named = LinkUnnamedFile(copy);
    } else {
        named =
            renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, copy.c_str(), RENAME_NOREPLACE) == 0;
        // Where the file system cannot refuse to replace, a link can.
        if (!named && (errno == EINVAL || errno == ENOSYS) &&
            link(m_temporary.c_str(), copy.c_str()) == 0) {
            unlink(m_temporary.c_str());
            named = true;
        }
        if (named)
            m_temporary.clear();
    }
    if (named)
        return Naming::Named;
    if (errno == EEXIST)
        return Naming::Taken;
    FailErrno();
    return Naming::Failed;
}

// The copy stands complete with its record under its name. A file there
// already belongs to a save of this file that was interrupted since Open
// (it is completed first, which changes the target, so the record is taken
// again) or that is still running.
bool AtomicFileWriter::NameCompleteCopyWithRecord(const std::string& copy, int target) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!WriteSaveRecord(target))
            return false;
        switch (NameCompleteCopy(copy)) {
        case Naming::Named:
            return true;
        case Naming::Failed:
            return false;
        case Naming::Taken:
            break;
        }
        std::string reason;
        if (!CompleteInterruptedSave(m_destination, reason))
            return Fail(reason);
    }
    return Fail("The file is being saved by another program");
}

// A rename would give this name a new file and leave the other links on
// the old one, so the finished bytes are copied into the file itself. They
// stand complete beside it first (see InterruptedSave.h): a process killed
// during the copy leaves that copy, from which the next open completes the
// file. The copy goes once the file holds it, or when the file was not
// touched; a copy left by a failure in the middle completes it later.
bool AtomicFileWriter::CommitInPlace() {
    // Read as well: the record holds what the target held.
    FileDescriptor target(open(m_destination.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (target.Get() < 0 || fstat(target.Get(), &status) != 0) {
        const std::string reason = SystemErrorText(errno);
        Discard();
        return Fail(reason);
    }
    const std::string copy = CompleteCopyPath(m_destination, status);
    if (!NameCompleteCopyWithRecord(copy, target.Get())) {
        Discard();
        return false;
    }
    if (!FlushDestinationFolder()) {
        unlink(copy.c_str());
        Discard();
        return false;
    }
    std::string reason;
    CopyOutcome outcome = CopyContentInto(m_descriptor, m_size, target.Get(), Flushed(), reason);
    if (close(target.Release()) != 0 && outcome == CopyOutcome::Copied) {
        reason = SystemErrorText(errno);
        outcome = CopyOutcome::Torn;
    }
    // Removed while still held, so no other process takes it meanwhile.
    if (outcome != CopyOutcome::Torn)
        unlink(copy.c_str());
    Discard();
    return outcome == CopyOutcome::Copied || Fail(reason);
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
