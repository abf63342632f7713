#pragma once
// A file as it stood before an operation that writes it, so that an
// operation failing half-way can put the folder back: the old bytes are
// written again, or a file that was not there is removed.
#include <cstdint>
#include <string>
#include <vector>

class CFileSnapshot {
public:
    explicit CFileSnapshot(std::string path);

    // Puts the file back as it was taken. A file that existed but could not
    // be read is left as it stands now.
    void Restore() const;

private:
    std::string m_path;
    bool m_existed = false;
    bool m_read = false;
    std::vector<std::uint8_t> m_bytes;
};
