#pragma once
// The most-recently-used file list of the File menu: up to eight full paths,
// the newest first, each at most once (paths compare exactly). It is read
// from the profile's "Recent File List" section at start-up, entries "File1"
// to "File8" (missing or empty entries are skipped), and written back there
// at exit in the same form.
#include <string>
#include <vector>

class CRecentFileList {
public:
    static constexpr int kMaxSize = 8;
    static constexpr const char* kSection = "Recent File List";

    // Moves path (made absolute) to the top, dropping the oldest entry when
    // the list is full; an empty path is ignored.
    void Add(const std::string& path);
    // Drops path when the list holds it.
    void Remove(const std::string& path);

    int GetCount() const { return static_cast<int>(m_paths.size()); }
    // Newest first.
    const std::vector<std::string>& GetPaths() const { return m_paths; }
    // The path at index, empty beyond the count.
    std::string GetPath(int index) const;

    // Replaces the list by the profile's entries.
    void ReadList();
    // Writes the entries as "File1" onwards; entries of the profile beyond
    // them are emptied. A path the profile cannot hold on one line is left
    // out.
    void WriteList() const;

    // "File1" .. "File8".
    static std::string EntryName(int index);

private:
    std::vector<std::string> m_paths;
};
