#pragma once
// The driver of one assembly: reads the command line, derives the file names,
// reads the source through the include stack and the filter chain, hands
// every surviving line to macro expansion or to the line assembler, resolves
// the forward references and writes the object file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assembler/LineSink.h"
#include "assembler/SourceLineOwner.h"
#include "platform/ErrorText.h"

class CArrayMacroDefinition;
class CArraySourceFile;
class CArraySourceFilter;
class CAsm430;
class CSourceFile;
class CSourceLine;

class CMacroExpander final : public CSourceLineOwner, public CLineSink {
public:
    CMacroExpander();
    ~CMacroExpander() override;
    CMacroExpander(const CMacroExpander&) = delete;
    CMacroExpander& operator=(const CMacroExpander&) = delete;

    // One run over the arguments after the program name (argv[0] is
    // skipped); answers the exit code.
    static int Run(int argc, const char* const* argv);

    [[nodiscard]] bool Initialize();
    [[nodiscard]] bool ParseArgument(const std::string& argument);
    [[nodiscard]] bool ParseOption(const std::string& argument, bool& isOption);
    [[nodiscard]] bool SetErrorLimit(const std::string& parameter);
    [[nodiscard]] bool AddDefine(const std::string& parameter);
    [[nodiscard]] bool SetSymbolClass(const std::string& parameter);
    [[nodiscard]] bool AddIncludeFolder(const std::string& parameter);
    [[nodiscard]] bool SetListing(const std::string& parameter);

    [[nodiscard]] bool Assemble();
    [[nodiscard]] bool ResolveFileNames();
    [[nodiscard]] bool ResolveInputPath();
    [[nodiscard]] bool ResolveObjectPath();
    [[nodiscard]] bool ResolveListingPath();
    [[nodiscard]] bool RefuseOverlappingFiles();
    [[nodiscard]] bool CreateAssembler();
    void DeleteAssembler();
    // A file that cannot be opened ends the run with exit code 3; the
    // failure of an included one is told at the line that includes it.
    [[nodiscard]] CSourceFile* OpenSourceFile(const std::string& name,
                                              CSourceLine* includer = nullptr);
    // Closes the file in any case; answers stop when closing its local-label
    // block reached the error limit. Once the run has stopped, the block is
    // dropped unresolved: its errors would come after the limit.
    Flow CloseSourceFile(CSourceFile* file, bool stopped = false);
    [[nodiscard]] bool ProcessFile(CSourceFile* file);
    // Blocks and definitions still open when the main file ends.
    Flow ReportUnclosedBlocks();

    // The bottom of the filter chain.
    Flow DispatchLine(CSourceLine& line) override;
    Flow AssembleLine(CSourceLine& line) override;
    void ListLine(CSourceLine& line) override;
    void AnticipateLabel(std::string_view name) override;
    void AnticipateLabels(std::size_t count) override;
    Flow DefineConstant(CSourceLine& line);
    Flow IncludeFile(CSourceLine& line);
    Flow BeginIf(CSourceLine& line);
    Flow BeginIfDef(CSourceLine& line);
    Flow BeginIfNDef(CSourceLine& line);
    Flow BeginMacro(CSourceLine& line);

    [[nodiscard]] bool ResolveReferences();
    [[nodiscard]] bool WriteOutputs(const std::string& objectPath);
    void Release();

    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    bool CommandLineError(const std::string& message);
    // The refusal of an output that is a file the run has read ("" when
    // it is none); what names the output ("Output", "Listing").
    [[nodiscard]] std::string RefuseOutputOverSource(const std::string& path, const char* what);
    Flow CloseLocalBlock(const std::string& fileName, int lineNumber);
    void KeepPreviousListing();
    // After an allocation failed: no output is written, the memory is freed.
    void AbandonAfterMemoryFailure();
    Flow PushConditional(CSourceLine& line, int kind);

    platform::ErrorText m_error;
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
