#pragma once
// What a folder holds, to check that a write left no stray file behind.
#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

// Names in the folder, hidden ones included, sorted.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
