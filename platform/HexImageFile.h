#pragma once
// A program image file: a path and, while open, the image's blocks. The file
// kinds supply how the blocks are read from and written to disk.
//
// Reading: Open(path, kOpenRead), GetBlock(0 .. GetBlockCount() - 1), Close().
// Writing: Open(path, kOpenWrite), AddData(...) per stretch, Save(), Close().
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ArrayHexBlock.h"
#include "platform/ErrorText.h"

class CHexImageFile {
public:
    static constexpr int kOpenWrite = 0;
    static constexpr int kOpenRead = 1;

    CHexImageFile() = default;
    virtual ~CHexImageFile() = default;
    CHexImageFile(const CHexImageFile&) = delete;
    CHexImageFile& operator=(const CHexImageFile&) = delete;

    // Starts a new block list for the path; kOpenRead reads the file into it
    // at once and, when that fails, leaves the file closed and returns false.
    [[nodiscard]] bool Open(const std::string& path, int mode);
    // Does nothing when not open.
    void Close();
    bool IsOpen() const { return m_blocks != nullptr; }

    [[nodiscard]] bool AddData(const std::uint8_t* data, std::uint32_t address,
                               std::uint32_t count);
    [[nodiscard]] bool Save() { return Write(); }

    // 0 when closed.
    int GetBlockCount() const;
    // nullptr when closed or outside 0 to count - 1.
    CHexBlock* GetBlock(int index) const;

    const std::string& GetPath() const { return m_path; }
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

protected:
    [[nodiscard]] virtual bool Write() = 0;
    [[nodiscard]] virtual bool Read() = 0;
    // Called by Close before the blocks are released.
    virtual void OnClose() = 0;

    CArrayHexBlock* Blocks() const { return m_blocks.get(); }
    void SetError(std::string text) { m_error.Set(std::move(text)); }

private:
    bool CriticalError(const char* operation, const char* failure);

    std::string m_path;
    platform::ErrorText m_error;
    std::unique_ptr<CArrayHexBlock> m_blocks;
};
