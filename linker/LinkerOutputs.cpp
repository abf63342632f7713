// The four outputs of the linker: text hex image, Intel hex image, map file
// and debug-information file, each written through a temporary file beside
// its target that replaces it only when complete.
#include "linker/LinkerMSP430.h"

#include <algorithm>

#include "linker/ArrayCommandSection.h"
#include "linker/ArrayMemoryRange.h"
#include "linker/ArrayObjectFile.h"
#include "linker/ArrayObjectSymbol.h"
#include "linker/IntelHexFile.h"
#include "linker/LinkerMessages.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/PathConversion.h"
#include "platform/TextFile.h"
#include "platform/TextHexFile.h"
#include "platform/TimeFormat.h"

namespace {

constexpr const char* kMapRule = "********************************************************";
constexpr const char* kMapTitle = "MSP430 COFF Linker v.0.0.2 07-May-02";

std::string WithForwardSlashes(std::string_view name) {
    std::string text(name);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// The name as the user reads it in the map and the debug information:
// relative to the current folder.
std::string RelativeName(const std::string& path) {
    if (path.empty())
        return path;
    CPathConversion conversion;
    std::string relative;
    conversion.MakeRelative(relative, path);
    return relative;
}

} // namespace

std::string CLinkerMSP430::DeriveOutputName(std::string_view outputName,
                                            std::string_view extension) {
    // A "." in a folder name is no extension.
    const std::string name = WithForwardSlashes(outputName);
    const std::size_t slash = name.rfind('/');
    const std::size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = name.rfind('.');
    std::string derived =
        dot != std::string::npos && dot >= componentStart ? name.substr(0, dot) : name;
    derived += extension;
    return derived;
}

bool CLinkerMSP430::ResolveOutputPath(std::string& out, const std::string& name,
                                      const char* extension, const char* kind) {
    out.clear();
    const std::string fileName =
        name.empty() ? DeriveOutputName(m_outputName, extension) : WithForwardSlashes(name);
    const std::string fullPath =
        fileName.empty() ? std::string() : platform::AbsolutePath(fileName);
    if (fullPath.empty() || platform::PathFileName(fullPath).empty()) {
        m_error.Set(
            platform::Format("Unable to find absolute path for %s file '%s'", kind, name.c_str()));
        return false;
    }
    out = fullPath;
    return true;
}

bool CLinkerMSP430::ResolveWriterPath(std::string& out, const std::string& name,
                                      const char* extension, const char* kind) {
    if (ResolveOutputPath(out, name, extension, kind))
        return true;
    // Going on with the empty path makes the open fail with its own text.
    return !ShouldStop(ReportError(LinkerCode::kArgument, m_error.Get()));
}

bool CLinkerMSP430::WriteImage(bool given, std::string& path, const std::string& name,
                               const char* extension, const char* kind, bool intel) {
    if (!given)
        return true;
    if (!ResolveWriterPath(path, name, extension, kind))
        return false;
    std::unique_ptr<CHexImageFile> image;
    if (intel)
        image = std::make_unique<CIntelHexFile>();
    else
        image = std::make_unique<CTextHexFile>();
    if (!image->Open(path, CHexImageFile::kOpenWrite))
        return platform::RelayError(m_error, *image);
    if (!m_sectionEntries->ExtractImage(*image)) {
        image->Close();
        return platform::RelayError(m_error, *m_sectionEntries);
    }
    const bool saved = image->Save() || platform::RelayError(m_error, *image);
    image->Close();
    return saved;
}

bool CLinkerMSP430::WriteTextFile() {
    return WriteImage(m_textGiven, m_textPath, m_textName, ".txt", "text", false);
}

bool CLinkerMSP430::WriteHexFile() {
    return WriteImage(m_hexGiven, m_hexPath, m_hexName, ".hex", "hex", true);
}

bool CLinkerMSP430::WriteMapFile(CArrayObjectSymbol& globals) {
    if (!m_mapGiven)
        return true;
    if (!ResolveWriterPath(m_mapPath, m_mapName, ".map", "map"))
        return false;
    platform::TextFileWriter file;
    if (!file.Open(m_mapPath, platform::LineEnd::CRLF)) {
        m_error.Set(file.Error());
        return false;
    }
    bool ok = file.WriteLine(kMapRule) && file.WriteLine(kMapTitle) && file.WriteLine(kMapRule) &&
              file.WriteLine("") &&
              file.WriteLine(platform::FormatLocalTime("Linked %Y-%m-%d at %H:%M:%S",
                                                       platform::CurrentTime())) &&
              file.WriteLine("") && file.WriteLine("Output File: " + RelativeName(m_outputName));
    if (ok && m_textGiven)
        ok = file.WriteLine("Text File:   " + RelativeName(m_textPath));
    if (ok && m_hexGiven)
        ok = file.WriteLine("Hex File:    " + RelativeName(m_hexPath));
    ok = ok && file.WriteLine("") && file.WriteLine("") && m_memoryRanges->WriteMap(file) &&
         m_sectionEntries->WriteMap(file) && globals.WriteMap(file) && file.Commit();
    if (!ok) {
        m_error.Set(file.Error());
        return false;
    }
    return true;
}

bool CLinkerMSP430::WriteDebugFile() {
    if (!m_debugGiven)
        return true;
    if (!ResolveWriterPath(m_debugPath, m_debugName, ".dbg", "debug"))
        return false;
    platform::TextFileWriter file;
    if (!file.Open(m_debugPath, platform::LineEnd::CRLF)) {
        m_error.Set(file.Error());
        return false;
    }
    const bool ok = file.WriteLine("[TextFile]") &&
                    file.WriteLine("Text=" + RelativeName(m_textPath)) &&
                    m_objectFiles->WriteDebugInfo(file) && file.Commit();
    if (!ok) {
        m_error.Set(file.Error());
        return false;
    }
    return true;
}
