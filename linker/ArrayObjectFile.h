#pragma once
// Every object file of the link, in command-line order; owns them.
#include <memory>
#include <string>
#include <vector>

#include "linker/ObjectFile.h"
#include "platform/ErrorText.h"

namespace platform {
class TextFileWriter;
}

class CArrayObjectFile {
public:
    void Add(std::unique_ptr<CObjectFile> file) { m_files.push_back(std::move(file)); }
    std::size_t GetSize() const { return m_files.size(); }
    CObjectFile* GetAt(std::size_t index) const { return m_files[index].get(); }
    void DeleteAll() { m_files.clear(); }

    // The debug-information sections after [TextFile]: [SourceFiles],
    // [Registers], [TypedLabels], [Dependencies], [LineNumbers].
    bool WriteDebugInfo(platform::TextFileWriter& file) const;

    void GetError(std::string& out) const { out = m_error.Get(); }

private:
    std::vector<std::unique_ptr<CObjectFile>> m_files;
    platform::ErrorText m_error;
};
