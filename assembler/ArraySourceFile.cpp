#include "assembler/ArraySourceFile.h"

#include <cerrno>
#include <dirent.h>
#include <unistd.h>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/Format.h"
#include "platform/Path.h"

namespace {

// The process's current folder; false when it cannot be read (it was
// removed, or a folder above it cannot be searched).
bool ReadCurrentDirectory(std::string& folder) {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return false;
        buffer.resize(buffer.size() * 2);
    }
    folder = buffer.data();
    return true;
}

bool Exists(const std::string& path) {
    return platform::GetFileStatus(path).exists;
}

// The one entry of folder named like component apart from letter case.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& component) {
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr)
        return std::string();
    std::string match;
    int matches = 0;
    while (const dirent* entry = ::readdir(directory)) {
        if (platform::AsciiEqualNoCase(entry->d_name, component)) {
            match = entry->d_name;
            ++matches;
        }
    }
    ::closedir(directory);
    return matches == 1 ? match : std::string();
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

std::string CArraySourceFile::LookIn(const std::string& folder, const std::string& name) const {
    const std::string path = platform::JoinPath(folder, name);
    if (Exists(path))
        return path;
    return ResolvePathIgnoringCase(path);
}

bool CArraySourceFile::FindFile(const std::string& name, std::string& fullPath) {
    m_previousDirectory = m_currentDirectory;
    fullPath = LookIn(m_currentDirectory, name);
    if (!fullPath.empty())
        return true;
    fullPath = LookIn(m_startDirectory, name);
    if (!fullPath.empty()) {
        m_currentDirectory = m_startDirectory;
        return true;
    }
    for (const std::string& folder : m_includeFolders) {
        fullPath = LookIn(folder, name);
        if (!fullPath.empty()) {
            m_currentDirectory = folder;
            return true;
        }
    }
    // A file beside the one that includes it is found wherever the run
    // started; it comes last, so a file found before is found where it was.
    if (!IsEmpty()) {
        const std::string folder = platform::PathDirectory(GetAt(GetSize() - 1)->GetPath());
        fullPath = LookIn(folder, name);
        if (!fullPath.empty()) {
            m_currentDirectory = folder;
            return true;
        }
    }
    m_currentDirectory = m_previousDirectory;
    return false;
}

CSourceFile* CArraySourceFile::OpenFile(const std::string& name) {
    const std::string slashed = platform::NormalizePath(name);
    std::string fullPath;
    if (slashed.empty() || !FindFile(slashed, fullPath)) {
        m_error.Set(platform::Format("Unable to find file '%s'", name.c_str()));
        return nullptr;
    }
    // The search may have made another folder current; a refused file must
    // leave the search where it was.
    const std::string returnDirectory = m_previousDirectory;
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
    m_readFiles.emplace_back(file->GetIdentity(), fullPath);
    file->SetRequestedName(name);
    file->SetReturnDirectory(returnDirectory);
    return GetAt(Add(std::move(file)));
}

void CArraySourceFile::CloseFile(CSourceFile* file) {
    const std::unique_ptr<CSourceFile> closed = Remove(file);
    if (!closed)
        return;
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
    for (int index = GetSize() - 1; index >= 0; --index)
        GetAt(index)->Close();
    DeleteAll();
}
