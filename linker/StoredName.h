#pragma once
// A file name from the command line, a command file or an object list as
// the linker uses and shows it: names made on Windows keep working, "\"
// separating folders as "/" does.
#include <algorithm>
#include <string>
#include <string_view>

inline std::string StoredName(std::string_view name) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
