/*
 * Opens source files for reading line by line, numbers their lines, and records each file's device
 * and inode so that one file reached under two names can be recognized.
 */
#include "assembler/SourceFile.h"

#include <sys/stat.h>

#include "assembler/SourceLine.h"
#include "platform/Path.h"

SourceFileIdentity IdentifySourceFile(const std::string& path) {
    SourceFileIdentity identity;
    struct stat status {};
    // When stat fails the identity stays unknown, and SameFileAs then matches nothing.
    if (::stat(path.c_str(), &status) == 0) {
        identity.device = status.st_dev;
        identity.inode = status.st_ino;
        identity.known = true;
    }
    return identity;
}

bool CSourceFile::Open(const std::string& path) {
    // Reopening restarts the numbering at 1, whatever the previous file had read.
    Close();
    m_lineCounter = 1;
    // Opening a named pipe for reading waits for a writer; only regular
    // files are sources, so anything else is refused before it is opened.
    const platform::FileStatus status = platform::GetFileStatus(path);
    if (!status.regular) {
        m_error.Set(status.directory ? "Is a directory" : "Not a regular file");
        return false;
    }
    if (!m_file.Open(path)) {
        m_error.Set(m_file.Error());
        return false;
    }
    // The requested name starts as the bare file name until SetRequestedName replaces it.
    m_name = platform::PathFileName(path);
    m_requestedName = m_name;
    m_path = path;
    m_identity = IdentifySourceFile(path);
    return true;
}

void CSourceFile::Close() {
    m_file.Close();
}

Flow CSourceFile::ReadLine(CSourceLine& line, bool& endOfFile) {
    endOfFile = false;
    // The counter advances on every call, including the one that meets the end of the file.
    const int number = m_lineCounter++;
    line.SetMainFile(m_mainFile);
    const Flow goOn = line.Read(m_file, number, endOfFile);
    if (m_file.Failed()) {
        m_error.Set(m_file.Error());
        return Flow::Stop;
    }
    line.SetMainFile(m_mainFile);
    return goOn;
}
