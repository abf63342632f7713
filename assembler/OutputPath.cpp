/*
 * Checks, before any byte is written, whether a file could later be created at an output path,
 * using the system's own tests on the path and on the folder that would hold it.
 */
#include "assembler/OutputPath.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Path.h"
#include "platform/TextFile.h"

bool CheckOutputPath(const std::string& path, std::string& reason) {
    struct stat status {};
    // A path that does not exist yet passes this step; only an existing entry must be a regular
    // file.
    if (::stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            reason = "Is a directory";
            return false;
        }
        if (!S_ISREG(status.st_mode)) {
            reason = "Not a regular file";
            return false;
        }
    }
    const std::string parent = platform::PathDirectory(path);
    const std::string folder = parent.empty() ? std::string(".") : parent;
    if (::stat(folder.c_str(), &status) != 0) {
        reason = platform::SystemErrorText(errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        reason = platform::SystemErrorText(ENOTDIR);
        return false;
    }
    // Creating an entry in the folder needs both write and search permission on it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = platform::SystemErrorText(errno);
        return false;
    }
    return true;
}
