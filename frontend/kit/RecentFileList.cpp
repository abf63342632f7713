/*
 * Keeps recently used paths newest first, without duplicates and at most kMaxSize long. They are
 * mirrored in the profile section as numbered entries File1, File2 and so on. ReadList rebuilds
 * the list from those entries, and WriteList writes it back and clears any leftovers.
 */
#include "frontend/kit/RecentFileList.h"

#include "platform/Path.h"
#include "project/Registry.h"

#include <algorithm>

void CRecentFileList::Add(const std::string& path) {
    if (path.empty())
        return;
    // The path is made absolute before Remove, so an earlier entry for the same full path is
    // dropped and the path moves to the front.
    const std::string full = platform::AbsolutePath(path, platform::Backslash::Character);
    Remove(full);
    m_paths.insert(m_paths.begin(), full);
    if (GetCount() > kMaxSize)
        m_paths.resize(kMaxSize);
}

void CRecentFileList::Remove(const std::string& path) {
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
}

std::string CRecentFileList::GetPath(int index) const {
    return index >= 0 && index < GetCount() ? m_paths[static_cast<std::size_t>(index)]
                                            : std::string();
}

std::string CRecentFileList::EntryName(int index) {
    return "File" + std::to_string(index + 1);
}

void CRecentFileList::ReadList() {
    m_paths.clear();
    for (int i = 0; i < kMaxSize; ++i) {
        std::string path;
        // Missing or empty entries are skipped and a path already seen is not added twice, so gaps
        // in the numbering close up.
        if (!CRegistry::ReadProfileString(kSection, EntryName(i), path) || path.empty())
            continue;
        if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(std::move(path));
    }
}

void CRecentFileList::WriteList() const {
    // entry advances only on a successful write, so skipped paths leave no gap. Later entries that
    // still hold a path are then cleared: three paths written over five stored entries clear File4
    // and File5.
    int entry = 0;
    for (const std::string& path : m_paths) {
        // A line break would end the entry and start another one.
        if (path.find_first_of("\r\n") == std::string::npos &&
            CRegistry::WriteProfileString(kSection, EntryName(entry), path))
            ++entry;
    }
    for (; entry < kMaxSize; ++entry) {
        std::string old;
        if (CRegistry::ReadProfileString(kSection, EntryName(entry), old) && !old.empty())
            (void)CRegistry::WriteProfileString(kSection, EntryName(entry), std::string());
    }
}
