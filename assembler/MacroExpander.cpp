/*
 * Drives one assembler run from the command line to the object file. Run creates a driver and
 * calls Initialize, then ParseArgument for each argument (three positional file names and the -c,
 * -d, -e, -i and -l options), then Assemble and Release. Assemble resolves and checks the paths,
 * creates the CAsm430 with its listing and reads the main source through the filter chain. Lines
 * that pass every filter come back to DispatchLine, which handles includes, constants,
 * conditionals and macros and hands the rest to the assembler. Unclosed blocks, references and the
 * object file follow.
 */
#include "assembler/MacroExpander.h"

#include <climits>
#include <new>

#include "assembler/ArrayMacroDefinition.h"
#include "assembler/ArraySourceFile.h"
#include "assembler/ArraySourceFilter.h"
#include "assembler/Asm430.h"
#include "assembler/AsmContext.h"
#include "assembler/AsmSyntax.h"
#include "assembler/AssemblerMain.h"
#include "assembler/IfFilter.h"
#include "assembler/MacroDefinition.h"
#include "assembler/MacroFilter.h"
#include "assembler/SourceFile.h"
#include "assembler/SourceLine.h"
#include "assembler/StopRequest.h"
#include "assembler/ValueFit.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Scan.h"

namespace {

// This is the range accepted for -e. m_symbolClass stays 0 when the option is not given and is
// handed to WriteObjectFile as it is.
constexpr int kLowestSymbolClass = 22;
constexpr int kHighestSymbolClass = 254;

// What the C library's "%d" scan accepts: blanks, a sign and at least one
// digit; anything after the digits is ignored. A value beyond int stops at
// its limit.
bool ScanDecimal(const std::string& text, int& value) {
    return platform::ScanDecimal(text, value, platform::ScanOverflow::Saturate) != 0;
}

// A name from the command line: "\" read as "/", made absolute against the
// folder the assembler started in. Empty when a relative name has nothing to
// be made absolute against.
std::string CommandLinePath(const std::string& startFolder, const std::string& name) {
    const std::string slashed = platform::NormalizePath(name);
    if (!platform::IsAbsolutePath(slashed) && startFolder.empty())
        return std::string();
    return platform::JoinPath(startFolder, slashed);
}

bool SameFile(const std::string& first, const std::string& second) {
    // Equal strings match at once; otherwise the two files are compared by what IdentifySourceFile
    // reports, so two different spellings can still match.
    return first == second || IdentifySourceFile(first).SameFileAs(IdentifySourceFile(second));
}

enum ConditionalKind { kIf, kIfDef, kIfNDef };

// One number serves for every .include/.copy failure: bad syntax, nesting too deep and a file that
// cannot be opened.
constexpr int kIncludeError = 1002;

} // namespace

CMacroExpander::CMacroExpander() = default;

CMacroExpander::~CMacroExpander() {
    // DeleteAssembler comes before Release because its check of the listing against the files read
    // needs m_sourceFiles, which Release destroys.
    DeleteAssembler();
    Release();
}

int CMacroExpander::Run(int argc, const char* const* argv) {
    auto driver = std::make_unique<CMacroExpander>();
    try {
        if (!driver->Initialize())
            return GetExitCode();
        for (int index = 1; index < argc; ++index) {
            // A null argv entry is read as an empty argument and refused as a zero length option;
            // the first refused argument ends the run.
            if (!driver->ParseArgument(argv[index] != nullptr ? argv[index] : "")) {
                driver->Release();
                return GetExitCode();
            }
        }
        // The result is dropped; what the caller learns comes from GetExitCode.
        static_cast<void>(driver->Assemble());
        driver->Release();
    } catch (const std::bad_alloc&) {
        // Everything the run holds is given back before the message is
        // made; what was assembled so far is written nowhere.
        driver->AbandonAfterMemoryFailure();
        // Destroying the driver runs its destructor, where DeleteAssembler finds no assembler left
        // and Release has nothing more to free.
        driver.reset();
        ReportOutOfMemory();
    }
    return GetExitCode();
}

void CMacroExpander::AbandonAfterMemoryFailure() {
    // The listing is discarded and the assembler destroyed without Close, so the listing of this
    // run is never completed.
    KeepPreviousListing();
    m_assembler.reset();
    Release();
}

// Always returns false, so the parsers can return it directly; the message is also kept in
// m_error.
bool CMacroExpander::CommandLineError(const std::string& message) {
    m_error.Set(message);
    static_cast<void>(ReportCommandLineError(message, kCommandLineErrorParsing));
    return false;
}

bool CMacroExpander::Initialize() {
    // Every option is reset so that a driver initialized again starts like a new one; Release
    // first drops the arrays of a previous run.
    Release();
    m_listingRequested = false;
    m_symbolClass = 0;
    m_inputArgument.clear();
    m_objectArgument.clear();
    m_listingArgument.clear();
    m_defines.clear();
    m_fileArguments = 0;

    m_sourceFiles = std::make_unique<CArraySourceFile>();
    // Relative names are later made absolute against this folder, so the run cannot go on without
    // it; the exit code is set after the report.
    if (!m_sourceFiles->RecordStartDirectory()) {
        CommandLineError("Unable to get current directory");
        m_sourceFiles.reset();
        SetExitCode(kExitNoCurrentDirectory);
        return false;
    }
    m_macros = std::make_unique<CArrayMacroDefinition>();
    // The filter chain gets this driver as the receiver of the lines that pass all its filters.
    m_filters = std::make_unique<CArraySourceFilter>(this);
    return true;
}

bool CMacroExpander::ParseArgument(const std::string& argument) {
    if (argument.empty())
        return CommandLineError("Zero length option attempted");
    if (argument[0] == '-') {
        bool isOption = false;
        return ParseOption(argument, isOption);
    }
    // Positional names fill input, object and listing in that order. Options between them do not
    // count, and a fourth name is refused.
    switch (m_fileArguments) {
    case 0:
        m_inputArgument = argument;
        break;
    case 1:
        m_objectArgument = argument;
        break;
    case 2:
        m_listingArgument = argument;
        break;
    default:
        return CommandLineError(platform::Format("Spurious argument '%s'", argument.c_str()));
    }
    ++m_fileArguments;
    return true;
}

bool CMacroExpander::ParseOption(const std::string& argument, bool& isOption) {
    isOption = !argument.empty() && argument[0] == '-';
    if (!isOption)
        return true;
    if (argument.size() < 2)
        return CommandLineError(
            "Option flag '-' must be followed by the option name and parameters");
    // The parameter is the text glued to the letter: "-c10" gives "10", and "-d" alone gives an
    // empty parameter.
    const std::string parameter = argument.substr(2);
    switch (argument[1]) {
    case 'c':
        return SetErrorLimit(parameter);
    case 'd':
        return AddDefine(parameter);
    case 'e':
        return SetSymbolClass(parameter);
    case 'i':
        return AddIncludeFolder(parameter);
    case 'l':
        return SetListing(parameter);
    default:
        return true; // unknown letters are ignored
    }
}

bool CMacroExpander::SetErrorLimit(const std::string& parameter) {
    int limit = 0;
    // Example: "-c5" sets the limit 5, "-c5x" also gives 5 because text after the digits is
    // ignored, and "-cx" is refused.
    if (!ScanDecimal(parameter, limit))
        return CommandLineError(
            platform::Format("Unable to parse -c option parameter '%s'", parameter.c_str()));
    ::SetErrorLimit(limit);
    return true;
}

bool CMacroExpander::AddDefine(const std::string& parameter) {
    if (parameter.empty())
        return CommandLineError("Missing -d option parameter");
    m_defines.push_back(parameter);
    return true;
}

bool CMacroExpander::SetSymbolClass(const std::string& parameter) {
    int symbolClass = 0;
    if (!ScanDecimal(parameter, symbolClass))
        return CommandLineError(
            platform::Format("Unable to parse -e option parameter '%s'", parameter.c_str()));
    // Example: "-e21" is refused as too small, "-e22" through "-e254" are accepted, and "-e255" is
    // too large.
    if (symbolClass < kLowestSymbolClass)
        return CommandLineError(platform::Format("-e option parameter '%s' must be greater than 21",
                                                 parameter.c_str()));
    if (symbolClass > kHighestSymbolClass)
        return CommandLineError(
            platform::Format("-e option parameter '%s' must be less than 255", parameter.c_str()));
    m_symbolClass = static_cast<uint8_t>(symbolClass);
    return true;
}

bool CMacroExpander::AddIncludeFolder(const std::string& parameter) {
    // Example: "-iinc\sub" becomes "inc/sub/", which is then made absolute against the start
    // directory.
    std::string folder = platform::NormalizePath(parameter);
    if (!folder.ends_with('/'))
        folder += '/';
    const std::string absolute = CommandLinePath(m_sourceFiles->GetStartDirectory(), folder);
    if (absolute.empty())
        return CommandLineError(platform::Format(
            "Unable to find absolute path for include directory '%s'", folder.c_str()));
    m_sourceFiles->AddIncludeFolder(absolute);
    return true;
}

bool CMacroExpander::SetListing(const std::string& parameter) {
    // -l takes nothing after the letter, so "-lfoo" is refused. It only asks for a listing named
    // after the input; a third file name takes precedence.
    if (!parameter.empty())
        return CommandLineError(
            platform::Format("Unable to parse -l option parameter '%s'", parameter.c_str()));
    m_listingRequested = true;
    return true;
}

bool CMacroExpander::Assemble() {
    if (!ResolveFileNames())
        return false;
    if (!CreateAssembler())
        return false;
    CSourceFile* file = OpenSourceFile(m_inputPath);
    if (file == nullptr) {
        DeleteAssembler();
        return false;
    }
    SetMainSourceName(file->GetPath());
    file->SetMainFile(true);
    // ReportUnclosedBlocks runs only when the whole file was processed. On any failure the main
    // file is closed as stopped, which skips the close of its local block.
    if (!ProcessFile(file) || ShouldStop(ReportUnclosedBlocks())) {
        static_cast<void>(CloseSourceFile(file, true));
        DeleteAssembler();
        return false;
    }
    // Closing the main file also closes its last local block, and that can still stop the run.
    if (ShouldStop(CloseSourceFile(file))) {
        DeleteAssembler();
        return false;
    }
    if (!ResolveReferences() || !WriteOutputs(m_objectPath)) {
        DeleteAssembler();
        return false;
    }
    DeleteAssembler();
    return true;
}

bool CMacroExpander::ResolveFileNames() {
    // The input comes first because the default object and listing names are derived from it; the
    // overlap check needs all three.
    return ResolveInputPath() && ResolveObjectPath() && ResolveListingPath() &&
           RefuseOverlappingFiles();
}

bool CMacroExpander::ResolveInputPath() {
    if (m_inputArgument.empty())
        return CommandLineError("Input file not defined");
    m_inputPath = CommandLinePath(m_sourceFiles->GetStartDirectory(), m_inputArgument);
    if (m_inputPath.empty())
        return CommandLineError(platform::Format("Unable to find absolute path for input file '%s'",
                                                 m_inputArgument.c_str()));
    return true;
}

bool CMacroExpander::ResolveObjectPath() {
    if (m_objectArgument.empty()) {
        m_objectPath = platform::ReplaceExtension(m_inputPath, ".obj");
        return true;
    }
    m_objectPath = CommandLinePath(m_sourceFiles->GetStartDirectory(), m_objectArgument);
    if (m_objectPath.empty())
        return CommandLineError(platform::Format(
            "Unable to find absolute path for output file '%s'", m_objectArgument.c_str()));
    return true;
}

bool CMacroExpander::ResolveListingPath() {
    m_listingPath.clear();
    // A third file name wins over -l; with neither, the path stays empty and no listing is
    // requested.
    if (!m_listingArgument.empty()) {
        m_listingPath = CommandLinePath(m_sourceFiles->GetStartDirectory(), m_listingArgument);
        if (m_listingPath.empty())
            return CommandLineError(platform::Format(
                "Unable to find absolute path for listing file '%s'", m_listingArgument.c_str()));
    } else if (m_listingRequested) {
        m_listingPath = platform::ReplaceExtension(m_inputPath, ".lst");
    }
    return true;
}

// Writing an output over the source (or both outputs into one file) would
// destroy what the user has; such a run is refused before anything is written.
bool CMacroExpander::RefuseOverlappingFiles() {
    if (SameFile(m_objectPath, m_inputPath))
        return CommandLineError(
            platform::Format("Output file '%s' is the input file", m_objectPath.c_str()));
    if (m_listingPath.empty())
        return true;
    if (SameFile(m_listingPath, m_inputPath))
        return CommandLineError(
            platform::Format("Listing file '%s' is the input file", m_listingPath.c_str()));
    if (SameFile(m_listingPath, m_objectPath))
        return CommandLineError(
            platform::Format("Listing file '%s' is the output file", m_listingPath.c_str()));
    return true;
}

bool CMacroExpander::CreateAssembler() {
    // Any previous assembler is closed first.
    DeleteAssembler();
    m_assembler = std::make_unique<CAsm430>();
    if (!m_assembler->Open(m_listingPath)) {
        CommandLineError(m_assembler->GetError());
        m_assembler.reset();
        return false;
    }
    // Defines are added in command-line order. When one fails, the listing just opened is
    // discarded before Close, so Close does not complete it.
    for (const std::string& define : m_defines) {
        if (!m_assembler->AddCommandLineDefine(define)) {
            CommandLineError(m_assembler->GetError());
            m_assembler->DiscardListing();
            static_cast<void>(m_assembler->Close());
            m_assembler.reset();
            return false;
        }
    }
    return true;
}

// The main source is checked before anything is read; the files it
// includes are known only once they were read, so an output is checked
// against every one of them just before it is written.
std::string CMacroExpander::RefuseOutputOverSource(const std::string& path, const char* what) {
    // FindReadFile gives the source file the path names, or an empty string when it names none.
    // Without the array nothing is refused.
    const std::string source = m_sourceFiles ? m_sourceFiles->FindReadFile(path) : std::string();
    if (source.empty())
        return std::string();
    return platform::Format("%s file '%s' is the source file '%s'", what, path.c_str(),
                            source.c_str());
}

void CMacroExpander::DeleteAssembler() {
    if (m_assembler == nullptr)
        return;
    // A listing that would land on a file read as source is discarded before Close, so Close
    // cannot replace that file, and the refusal is reported.
    if (!m_listingPath.empty()) {
        const std::string refused = RefuseOutputOverSource(m_listingPath, "Listing");
        if (!refused.empty()) {
            m_assembler->DiscardListing();
            static_cast<void>(ReportCommandLineError(refused, kCommandLineErrorPlain));
        }
    }
    // Closing completes the listing; a listing that could not be written
    // must not pass for one that was.
    if (!m_assembler->Close())
        static_cast<void>(ReportCommandLineError(m_assembler->GetError(), kCommandLineErrorPlain));
    m_assembler.reset();
}

// The sections report each local jump they cannot resolve themselves, with
// the line of the jump; a failure that comes back after such a report hit
// the error limit is a stop, not one more error.
Flow CMacroExpander::CloseLocalBlock(const std::string& fileName, int lineNumber) {
    // Without an assembler there is no block to close.
    if (m_assembler == nullptr || m_assembler->CloseLocalBlock())
        return Flow::GoOn;
    const std::string message = m_assembler->GetError();
    if (ErrorLimitReached())
        return Flow::Stop;
    return ReportError(1007, fileName, lineNumber, message);
}

CSourceFile* CMacroExpander::OpenSourceFile(const std::string& name, CSourceLine* includer) {
    if (ShouldStop(CloseLocalBlock(name, 1)))
        return nullptr;
    CSourceFile* file = m_sourceFiles->OpenFile(name);
    if (file != nullptr)
        return file;
    // A failure to open any file, main or included, discards the listing.
    KeepPreviousListing();
    const std::string message = m_sourceFiles->GetError();
    if (includer == nullptr) {
        CommandLineError(message);
        return nullptr;
    }
    // Located like every message about a line, so that the user (and the
    // environment's output pane) finds the .include; the run still ends as
    // for a source that cannot be read.
    m_error.Set(message);
    static_cast<void>(includer->Error(kIncludeError, message));
    SetExitCode(kExitCommandLine);
    return nullptr;
}

// A run that could not read its whole source has no listing of it to give:
// the listing of an earlier run stays as it was.
void CMacroExpander::KeepPreviousListing() {
    if (m_assembler != nullptr)
        m_assembler->DiscardListing();
}

Flow CMacroExpander::CloseSourceFile(CSourceFile* file, bool stopped) {
    // A stopped file skips the close of its local block, but it is closed in the array either way.
    const Flow goOn =
        stopped ? Flow::Stop : CloseLocalBlock(file->GetName(), file->GetLineCounter());
    m_sourceFiles->CloseFile(file);
    return goOn;
}

bool CMacroExpander::ProcessFile(CSourceFile* file) {
    // One line object is reused for every line of the file.
    CSourceLine line(this, file->GetName());
    for (;;) {
        // A stopped run lists nothing: the listing of an earlier run stays.
        if (IsStopRequested()) {
            KeepPreviousListing();
            return false;
        }
        bool endOfFile = false;
        if (ShouldStop(file->ReadLine(line, endOfFile))) {
            // Only a failed read is reported here; other stops end the file without a message from
            // this method.
            if (file->ReadFailed()) {
                KeepPreviousListing();
                CommandLineError(platform::Format("Unable to read file '%s': %s",
                                                  file->GetRequestedName().c_str(),
                                                  file->GetError().c_str()));
            }
            return false;
        }
        if (endOfFile)
            return true;
        // Blank lines are listed and never reach the filters, not even inside a skipped block.
        if (line.IsBlank())
            line.List();
        else if (ShouldStop(m_filters->FilterLine(line)))
            return false;
    }
}

Flow CMacroExpander::ReportUnclosedBlocks() {
    Flow goOn = Flow::GoOn;
    // Each open filter is asked in index order until one says stop; the chain is emptied either
    // way.
    for (int index = 0; index < m_filters->GetSize() && !ShouldStop(goOn); ++index)
        goOn = m_filters->GetAt(index)->ReportUnclosed();
    m_filters->RemoveAll();
    return goOn;
}

Flow CMacroExpander::DispatchLine(CSourceLine& line) {
    // Directives that change what is read are handled here. Every other line is first offered to
    // the macro list and is assembled when it is not a call.
    switch (line.GetDirective()) {
    case Directive::Copy:
    case Directive::Include:
        return IncludeFile(line);
    case Directive::Equ:
    case Directive::Set:
        return DefineConstant(line);
    case Directive::If:
        return BeginIf(line);
    case Directive::Ifdef:
        return BeginIfDef(line);
    case Directive::Ifndef:
        return BeginIfNDef(line);
    case Directive::Macro:
        return BeginMacro(line);
    default:
        break;
    }
    bool wasCall = false;
    if (ShouldStop(m_macros->ExpandCall(line, wasCall)))
        return Flow::Stop;
    return wasCall ? Flow::GoOn : AssembleLine(line);
}

Flow CMacroExpander::AssembleLine(CSourceLine& line) {
    return m_assembler->AssembleLine(line);
}

void CMacroExpander::AnticipateLabel(std::string_view name) {
    if (m_assembler != nullptr)
        m_assembler->AnticipateLabel(name);
}

void CMacroExpander::AnticipateLabels(std::size_t count) {
    if (m_assembler != nullptr)
        m_assembler->AnticipateLabels(count);
}

void CMacroExpander::ListLine(CSourceLine& line) {
    if (m_assembler != nullptr)
        m_assembler->ListLine(line);
}

Flow CMacroExpander::DefineConstant(CSourceLine& line) {
    line.List();
    // A constant needs a name; the context would otherwise file one under "".
    if (!line.HasLabel())
        return line.Error(1100, "No label defined");
    CAsmContext* context = m_assembler->GetContext();
    std::string cut;
    // A cut value is warned about before the result is checked, so a definition that fails still
    // gets its warning.
    const bool defined = context->DefineConstant(line.GetLabel(), line.GetOperands(), &cut);
    if (!cut.empty())
        line.Warning(kTruncatedValueWarning, cut);
    if (!defined)
        return line.Error(1100, context->GetError());
    return Flow::GoOn;
}

Flow CMacroExpander::IncludeFile(CSourceLine& line) {
    line.List();
    std::string name;
    bool quoted = false;
    // The name must be in quotes; an unquoted name is a syntax error.
    if (!CAsmSyntax::SplitQuoted(name, line.GetOperands(), quoted) || !quoted)
        return line.Error(kIncludeError, "Syntax error in include/copy statement");
    // The include is refused once more than kMaxIncludeDepth files are open.
    if (m_sourceFiles->GetSize() > CArraySourceFile::kMaxIncludeDepth)
        return line.Error(kIncludeError, platform::Format("Include files nested deeper than %d levels",
                                                 CArraySourceFile::kMaxIncludeDepth));
    CSourceFile* file = OpenSourceFile(name, &line);
    if (file == nullptr)
        return Flow::Stop;
    // The path is recorded as a dependency before its lines are read.
    m_assembler->AddDependency(file->GetPath());
    const bool processed = ProcessFile(file);
    // A file whose processing failed is closed as stopped.
    const Flow closed = CloseSourceFile(file, !processed);
    return processed && !ShouldStop(closed) ? Flow::GoOn : Flow::Stop;
}

Flow CMacroExpander::PushConditional(CSourceLine& line, int kind) {
    line.List();
    // The depth counts every open filter, macro definitions included.
    if (m_filters->GetSize() >= CArraySourceFilter::kMaxDepth)
        return line.Error(1006, platform::Format("Blocks nested deeper than %d levels",
                                                 CArraySourceFilter::kMaxDepth));
    // The filter reads its constants from the assembler's context.
    auto filter = std::make_unique<CIfFilter>(m_assembler->GetContext(), line);
    switch (kind) {
    case kIf: {
        std::string cut;
        const bool evaluated = filter->SetCondition(line.GetOperands(), &cut);
        if (!cut.empty())
            line.Warning(kTruncatedValueWarning, cut);
        // A condition that cannot be evaluated opens no block: the filter is dropped along with
        // the error.
        if (!evaluated)
            return line.Error(1008, filter->GetError());
        break;
    }
    case kIfDef:
        filter->SetDefined(line.GetOperands());
        break;
    default:
        filter->SetNotDefined(line.GetOperands());
        break;
    }
    m_filters->Push(std::move(filter));
    return Flow::GoOn;
}

Flow CMacroExpander::BeginIf(CSourceLine& line) {
    return PushConditional(line, kIf);
}

Flow CMacroExpander::BeginIfDef(CSourceLine& line) {
    return PushConditional(line, kIfDef);
}

Flow CMacroExpander::BeginIfNDef(CSourceLine& line) {
    return PushConditional(line, kIfNDef);
}

Flow CMacroExpander::BeginMacro(CSourceLine& line) {
    line.List();
    auto definition = std::make_unique<CMacroDefinition>(m_macros.get());
    if (!definition->Init(line.GetLabel(), line.GetOperands()))
        return line.Error(1003, definition->GetError());
    // A second definition of a name is warned about, but it is still pushed as a filter.
    if (m_macros->Find(definition->GetName()) != nullptr)
        line.Warning(2002, platform::Format("Macro %s already defined, this definition is not used",
                                            definition->GetName().c_str()));
    m_filters->Push(std::make_unique<CMacroFilter>(std::move(definition), line));
    return Flow::GoOn;
}

bool CMacroExpander::ResolveReferences() {
    if (m_assembler->ResolveReferences())
        return true;
    // Every reference that cannot be completed is reported at the line that
    // made it; resolving stops only when one of those reports reached the
    // error limit, which ends the run as the limit does anywhere else.
    if (ErrorLimitReached())
        return false;
    return CommandLineError(m_assembler->GetError());
}

bool CMacroExpander::WriteOutputs(const std::string& objectPath) {
    // The start directory is restored before the object path is checked and written.
    m_sourceFiles->RestoreStartDirectory();
    std::string message = RefuseOutputOverSource(objectPath, "Output");
    if (message.empty()) {
        if (m_assembler->WriteObjectFile(objectPath, m_symbolClass))
            return true;
        message = m_assembler->GetError();
        // Only a clean source is written: an error now was found on the way
        // and reported at its line, and when it reached the limit the run
        // ends as the limit ends it anywhere.
        if (GetErrorCount() != 0 && ErrorLimitReached())
            return false;
    }
    m_error.Set(message);
    static_cast<void>(ReportCommandLineError(message, kCommandLineErrorPlain));
    return false;
}

void CMacroExpander::Release() {
    // Filters are released before the macro list because a pending macro filter owns a definition
    // that points to that list.
    if (m_filters != nullptr) {
        m_filters->RemoveAll();
        m_filters.reset();
    }
    if (m_macros != nullptr) {
        m_macros->RemoveAll();
        m_macros.reset();
    }
    if (m_sourceFiles != nullptr) {
        m_sourceFiles->RemoveAll();
        m_sourceFiles.reset();
    }
}
