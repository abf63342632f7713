// The four outputs of the linker: text hex image, Intel hex image, map file
// and debug-information file. Each is put together in a file of its own
// beside its target, and the targets are replaced only when all of them are
// complete, so a failure leaves every old output as it was.
#include "linker/LinkerMSP430.h"

#include <sys/stat.h>

#include <array>
#include <optional>

#include "linker/ArrayCommandSection.h"
#include "linker/ArrayMemoryRange.h"
#include "linker/ArrayObjectFile.h"
#include "linker/ArrayObjectSymbol.h"
#include "linker/IntelHexFile.h"
#include "linker/LinkerMessages.h"
#include "linker/OutputFile.h"
#include "linker/StoredName.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/PathConversion.h"
#include "platform/TextFile.h"
#include "platform/TextHexFile.h"
#include "platform/TimeFormat.h"

namespace {

constexpr const char* kMapRule = "********************************************************";
constexpr const char* kMapTitle = "MSP430 COFF Linker v.0.0.2 07-May-02";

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

// A last component that names no file of its own: "out/", ".", "..".
bool NamesNoFile(std::string_view name) {
    const std::string component = platform::PathFileName(StoredName(name));
    return component.empty() || component == "." || component == "..";
}

// Which file a path names: the device and inode of an existing file (links
// followed, as the writers follow them), else the normalised full path.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;

    bool operator==(const FileIdentity& other) const {
        if (exists != other.exists)
            return false;
        return exists ? device == other.device && inode == other.inode : path == other.path;
    }
};

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity identity;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        identity.exists = true;
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
    } else {
        identity.path = platform::AbsolutePath(path);
    }
    return identity;
}

std::string Capitalised(const char* kind) {
    std::string text(kind);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = char(text[0] - 'a' + 'A');
    return text;
}

} // namespace

std::string CLinkerMSP430::DeriveOutputName(std::string_view outputName,
                                            std::string_view extension) {
    // A "." in a folder name is no extension.
    const std::string name = StoredName(outputName);
    const std::size_t slash = name.rfind('/');
    const std::size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = name.rfind('.');
    std::string derived =
        dot != std::string::npos && dot >= componentStart ? name.substr(0, dot) : name;
    derived += extension;
    return derived;
}

bool CLinkerMSP430::ResolveOutputPath(std::string& out, const std::string& name,
                                      const char* extension, const char* kind, std::string* shown) {
    out.clear();
    const bool derived = name.empty();
    const std::string fileName =
        derived ? DeriveOutputName(m_outputName, extension) : StoredName(name);
    if (shown != nullptr)
        *shown = fileName;
    // "-oobj/" would give the hidden file "obj/.map", "-mobj/" the file "obj".
    const bool namesNoFile = NamesNoFile(derived ? m_outputName : name);
    const std::string fullPath = namesNoFile ? std::string() : platform::AbsolutePath(fileName);
    if (fullPath.empty() || platform::PathFileName(fullPath).empty()) {
        m_error.Set(platform::Format("Unable to find absolute path for %s file '%s'", kind,
                                     fileName.c_str()));
        return false;
    }
    out = fullPath;
    return true;
}

Flow CLinkerMSP430::ResolveWriterPath(std::string& out, std::string& shown, const std::string& name,
                                      const char* extension, const char* kind) {
    if (ResolveOutputPath(out, name, extension, kind, &shown))
        return Flow::GoOn;
    // The 3001 says all there is to say: a writer given no file would only
    // repeat it under its own code.
    return ReportError(LinkerCode::kArgument, m_error.Get());
}

// One of the four outputs, in the order they are written.
struct CLinkerMSP430::OutputSlot {
    bool given;
    const std::string& name;
    std::string& path;
    const char* extension;
    const char* kind;
    int code;
    std::string shown;
    std::optional<COutputFile> file;
};

bool CLinkerMSP430::WriteOutputs(CArrayObjectSymbol& globals) {
    // Nothing is written for a link that reported any error on the way.
    if (GetErrorCount() != 0)
        return false;
    std::array<OutputSlot, 4> outputs{{
        {m_textGiven, m_textName, m_textPath, ".txt", "text", LinkerCode::kTextImage, {}, {}},
        {m_hexGiven, m_hexName, m_hexPath, ".hex", "hex", LinkerCode::kHexImage, {}, {}},
        {m_mapGiven, m_mapName, m_mapPath, ".map", "map", LinkerCode::kMapFile, {}, {}},
        {m_debugGiven, m_debugName, m_debugPath, ".dbg", "debug", LinkerCode::kDebugFile, {}, {}},
    }};
    // Every name that gives no file is reported before the step fails.
    for (OutputSlot& output : outputs)
        if (output.given && ShouldStop(ResolveWriterPath(output.path, output.shown, output.name,
                                                         output.extension, output.kind)))
            return false;
    if (GetErrorCount() != 0 || !CheckOutputTargets(outputs))
        return false;
    // Every output complete in its own unnamed file first...
    for (OutputSlot& output : outputs)
        if (output.given && !PrepareOutput(output, globals))
            return false;
    // ...and only then do they replace their targets.
    for (OutputSlot& output : outputs) {
        if (output.file && !output.file->Commit()) {
            (void)ReportError(output.code, output.file->GetError());
            return false;
        }
    }
    return true;
}

std::vector<CLinkerMSP430::InputFile> CLinkerMSP430::ProtectedFiles() const {
    std::vector<InputFile> files = m_inputFiles;
    // The source an object was made from, when it is still there: a "-t"
    // with the source's name would otherwise replace the user's program.
    for (const auto& object : *m_objectFiles) {
        const std::string source = StoredName(object->GetSourcePath());
        struct stat info {};
        if (!source.empty() && stat(source.c_str(), &info) == 0)
            files.push_back({source, "source file"});
    }
    return files;
}

bool CLinkerMSP430::CheckOutputTargets(std::span<const OutputSlot> outputs) {
    const std::vector<InputFile> protectedFiles = ProtectedFiles();
    std::vector<FileIdentity> inputs;
    inputs.reserve(protectedFiles.size());
    for (const InputFile& input : protectedFiles)
        inputs.push_back(IdentityOf(input.name));
    std::vector<std::pair<FileIdentity, const OutputSlot*>> earlier;
    bool refused = false;
    for (const OutputSlot& output : outputs) {
        if (!output.given || output.path.empty())
            continue;
        const FileIdentity identity = IdentityOf(output.path);
        std::string conflict;
        for (std::size_t j = 0; j < inputs.size() && conflict.empty(); ++j)
            if (inputs[j] == identity)
                conflict = platform::Format("%s file %s would overwrite the %s %s",
                                            Capitalised(output.kind).c_str(), output.shown.c_str(),
                                            protectedFiles[j].kind, protectedFiles[j].name.c_str());
        for (std::size_t j = 0; j < earlier.size() && conflict.empty(); ++j)
            if (earlier[j].first == identity)
                conflict =
                    platform::Format("%s file %s is the same file as the %s file %s",
                                     Capitalised(output.kind).c_str(), output.shown.c_str(),
                                     earlier[j].second->kind, earlier[j].second->shown.c_str());
        earlier.emplace_back(identity, &output);
        if (conflict.empty())
            continue;
        refused = true;
        if (ShouldStop(ReportError(LinkerCode::kArgument, conflict)))
            break;
    }
    return !refused;
}

bool CLinkerMSP430::PrepareOutput(OutputSlot& output, CArrayObjectSymbol& globals) {
    COutputFile& file = output.file.emplace();
    bool written = false;
    if (!file.Open(output.path, output.shown))
        platform::RelayError(m_error, file);
    else if (output.code == LinkerCode::kTextImage)
        written = WriteImage<CTextHexFile>(file);
    else if (output.code == LinkerCode::kHexImage)
        written = WriteImage<CIntelHexFile>(file);
    else if (output.code == LinkerCode::kMapFile)
        written = WriteMapFile(file, globals);
    else
        written = WriteDebugFile(file);
    if (written && !file.Finish())
        written = platform::RelayError(m_error, file);
    if (!written)
        (void)ReportError(output.code, m_error.Get());
    return written;
}

template <class Image> bool CLinkerMSP430::WriteImage(COutputFile& file) {
    Image image;
    if (!image.Open(file.GetPath(), CHexImageFile::kOpenWrite))
        return platform::RelayError(m_error, image);
    if (!m_sectionEntries->ExtractImage(image))
        return platform::RelayError(m_error, *m_sectionEntries);
    std::string text;
    if (!image.FormatImage(text))
        return platform::RelayError(m_error, image);
    file.Write(text);
    return true;
}

bool CLinkerMSP430::WriteMapFile(COutputFile& file, CArrayObjectSymbol& globals) {
    file.WriteLine(kMapRule);
    file.WriteLine(kMapTitle);
    file.WriteLine(kMapRule);
    file.WriteLine("");
    file.WriteLine(
        platform::FormatLocalTime("Linked %Y-%m-%d at %H:%M:%S", platform::CurrentTime()));
    file.WriteLine("");
    file.WriteLine("Output File: " + RelativeName(m_outputName));
    if (m_textGiven)
        file.WriteLine("Text File:   " + RelativeName(m_textPath));
    if (m_hexGiven)
        file.WriteLine("Hex File:    " + RelativeName(m_hexPath));
    file.WriteLine("");
    file.WriteLine("");
    m_memoryRanges->WriteMap(file);
    m_sectionEntries->WriteMap(file);
    globals.WriteMap(file);
    return true;
}

bool CLinkerMSP430::WriteDebugFile(COutputFile& file) {
    file.WriteLine("[TextFile]");
    file.WriteLine("Text=" + RelativeName(m_textPath));
    m_objectFiles->WriteDebugInfo(file);
    return true;
}
