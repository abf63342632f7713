#pragma once
// The linker of one run: the command line and command files read from left
// to right, then the link steps in their fixed order, ending in the text
// hex image, the Intel hex image, the map and the debug-information file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ErrorText.h"

class CArrayObjectFile;
class CArrayMemoryRange;
class CArrayCommandSection;
class CArrayObjectSymbol;

class CLinkerMSP430 {
public:
    static constexpr const char* kDefaultOutputName = "a.obj";

    CLinkerMSP430();
    ~CLinkerMSP430();
    CLinkerMSP430(const CLinkerMSP430&) = delete;
    CLinkerMSP430& operator=(const CLinkerMSP430&) = delete;

    // No options, output name "a.obj", empty lists.
    void Reset();

    // All of these return false to stop the run.
    // A command file (".CMD" anywhere in the name) or a token.
    bool ProcessArgument(std::string_view arg);
    // An option, an object file (".OBJ" or ".O") or an invalid argument.
    bool ProcessToken(std::string_view token);
    bool ProcessOption(std::string_view token);
    // A bad object file is reported by the reader and left out; never stops.
    bool AddObjectFile(std::string_view name);
    bool ProcessCommandFile(std::string_view name);

    // The link steps; false at the first step that fails.
    bool Link();
    bool PrepareDirectives();
    bool BuildSymbolTable(CArrayObjectSymbol& globals);
    bool WriteOutputs(CArrayObjectSymbol& globals);

    // Each writer does nothing when its option was not given; false with
    // the last error set.
    bool WriteTextFile();
    bool WriteHexFile();
    bool WriteMapFile(CArrayObjectSymbol& globals);
    bool WriteDebugFile();

    // The full path of an output: the option's name, or the output name with
    // the extension of its last component replaced.
    bool ResolveOutputPath(std::string& out, const std::string& name, const char* extension,
                           const char* kind);
    // The output name up to the extension of its last component, then extension.
    static std::string DeriveOutputName(std::string_view outputName, std::string_view extension);

    const std::string& GetOutputName() const { return m_outputName; }
    const std::string& GetDebugName() const { return m_debugName; }
    const std::string& GetMapName() const { return m_mapName; }
    const std::string& GetHexName() const { return m_hexName; }
    const std::string& GetTextName() const { return m_textName; }
    const std::string& GetDebugPath() const { return m_debugPath; }
    const std::string& GetMapPath() const { return m_mapPath; }
    const std::string& GetHexPath() const { return m_hexPath; }
    const std::string& GetTextPath() const { return m_textPath; }
    bool IsDebugGiven() const { return m_debugGiven; }
    bool IsTextGiven() const { return m_textGiven; }
    bool IsHexGiven() const { return m_hexGiven; }
    bool IsMapGiven() const { return m_mapGiven; }
    std::uint8_t GetSymbolClass() const { return m_symbolClass; }
    const CArrayObjectFile& GetObjectFiles() const { return *m_objectFiles; }
    const CArrayMemoryRange& GetMemoryRanges() const { return *m_memoryRanges; }
    const CArrayCommandSection& GetSectionEntries() const { return *m_sectionEntries; }
    void GetError(std::string& out) const { out = m_error.Get(); }
    const std::string& GetError() const { return m_error.Get(); }

private:
    bool SetSymbolClass(std::string_view value);
    // Sets the flag and the name; a repeated option is warned about first.
    bool SetOutputOption(bool& given, std::string& name, std::string_view value, const char* what);
    bool ReportInvalidArgument(std::string_view arg);
    // The path failure rule of every writer: report 3001, then go on with
    // an empty path unless told to stop.
    bool ResolveWriterPath(std::string& out, const std::string& name, const char* extension,
                           const char* kind);
    bool WriteImage(bool given, std::string& path, const std::string& name, const char* extension,
                    const char* kind, bool intel);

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
};
