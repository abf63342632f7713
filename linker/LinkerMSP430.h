#pragma once
// The linker of one run: the command line and command files read from left
// to right, then the link steps in their fixed order, ending in the text
// hex image, the Intel hex image, the map and the debug-information file.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ErrorText.h"

class CArrayObjectFile;
class CArrayMemoryRange;
class CArrayCommandSection;
class CArrayObjectSymbol;
class COutputFile;

class CLinkerMSP430 {
public:
    static constexpr const char* kDefaultOutputName = "a.obj";

    CLinkerMSP430();
    ~CLinkerMSP430();
    CLinkerMSP430(const CLinkerMSP430&) = delete;
    CLinkerMSP430& operator=(const CLinkerMSP430&) = delete;

    // No options, output name "a.obj", empty lists.
    void Reset();

    // A command file (".CMD" anywhere in the name) or a token.
    Flow ProcessArgument(std::string_view arg);
    // An option, an object file (".OBJ" or ".O") or an invalid argument.
    Flow ProcessToken(std::string_view token);
    Flow ProcessOption(std::string_view token);
    // A bad object file is reported by the reader and left out; never stops.
    Flow AddObjectFile(std::string_view name);
    Flow ProcessCommandFile(std::string_view name);

    // The link steps; false at the first step that fails.
    [[nodiscard]] bool Link();
    [[nodiscard]] bool PrepareDirectives();
    [[nodiscard]] bool BuildSymbolTable(CArrayObjectSymbol& globals);
    // Every requested output, or none: each is finished in a file of its
    // own before any of them replaces its target. An output that would
    // replace an input or another output is refused before anything is
    // written.
    [[nodiscard]] bool WriteOutputs(CArrayObjectSymbol& globals);

    // The full path of an output: the option's name, or the output name with
    // the extension of its last component replaced. shown, when given,
    // receives the file's name as messages show it. A name whose last
    // component is empty ("out/") names no file and is refused.
    [[nodiscard]] bool ResolveOutputPath(std::string& out, const std::string& name,
                                         const char* extension, const char* kind,
                                         std::string* shown = nullptr);
    // The output name up to the extension of its last component, then extension.
    static std::string DeriveOutputName(std::string_view outputName, std::string_view extension);

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    Flow SetSymbolClass(std::string_view value);
    // Sets the flag and the name; a repeated option is warned about first.
    Flow SetOutputOption(bool& given, std::string& name, std::string_view value, const char* what);
    Flow ReportInvalidArgument(std::string_view arg);
    Flow ReadCommandFile(std::string_view name);
    // The path of one writer; a name that gives no file is reported (3001)
    // and the answer is the report's.
    Flow ResolveWriterPath(std::string& out, std::string& shown, const std::string& name,
                           const char* extension, const char* kind);
    struct OutputSlot;
    struct InputFile;
    // The files no output may replace: every input named, and the existing
    // source files that the objects name.
    [[nodiscard]] std::vector<InputFile> ProtectedFiles() const;
    // Every output path that is a protected file or an earlier output is
    // reported (3001); false when any is.
    [[nodiscard]] bool CheckOutputTargets(std::span<const OutputSlot> outputs);
    // The output complete in its unnamed file; a failure is reported with
    // the output's code.
    [[nodiscard]] bool PrepareOutput(OutputSlot& output, CArrayObjectSymbol& globals);
    // Each writer puts its file's text together; false with the last error set.
    template <class Image> [[nodiscard]] bool WriteImage(COutputFile& file);
    [[nodiscard]] bool WriteMapFile(COutputFile& file, CArrayObjectSymbol& globals);
    [[nodiscard]] bool WriteDebugFile(COutputFile& file);

    bool m_debugGiven = false;
    bool m_textGiven = false;
    bool m_hexGiven = false;
    bool m_mapGiven = false;
    platform::ErrorText m_error;
    std::unique_ptr<CArrayObjectFile> m_objectFiles;
    std::unique_ptr<CArrayMemoryRange> m_memoryRanges;
    std::unique_ptr<CArrayCommandSection> m_sectionEntries;
    std::string m_debugPath;
    std::string m_mapPath;
    std::string m_textPath;
    std::string m_hexPath;
    std::string m_outputName = kDefaultOutputName;
    std::string m_debugName;
    std::string m_mapName;
    std::string m_hexName;
    std::string m_textName;
    std::uint8_t m_symbolClass = 0;
    struct InputFile {
        std::string name; // as read ("\\" read as "/")
        const char* kind; // "object file", "command file"
    };
    // Every object and command file named, in argument order.
    std::vector<InputFile> m_inputFiles;
};
