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
#include <utility>
#include <vector>

#include "assembler/SourceFile.h"
#include "platform/ErrorText.h"
#include "platform/IncludeSearch.h"
#include "platform/OwningArray.h"

class CArraySourceFile : public COwningArray<CSourceFile> {
public:
    // Include files open at a time beside the main file: each level holds a
    // file and a reading of it on the way, so a chain of includes must end
    // long before the process's stack or descriptors do.
    static constexpr int kMaxIncludeDepth = 64;

    CArraySourceFile() = default;
    ~CArraySourceFile();

    // The process's current folder becomes the start-up folder and the
    // search's current folder. False when it cannot be read.
    [[nodiscard]] bool RecordStartDirectory();
    // An absolute folder, in -i order.
    void AddIncludeFolder(const std::string& folder);

    // The include search (platform::FindIncludeFile) from this stack: its
    // current folder, the start-up folder, the include folders and the
    // folder of the file on top; the folder where name was found becomes
    // current. Not found: the current folder is what it was and false.
    [[nodiscard]] bool FindFile(const std::string& name, std::string& fullPath);
    // Search, refuse a file already on the stack, open, push. Null with the
    // reason in the last-error text.
    [[nodiscard]] CSourceFile* OpenFile(const std::string& name);
    // Returns to the folder that was current before the file was searched,
    // closes it and removes it from the stack.
    void CloseFile(CSourceFile* file);
    void RestoreStartDirectory();
    [[nodiscard]] CSourceFile* FindByPath(const std::string& path) const;
    // The open file that is the same file on the disk, whatever its name.
    [[nodiscard]] CSourceFile* FindByIdentity(const SourceFileIdentity& identity) const;
    // The full path of a file this run has read (open now or before) that is
    // the same file on the disk as path, or "" when there is none.
    [[nodiscard]] std::string FindReadFile(const std::string& path) const;
    void RemoveAll();

    const std::string& GetStartDirectory() const { return m_startDirectory; }
    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    // Where the search looks now; the including folder is that of the file
    // on top of the stack ("" for none).
    [[nodiscard]] platform::IncludeSearchFolders SearchFolders() const;

    platform::ErrorText m_error;
    // Every file opened in this run, with the path it was opened under.
    std::vector<std::pair<SourceFileIdentity, std::string>> m_readFiles;
    std::vector<std::string> m_includeFolders;
    std::string m_startDirectory;
    std::string m_previousDirectory;
    std::string m_currentDirectory;
};
