#pragma once
// The driver of one assembly: reads the command line, derives the file names,
// reads the source through the include stack and the filter chain, hands
// every surviving line to macro expansion or to the line assembler, resolves
// the forward references and writes the object file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assembler/SourceLineOwner.h"
#include "platform/ErrorText.h"

class CArrayMacroDefinition;
class CArraySourceFile;
class CArraySourceFilter;
class CAsm430;
class CSourceFile;
class CSourceLine;

class CMacroExpander final : public CSourceLineOwner {
public:
    CMacroExpander();
    ~CMacroExpander() override;
    CMacroExpander(const CMacroExpander&) = delete;
    CMacroExpander& operator=(const CMacroExpander&) = delete;

    // One run over the arguments after the program name (argv[0] is
    // skipped); answers the exit code.
    static int Run(int argc, const char* const* argv);

    bool Initialize();
    bool ParseArgument(const std::string& argument);
    bool ParseOption(const std::string& argument, bool& isOption);
    bool SetErrorLimit(const std::string& parameter);
    bool AddDefine(const std::string& parameter);
    bool SetSymbolClass(const std::string& parameter);
    bool AddIncludeFolder(const std::string& parameter);
    bool SetListing(const std::string& parameter);

    bool Assemble();
    bool ResolveFileNames();
    bool ResolveInputPath();
    bool ResolveObjectPath();
    bool ResolveListingPath();
    bool RefuseOverlappingFiles();
    bool CreateAssembler();
    void DeleteAssembler();
    CSourceFile* OpenSourceFile(const std::string& name);
    // Closes the file in any case; answers stop when closing its local-label
    // block reached the error limit. Once the run has stopped, the block is
    // dropped unresolved: its errors would come after the limit.
    int CloseSourceFile(CSourceFile* file, bool stopped = false);
    bool ProcessFile(CSourceFile* file);
    // Blocks and definitions still open when the main file ends.
    int ReportUnclosedBlocks();

    // The bottom of the filter chain. Answers go on (1) or stop (0).
    int DispatchLine(CSourceLine& line);
    int AssembleLine(CSourceLine& line) override;
    int ListLine(CSourceLine& line) override;
    int DefineConstant(CSourceLine& line);
    int IncludeFile(CSourceLine& line);
    int BeginIf(CSourceLine& line);
    int BeginIfDef(CSourceLine& line);
    int BeginIfNDef(CSourceLine& line);
    int BeginMacro(CSourceLine& line);

    bool ResolveReferences();
    bool WriteOutputs(const std::string& objectPath);
    void Release();

    const std::string& GetInputPath() const { return m_inputPath; }
    const std::string& GetObjectPath() const { return m_objectPath; }
    const std::string& GetListingPath() const { return m_listingPath; }
    const std::vector<std::string>& GetDefines() const { return m_defines; }
    uint8_t GetSymbolClass() const { return m_symbolClass; }
    bool IsListingRequested() const { return m_listingRequested; }
    CArraySourceFile* GetSourceFiles() const { return m_sourceFiles.get(); }
    CAsm430* GetAssembler() const { return m_assembler.get(); }
    std::string GetError() { return m_lastError.Take(); }

private:
    bool CommandLineError(const std::string& message);
    int CloseLocalBlock(const std::string& fileName, int lineNumber);
    int PushConditional(CSourceLine& line, int kind);

    platform::ErrorText m_lastError;
    std::string m_inputArgument;
    std::string m_objectArgument;
    std::string m_listingArgument;
    std::string m_inputPath;
    std::string m_objectPath;
    std::string m_listingPath;
    std::unique_ptr<CArrayMacroDefinition> m_macros;
    std::unique_ptr<CArraySourceFile> m_sourceFiles;
    std::unique_ptr<CArraySourceFilter> m_filters;
    std::unique_ptr<CAsm430> m_assembler;
    bool m_listingRequested = false;
    std::vector<std::string> m_defines;
    uint8_t m_symbolClass = 0;
    int m_fileArguments = 0;
};
