#pragma once
// The include folders, the start-up folder and the stack of open source
// files (the main file at the bottom).
//
// The search for a file looks in the "current folder" first, and a file found
// in an include folder makes that folder current until it is closed, so that
// the files it includes are looked for beside it first. That current folder
// is kept here rather than in the process, so nothing else in the process
// sees it change.
#include <memory>
#include <string>
#include <vector>

#include "assembler/SourceFile.h"
#include "platform/ErrorText.h"

class CArraySourceFile {
public:
    CArraySourceFile() = default;
    ~CArraySourceFile();
    CArraySourceFile(const CArraySourceFile&) = delete;
    CArraySourceFile& operator=(const CArraySourceFile&) = delete;

    // The process's current folder becomes the start-up folder and the
    // search's current folder. False when it cannot be read.
    bool RecordStartDirectory();
    // An absolute folder, in -i order.
    void AddIncludeFolder(const std::string& folder);
    const std::vector<std::string>& GetIncludeFolders() const { return m_includeFolders; }

    // Looks for name in the current folder, the start-up folder and the
    // include folders, in this order; the folder where it was found becomes
    // current. Not found: the current folder is what it was and false.
    bool FindFile(const std::string& name, std::string& fullPath);
    // Search, refuse a file already on the stack, open, push. Null with the
    // reason in the last-error text.
    CSourceFile* OpenFile(const std::string& name);
    // Returns to the folder that was current before the file was searched,
    // closes it and removes it from the stack.
    void CloseFile(CSourceFile* file);
    void RestoreStartDirectory();
    CSourceFile* FindByPath(const std::string& path) const;
    // The open file that is the same file on the disk, whatever its name.
    CSourceFile* FindByIdentity(const SourceFileIdentity& identity) const;
    void RemoveAll();

    int GetSize() const { return static_cast<int>(m_files.size()); }
    CSourceFile* GetAt(int index) const { return m_files[static_cast<std::size_t>(index)].get(); }
    const std::string& GetStartDirectory() const { return m_startDirectory; }
    const std::string& GetCurrentDirectory() const { return m_currentDirectory; }
    // Copies the last-error text out and empties it.
    std::string GetError() { return m_lastError.Take(); }

private:
    // The file that name leads to from folder, or "" when there is none.
    std::string LookIn(const std::string& folder, const std::string& name) const;

    std::vector<std::unique_ptr<CSourceFile>> m_files;
    platform::ErrorText m_lastError;
    std::vector<std::string> m_includeFolders;
    std::string m_startDirectory;
    std::string m_previousDirectory;
    std::string m_currentDirectory;
};

// Resolves path component by component; a component missing under its exact
// name is replaced by the one entry of its folder whose name differs only in
// letter case (sources written where names ignore case). "" when a component
// is missing or ambiguous.
std::string ResolvePathIgnoringCase(const std::string& path);
