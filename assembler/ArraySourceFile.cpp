/*
 * Keeps the stack of open source files and its own current folder for the include search, leaving
 * the process's folder untouched. RecordStartDirectory must run first: it sets the start-up,
 * previous and current folders from the process. OpenFile searches for a file, which may move the
 * current folder to where the file was found. It then refuses a file already on the stack under
 * any name, and pushes the file together with the folder to return to. CloseFile pops the file and
 * goes back to that folder. Every file opened is remembered with its path, so FindReadFile can
 * answer later.
 */
#include "assembler/ArraySourceFile.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

#include "platform/Format.h"
#include "platform/IncludeSearch.h"
#include "platform/Path.h"

namespace {

// The process's current folder; false when it cannot be read (it was
// removed, or a folder above it cannot be searched).
bool ReadCurrentDirectory(std::string& folder) {
    // getcwd fails with ERANGE when the buffer is too short, so the buffer doubles (4096, 8192,
    // ...) until the path fits; any other error ends the read.
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return false;
        buffer.resize(buffer.size() * 2);
    }
    folder = buffer.data();
    return true;
}

} // namespace

CArraySourceFile::~CArraySourceFile() {
    RemoveAll();
}

bool CArraySourceFile::RecordStartDirectory() {
    std::string current;
    if (!ReadCurrentDirectory(current)) {
        m_error.Set("Unable to get current directory");
        return false;
    }
    m_startDirectory = current;
    m_previousDirectory = current;
    m_currentDirectory = current;
    return true;
}

void CArraySourceFile::AddIncludeFolder(const std::string& folder) {
    m_includeFolders.push_back(folder);
}

platform::IncludeSearchFolders CArraySourceFile::SearchFolders() const {
    return {m_currentDirectory, m_startDirectory, m_includeFolders,
            IsEmpty() ? std::string() : platform::PathDirectory(GetAt(GetSize() - 1)->GetPath())};
}

bool CArraySourceFile::FindFile(const std::string& name, std::string& fullPath) {
    // The folder that was current before this search is kept, so that OpenFile can undo any move
    // the search makes.
    m_previousDirectory = m_currentDirectory;
    fullPath = platform::FindIncludeFile(name, SearchFolders(), m_currentDirectory);
    return !fullPath.empty();
}

CSourceFile* CArraySourceFile::OpenFile(const std::string& name) {
    const std::string slashed = platform::NormalizePath(name);
    std::string fullPath;
    // A name that normalizes to empty skips the search and is reported as not found, with no
    // reason attached.
    if (slashed.empty() || !FindFile(slashed, fullPath)) {
        // A name that is there but cannot be reached (a loop of symbolic
        // links, a folder that may not be searched) is told by its reason.
        const std::string reason =
            slashed.empty() ? std::string()
                            : platform::UnreachableIncludeReason(slashed, SearchFolders());
        m_error.Set(reason.empty() ? platform::Format("Unable to find file '%s'", name.c_str())
                                   : platform::Format("Unable to open file '%s': %s", name.c_str(),
                                                      reason.c_str()));
        return nullptr;
    }
    // The search may have made another folder current; a refused file must
    // leave the search where it was.
    const std::string returnDirectory = m_previousDirectory;
    // The file is refused when it is on the stack under the same path, or when it is the same file
    // on the disk reached by another path; either way an include loop cannot start.
    if (FindByPath(fullPath) != nullptr ||
        FindByIdentity(IdentifySourceFile(fullPath)) != nullptr) {
        m_currentDirectory = returnDirectory;
        m_error.Set(platform::Format("File '%s' already on include stack", name.c_str()));
        return nullptr;
    }
    auto file = std::make_unique<CSourceFile>();
    if (!file->Open(fullPath)) {
        m_currentDirectory = returnDirectory;
        m_error.Set(platform::Format("Unable to open file '%s': %s", name.c_str(),
                                     file->GetError().c_str()));
        return nullptr;
    }
    // The file is recorded only once it has opened, so FindReadFile never returns a path that
    // could not be opened.
    m_readFiles.emplace_back(file->GetIdentity(), fullPath);
    file->SetRequestedName(name);
    file->SetReturnDirectory(returnDirectory);
    return GetAt(Add(std::move(file)));
}

void CArraySourceFile::CloseFile(CSourceFile* file) {
    const std::unique_ptr<CSourceFile> closed = Remove(file);
    if (!closed)
        return;
    // A pointer that is not on the stack gives an empty result, and nothing changes.
    m_currentDirectory = closed->GetReturnDirectory();
    closed->Close();
}

void CArraySourceFile::RestoreStartDirectory() {
    m_currentDirectory = m_startDirectory;
}

CSourceFile* CArraySourceFile::FindByPath(const std::string& path) const {
    for (const auto& file : *this)
        if (file->IsPath(path))
            return file.get();
    return nullptr;
}

CSourceFile* CArraySourceFile::FindByIdentity(const SourceFileIdentity& identity) const {
    for (const auto& file : *this)
        if (file->GetIdentity().SameFileAs(identity))
            return file.get();
    return nullptr;
}

std::string CArraySourceFile::FindReadFile(const std::string& path) const {
    const SourceFileIdentity identity = IdentifySourceFile(path);
    for (const auto& [read, readPath] : m_readFiles)
        if (read.SameFileAs(identity))
            return readPath;
    return std::string();
}

void CArraySourceFile::RemoveAll() {
    // Files close from the top down, so the main file closes last.
    for (int index = GetSize() - 1; index >= 0; --index)
        GetAt(index)->Close();
    DeleteAll();
}
