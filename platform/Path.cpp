/*
 * Implements lexical path handling on top of POSIX calls. NormalizePath splits a path on "/" and
 * rebuilds it, and JoinPath and AbsolutePath pass their results through it, so every joined path
 * comes back normalised. The name parts (folder, file name, extension, title) are found from the
 * last separator or dot, without touching the disk. The file functions wrap getcwd, chdir, stat,
 * open and mkostemp, and report a failure as the SystemErrorText of errno in an error
 * out-parameter.
 */
#include "platform/Path.h"

#include "platform/InterruptedSave.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Empty pieces from a leading, doubled or trailing "/" are skipped, so "/a//b/" gives "a" and "b".
// The views point into path, so path must outlive them.
std::vector<std::string_view> SplitComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::size_t stop = end == std::string_view::npos ? path.size() : end;
        if (stop > start)
            parts.push_back(path.substr(start, stop - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

const char* Separators(Backslash backslash) {
    return backslash == Backslash::Separator ? "/\\" : "/";
}

} // namespace

std::string NormalizePath(std::string_view input, Backslash backslash) {
    if (input.empty())
        return std::string();
    std::string path(input);
    if (backslash == Backslash::Separator)
        for (char& c : path)
            if (c == '\\')
                c = '/';
    // This is tested after backslashes have become "/", so with Separator "\x" counts as absolute.
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> kept;
    for (std::string_view part : SplitComponents(path)) {
        if (part == ".")
            continue;
        // ".." cancels the last real component. When there is none, or the last one is itself
        // "..", a relative path keeps the ".." and an absolute one drops it. For example,
        // "a/../../b" gives "../b" and "/../b" gives "/b".
        if (part == "..") {
            if (!kept.empty() && kept.back() != "..")
                kept.pop_back();
            else if (!absolute)
                kept.push_back(part);
            continue;
        }
        kept.push_back(part);
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            result += '/';
        result += kept[i];
    }
    // An absolute result always keeps "/", so only a relative path can collapse to nothing, as
    // "a/.." does, and become ".".
    if (result.empty())
        result = ".";
    return result;
}

bool IsAbsolutePath(std::string_view path, Backslash backslash) {
    return !path.empty() &&
           (path.front() == '/' || (path.front() == '\\' && backslash == Backslash::Separator));
}

std::string JoinPath(std::string_view base, std::string_view path, Backslash backslash) {
    // When base is empty, path is taken alone; an empty path with an empty base stays "".
    if (IsAbsolutePath(path, backslash) || base.empty())
        return NormalizePath(path, backslash);
    if (path.empty())
        return NormalizePath(base, backslash);
    std::string joined(base);
    joined += '/';
    joined += path;
    return NormalizePath(joined, backslash);
}

std::string AbsolutePath(std::string_view path, Backslash backslash) {
    // If the current folder cannot be read, CurrentDirectory gives "" and JoinPath falls back to
    // path alone.
    return JoinPath(CurrentDirectory(), path, backslash);
}

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    // getcwd fails with ERANGE while the buffer is too short, so the buffer doubles from 4096
    // until the name fits. Any other error gives "".
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

bool ChangeDirectory(const std::string& path, std::string& error) {
    if (chdir(path.c_str()) != 0) {
        error = SystemErrorText(errno);
        return false;
    }
    return true;
}

std::string PathDirectory(std::string_view path, Backslash backslash) {
    // "a/b/c" gives "a/b", "a/" gives "a", and "c" gives "".
    const std::size_t slash = path.find_last_of(Separators(backslash));
    if (slash == std::string_view::npos)
        return std::string();
    if (slash == 0)
        return std::string("/");
    return std::string(path.substr(0, slash));
}

std::string PathFileName(std::string_view path, Backslash backslash) {
    const std::size_t slash = path.find_last_of(Separators(backslash));
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

namespace {
// Offset of the extension's "." within the whole path, or npos.
std::size_t ExtensionOffset(std::string_view path) {
    // Both "/" and "\" always end the folder part here, whatever the Backslash mode. A dot at the
    // start of the name or inside the folder part is no extension: for "dir/.profile", nameStart
    // is 4 and the dot is at 4, so the result is npos.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || dot <= nameStart)
        return std::string_view::npos;
    return dot;
}
} // namespace

std::string PathExtension(std::string_view path) {
    const std::size_t dot = ExtensionOffset(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string PathFileTitle(std::string_view path) {
    const std::string name = PathFileName(path);
    // The offset is searched in the name alone, so it indexes name.
    const std::size_t dot = ExtensionOffset(name);
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string PathBelowFolder(std::string_view path, std::string_view folder) {
    // Both are paths of the system: a backslash in them is part of a name.
    const std::string full = NormalizePath(path, Backslash::Character);
    std::string base = NormalizePath(folder, Backslash::Character);
    if (!IsAbsolutePath(full, Backslash::Character) || !IsAbsolutePath(base, Backslash::Character))
        return std::string(path);
    // The trailing "/" keeps "/ab" from counting as below "/a". The size test returns the folder
    // itself unchanged. For example, "/home/u/p/x.c" below "/home/u" gives "./p/x.c".
    if (base != "/")
        base += '/';
    if (full.size() <= base.size() || full.compare(0, base.size(), base) != 0)
        return std::string(path);
    return "./" + full.substr(base.size());
}

std::string ReplaceExtension(std::string_view path, std::string_view extension) {
    const std::size_t dot = ExtensionOffset(path);
    // "a/b.txt" with ".o" gives "a/b.o", and "a/b" gives "a/b.o".
    std::string result(dot == std::string_view::npos ? path : path.substr(0, dot));
    result += extension;
    return result;
}

FileStatus GetFileStatus(const std::string& path) {
    FileStatus status;
    struct stat info {};
    // When stat fails, every field keeps its default, so exists stays false.
    if (stat(path.c_str(), &info) != 0)
        return status;
    status.exists = true;
    status.regular = S_ISREG(info.st_mode);
    status.directory = S_ISDIR(info.st_mode);
    status.size = static_cast<std::uint64_t>(info.st_size);
    status.modified = info.st_mtime;
    return status;
}

int OpenRegularFile(const std::string& path, std::string& error) {
    CompleteInterruptedSaveBeforeReading(path);
    // O_NONBLOCK makes opening a named pipe with no writer return at once. The flag is cleared
    // again once the file is known to be regular.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        error = SystemErrorText(errno);
        return -1;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        // When fstat fails, info stays zeroed, so the text is "Not a regular file".
        error = S_ISDIR(info.st_mode) ? "Is a directory" : "Not a regular file";
        close(descriptor);
        return -1;
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

bool CreateTemporaryFile(const std::string& folder, std::string_view prefix, std::string& path,
                         std::string& error) {
    // An empty folder means the current one. The template is copied into a writable buffer because
    // mkostemp replaces the six X characters in place.
    std::string pattern = folder.empty() ? std::string(".") : folder;
    if (pattern.back() != '/')
        pattern += '/';
    pattern += prefix;
    pattern += "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int descriptor = mkostemp(buffer.data(), O_CLOEXEC);
    if (descriptor < 0) {
        error = SystemErrorText(errno);
        return false;
    }
    // Only the name is wanted, so the descriptor is closed and the empty file stays on disk until
    // it is removed.
    close(descriptor);
    path.assign(buffer.data());
    return true;
}

bool RemoveFile(const std::string& path) {
    return std::remove(path.c_str()) == 0;
}

} // namespace platform
