/*
 * Captures a file's existence and bytes at construction, so Restore can later delete it or write
 * those bytes back.
 */
#include "project/FileSnapshot.h"

#include "platform/BinaryIO.h"
#include "platform/Path.h"

CFileSnapshot::CFileSnapshot(std::string path) : m_path(std::move(path)) {
    m_existed = platform::GetFileStatus(m_path).exists;
    std::string ignored;
    // A missing file is never read, so Restore only removes it.
    m_read = m_existed && platform::ReadBinaryFile(m_path, m_bytes, ignored);
}

void CFileSnapshot::Restore() const {
    std::string ignored;
    if (!m_existed)
        (void)platform::RemoveFile(m_path);
    else if (m_read)
        (void)platform::WriteBinaryFile(m_path, m_bytes, ignored);
}
