/*
 * Loads the blocks of one section of a configuration file and saves them back. Load keeps the
 * trimmed lines after the "[section]" header, up to the next line starting with '['. ParseLine
 * strips their comments, and ParseContent turns a first content line into the name of a new open
 * block, then feeds later lines to that block until it closes. Save writes the virtual header, the
 * section line, each block and the footer, and commits only at the end.
 */
#include "project/ConfigSegment.h"

#include "platform/PrintableText.h"
#include "platform/TextFileReader.h"
#include "platform/TextFileWriter.h"
#include "platform/Trim.h"

namespace {

using platform::Trim;

std::string FileFailure(const std::string& path, const std::string& reason) {
    return platform::InsertedText(path) + ": " + reason;
}

} // namespace

bool CConfigSegment::Load(const std::string& path, const std::string& section) {
    platform::TextFileReader file;
    if (!file.Open(path)) {
        SetError(FileFailure(path, file.Error()));
        return false;
    }
    // A block still open from an earlier Load, such as one that reached end of file unclosed,
    // makes every later Load fail here.
    if (m_openBlock) {
        SetError("Lingering block " + platform::InsertedText(m_openBlock->GetName()) +
                 " while loading " + platform::InsertedText(path));
        return false;
    }
    const std::string header = "[" + section + "]";
    // An empty section reads from the first line; otherwise lines are skipped until one equals the
    // header. Blocks read are added to those already held.
    bool reading = section.empty();
    std::string raw;
    while (file.ReadLine(raw)) {
        const std::string_view line = Trim(raw);
        if (line.empty())
            continue;
        if (!reading) {
            reading = line == header;
            continue;
        }
        // The next section header ends this one.
        if (line.front() == '[')
            break;
        if (!ParseLine(line)) {
            SetError(m_error.Get() + " in file " + platform::InsertedText(path));
            return false;
        }
    }
    if (file.Failed()) {
        SetError(FileFailure(path, file.Error()));
        return false;
    }
    if (m_openBlock) {
        SetError("Malformed file structure in " + platform::InsertedText(path));
        return false;
    }
    return true;
}

bool CConfigSegment::ParseLine(std::string_view line) {
    if (line.empty())
        return true;
    std::string kept;
    std::size_t position = 0;
    while (position < line.size()) {
        const auto open = line.find("/*", position);
        const auto close = line.find("*/", position);
        if (open == std::string_view::npos && close == std::string_view::npos) {
            kept += line.substr(position);
            break;
        }
        if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
            SetError("Mismatched comment set in line '" + platform::InsertedText(line) + "'");
            return false;
        }
        kept += line.substr(position, open - position);
        position = close + 2;
    }
    const std::string_view content = Trim(kept);
    return content.empty() || ParseContent(content);
}

bool CConfigSegment::ParseContent(std::string_view text) {
    if (!m_openBlock) {
        // The whole first content line becomes the name of a new block.
        m_openBlock = CreateBlock(text);
        return true;
    }
    bool closed = false;
    if (!m_openBlock->AddLine(text, &closed)) {
        platform::RelayError(m_error, *m_openBlock);
        // The failed block is discarded so it does not hold up the next Load.
        m_openBlock.reset();
        return false;
    }
    if (closed)
        m_blocks.Add(std::move(m_openBlock));
    return true;
}

std::unique_ptr<CConfigBlock> CConfigSegment::CreateBlock(std::string_view name) {
    return std::make_unique<CConfigBlock>(name);
}

// Hooks for derived segments; a false return ends Save with no message set here.
bool CConfigSegment::WriteHeader(platform::TextFileWriter&) {
    return true;
}
bool CConfigSegment::WriteFooter(platform::TextFileWriter&) {
    return true;
}

std::string CConfigSegment::FormatText(const std::string& section) const {
    std::string text;
    if (!section.empty())
        text += "[" + section + "]\n";
    // Unlike Save, this checks no name or item.
    for (const auto& block : m_blocks)
        text += block->FormatText();
    return text;
}

bool CConfigSegment::Save(const std::string& path, const std::string& section) {
    platform::TextFileWriter file;
    if (!file.Open(path)) {
        SetError(FileFailure(path, file.Error()));
        return false;
    }
    if (!WriteHeader(file))
        return false;
    if (!section.empty() && !file.Write("[" + section + "]\n")) {
        SetError(FileFailure(path, file.Error()));
        return false;
    }
    for (const auto& block : m_blocks) {
        if (!block->Write(file)) {
            SetError(FileFailure(path, block->GetError()));
            return false;
        }
    }
    if (!WriteFooter(file))
        return false;
    // Only a complete file replaces the old one.
    if (!file.Commit()) {
        SetError(FileFailure(path, file.Error()));
        return false;
    }
    return true;
}

CConfigBlock* CConfigSegment::FindBlock(const std::string& path, const std::string& section,
                                        std::string_view name) {
    // Each call reloads the file and adds its blocks to those already held. The block returned
    // stays owned by this segment.
    if (!Load(path, section))
        return nullptr;
    if (CConfigBlock* block = m_blocks.FindByName(name))
        return block;
    std::string error = "Could not find block " + platform::InsertedText(name) + " in " +
                        platform::InsertedText(path);
    if (!section.empty())
        error += " under [" + platform::InsertedText(section) + "]";
    SetError(error);
    return nullptr;
}
