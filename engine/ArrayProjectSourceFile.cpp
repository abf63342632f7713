#include "engine/ArrayProjectSourceFile.h"

#include <algorithm>

CProjectSourceFile* CArrayProjectSourceFile::GetAt(int index) const {
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_files[static_cast<std::size_t>(index)].get();
}

int CArrayProjectSourceFile::Add(std::unique_ptr<CProjectSourceFile> file) {
    if (!file)
        return -1;
    m_files.push_back(std::move(file));
    return GetSize() - 1;
}

CProjectSourceFile* CArrayProjectSourceFile::FindByIndex(int debugIndex) const {
    for (const auto& file : m_files)
        if (file->CompareDebugIndex(debugIndex) == 0)
            return file.get();
    return nullptr;
}

CProjectSourceFile* CArrayProjectSourceFile::FindByName(const std::string& name) const {
    for (const auto& file : m_files)
        if (file->CompareName(name) == 0)
            return file.get();
    return nullptr;
}

CProjectSourceFile* CArrayProjectSourceFile::FindByFullPath(const std::string& path) const {
    for (const auto& file : m_files)
        if (file->CompareFullPath(path) == 0)
            return file.get();
    return nullptr;
}

void CArrayProjectSourceFile::CopyFrom(const CArrayProjectSourceFile& other) {
    if (&other == this)
        return;
    DeleteAll();
    for (const auto& file : other.m_files)
        m_files.push_back(file->Clone());
}

bool CArrayProjectSourceFile::Remove(const CProjectSourceFile* file) {
    const auto found = std::find_if(m_files.begin(), m_files.end(),
                                    [file](const auto& held) { return held.get() == file; });
    if (found == m_files.end())
        return false;
    m_files.erase(found);
    return true;
}

void CArrayProjectSourceFile::ReleaseLabels() {
    for (const auto& file : m_files)
        file->SetLabels(nullptr);
}
