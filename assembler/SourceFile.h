#pragma once
// One source file on the include stack: the main file or an included one,
// read line by line.
#include <string>
#include <sys/types.h>

#include "assembler/SourceReader.h"
#include "platform/ErrorText.h"

class CSourceLine;

// Which file on the disk a name leads to. Two names of one file (a link, a
// second spelling of the folder) have the same identity, so a file cannot
// include itself through another name.
struct SourceFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;

    bool SameFileAs(const SourceFileIdentity& other) const {
        return known && other.known && device == other.device && inode == other.inode;
    }
};

// The identity of the file a path names; not known when it cannot be read.
[[nodiscard]] SourceFileIdentity IdentifySourceFile(const std::string& path);

class CSourceFile {
public:
    CSourceFile() = default;
    CSourceFile(const CSourceFile&) = delete;
    CSourceFile& operator=(const CSourceFile&) = delete;

    // Opens path for reading; the names become the path and its last
    // component. False with the reason in the last-error text.
    [[nodiscard]] bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_file.IsOpen(); }

    // The next line into line, numbered by the line counter; the end of the
    // file sets endOfFile. Answers stop when the line reported an error at
    // the error limit, or when the file could not be read (then ReadFailed
    // is true and GetError tells why).
    Flow ReadLine(CSourceLine& line, bool& endOfFile);
    [[nodiscard]] bool ReadFailed() const { return m_file.Failed(); }

    void SetRequestedName(const std::string& name) { m_requestedName = name; }
    const std::string& GetRequestedName() const { return m_requestedName; }
    void SetReturnDirectory(const std::string& folder) { m_returnDirectory = folder; }
    const std::string& GetReturnDirectory() const { return m_returnDirectory; }
    // The bare file name shown in messages.
    const std::string& GetName() const { return m_name; }
    // The full path under which the file was opened.
    const std::string& GetPath() const { return m_path; }
    bool IsPath(const std::string& path) const { return m_path == path; }
    const SourceFileIdentity& GetIdentity() const { return m_identity; }
    // Number of the next line to read (1 after opening).
    int GetLineCounter() const { return m_lineCounter; }
    void SetMainFile(bool mainFile) { m_mainFile = mainFile; }
    bool IsMainFile() const { return m_mainFile; }
    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    platform::ErrorText m_error;
    std::string m_requestedName;
    std::string m_name;
    std::string m_path;
    CSourceReader m_file;
    int m_lineCounter = 1;
    std::string m_returnDirectory;
    bool m_mainFile = false;
    SourceFileIdentity m_identity;
};
