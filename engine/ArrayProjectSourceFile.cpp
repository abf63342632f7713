/*
 * Searches the owned list of project source files linearly, giving the first match. It can also
 * rebuild the list as clones of another list, or clear each file's labels.
 */
#include "engine/ArrayProjectSourceFile.h"

CProjectSourceFile* CArrayProjectSourceFile::FindByIndex(int debugIndex) const {
    for (const auto& file : *this)
        if (file->CompareDebugIndex(debugIndex) == 0)
            return file.get();
    return nullptr;
}

CProjectSourceFile* CArrayProjectSourceFile::FindByFullPath(const std::string& path) const {
    for (const auto& file : *this)
        if (file->CompareFullPath(path) == 0)
            return file.get();
    return nullptr;
}

void CArrayProjectSourceFile::CopyFrom(const CArrayProjectSourceFile& other) {
    // Copying a list onto itself returns early; otherwise DeleteAll would destroy the very files
    // that are about to be cloned.
    if (&other == this)
        return;
    DeleteAll();
    for (const auto& file : other)
        Add(file->Clone());
}

void CArrayProjectSourceFile::ReleaseLabels() {
    for (const auto& file : *this)
        file->SetLabels(nullptr);
}
