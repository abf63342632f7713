#pragma once
// A configuration file, or one [section] of it, as a list of named blocks.
// The installation's processor definitions and the projects' linker command
// files are written in this grammar.
#include "platform/ErrorText.h"
#include "project/ArrayConfigBlock.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class TextFileWriter;
}

class CConfigSegment {
public:
    CConfigSegment() = default;
    virtual ~CConfigSegment() = default;
    CConfigSegment(const CConfigSegment&) = delete;
    CConfigSegment& operator=(const CConfigSegment&) = delete;

    // Appends the blocks of the file (section empty: the whole file up to its
    // first "[" line; otherwise the lines under "[section]").
    [[nodiscard]] bool Load(const std::string& path, const std::string& section = std::string());
    // Replaces the file with this segment (under a "[section]" line when one is given).
    [[nodiscard]] bool Save(const std::string& path, const std::string& section = std::string());
    // Load, then the first block of that name; null with the reason otherwise.
    [[nodiscard]] CConfigBlock* FindBlock(const std::string& path, const std::string& section,
                                          std::string_view name);

    CArrayConfigBlock& GetBlocks() { return m_blocks; }
    const CArrayConfigBlock& GetBlocks() const { return m_blocks; }
    // The text that Save writes.
    std::string FormatText(const std::string& section = std::string()) const;

    // Copies the last error out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

    virtual std::unique_ptr<CConfigBlock> CreateBlock(std::string_view name);
    [[nodiscard]] virtual bool ParseContent(std::string_view text);
    [[nodiscard]] virtual bool ParseLine(std::string_view line);
    [[nodiscard]] virtual bool WriteHeader(platform::TextFileWriter& file);
    [[nodiscard]] virtual bool WriteFooter(platform::TextFileWriter& file);

protected:
    void SetError(std::string text) { m_error.Set(std::move(text)); }

private:
    CArrayConfigBlock m_blocks;
    platform::ErrorText m_error;
    // The block being read; a block left open by a failed load makes the
    // segment refuse further loads.
    std::unique_ptr<CConfigBlock> m_openBlock;
};
