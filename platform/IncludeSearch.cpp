#include "platform/IncludeSearch.h"

#include "platform/AsciiCase.h"
#include "platform/Path.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace platform {

namespace {

bool Exists(const std::string& path) {
    return GetFileStatus(path).exists;
}

// The one entry of folder named like component apart from letter case.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& component) {
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr)
        return std::string();
    std::string match;
    int matches = 0;
    while (const dirent* entry = ::readdir(directory)) {
        if (AsciiEqualNoCase(entry->d_name, component)) {
            match = entry->d_name;
            ++matches;
        }
    }
    ::closedir(directory);
    return matches == 1 ? match : std::string();
}

// The file that name leads to from folder, or "" when there is none.
std::string LookIn(const std::string& folder, const std::string& name) {
    const std::string path = JoinPath(folder, name);
    if (Exists(path))
        return path;
    return ResolvePathIgnoringCase(path);
}

// Hands visit each folder of the search in its order until it answers true.
// A file beside the one that includes it is found wherever the run started;
// it comes last, so a file found before is found where it was.
template <class Visit> void VisitInSearchOrder(const IncludeSearchFolders& folders, Visit visit) {
    if (visit(folders.current) || visit(folders.start))
        return;
    for (const std::string& folder : folders.each)
        if (visit(folder))
            return;
    if (!folders.including.empty())
        visit(folders.including);
}

} // namespace

std::string ResolvePathIgnoringCase(const std::string& path) {
    if (Exists(path))
        return path;
    std::string resolved = path.starts_with('/') ? "/" : "";
    std::string::size_type start = resolved.size();
    while (start < path.size()) {
        std::string::size_type end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        std::string candidate = resolved.empty() || resolved.ends_with('/')
                                    ? resolved + component
                                    : resolved + "/" + component;
        if (!Exists(candidate)) {
            const std::string folder = resolved.empty() ? "." : resolved;
            const std::string entry = FindEntryIgnoringCase(folder, component);
            if (entry.empty())
                return std::string();
            candidate = resolved.empty() || resolved.ends_with('/') ? resolved + entry
                                                                    : resolved + "/" + entry;
        }
        resolved = candidate;
    }
    return Exists(resolved) ? resolved : std::string();
}

std::string FindIncludeFile(const std::string& name, const IncludeSearchFolders& folders,
                            std::string& foundIn) {
    std::string found;
    VisitInSearchOrder(folders, [&](const std::string& folder) {
        found = LookIn(folder, name);
        if (found.empty())
            return false;
        foundIn = folder;
        return true;
    });
    return found;
}

std::string UnreachableIncludeReason(const std::string& name, const IncludeSearchFolders& folders) {
    std::string reason;
    VisitInSearchOrder(folders, [&](const std::string& folder) {
        struct stat status {};
        if (::stat(JoinPath(folder, name).c_str(), &status) == 0 || errno == ENOENT ||
            errno == ENOTDIR)
            return false;
        reason = SystemErrorText(errno);
        return true;
    });
    return reason;
}

} // namespace platform
