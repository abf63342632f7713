#pragma once
// The source files of a project in project order; the list owns them.
// Look-ups give the first match.
#include <memory>
#include <string>
#include <vector>

#include "engine/ProjectSourceFile.h"

class CArrayProjectSourceFile {
public:
    CArrayProjectSourceFile() = default;
    CArrayProjectSourceFile(const CArrayProjectSourceFile&) = delete;
    CArrayProjectSourceFile& operator=(const CArrayProjectSourceFile&) = delete;

    int GetSize() const { return static_cast<int>(m_files.size()); }
    // nullptr outside 0 to size - 1.
    CProjectSourceFile* GetAt(int index) const;
    // Takes the file over and gives its index.
    int Add(std::unique_ptr<CProjectSourceFile> file);
    void DeleteAll() { m_files.clear(); }

    CProjectSourceFile* FindByIndex(int debugIndex) const;
    CProjectSourceFile* FindByName(const std::string& name) const;
    CProjectSourceFile* FindByFullPath(const std::string& path) const;

    // Replaces the list by clones of other's files, in order.
    void CopyFrom(const CArrayProjectSourceFile& other);
    // Deletes the file and its slot; false (nothing deleted) when it is not in the list.
    bool Remove(const CProjectSourceFile* file);
    // Every file drops its cached labels.
    void ReleaseLabels();

private:
    std::vector<std::unique_ptr<CProjectSourceFile>> m_files;
};
