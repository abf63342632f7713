/*
 * Drives one link. Each command-line argument is classified as a command file, an option or an
 * object file and then recorded. Tokens from a command file go through the same token path, and
 * the file then hands over its memory ranges and section entries. Link runs the steps in a fixed
 * order: prepare the directives, assign and allocate the sections, build the global symbol table,
 * relocate, check placement, and write the outputs. Every report goes through the shared message
 * functions, whose Flow answer decides whether processing stops, and ScopedCurrentFile names the
 * file being read in each message.
 */
#include "linker/LinkerMSP430.h"

#include <climits>
#include <new>
#include <unordered_map>

#include "linker/ArrayCommandSection.h"
#include "linker/ArrayMemoryRange.h"
#include "linker/ArrayObjectFile.h"
#include "linker/ArrayObjectSymbol.h"
#include "linker/CommandFile.h"
#include "linker/LinkerMessages.h"
#include "linker/StoredName.h"
#include "platform/AsciiCase.h"
#include "platform/CoffFormat.h"
#include "platform/Format.h"
#include "platform/Scan.h"

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The runtime library's "%d" scan: what follows the digits is ignored, and
// values beyond int saturate.
bool ScanDecimal(std::string_view text, long long* value) {
    // A zero return from the platform scan means no digits were read. For example, "12abc" still
    // gives 12, and a number too large for int saturates to the int limit before the range checks
    // see it.
    int number = 0;
    if (platform::ScanDecimal(text, number, platform::ScanOverflow::Saturate) == 0)
        return false;
    *value = number;
    return true;
}

} // namespace

// Reset creates the three lists, so the linker is usable even if the caller never resets it.
CLinkerMSP430::CLinkerMSP430() {
    Reset();
}

CLinkerMSP430::~CLinkerMSP430() = default;

void CLinkerMSP430::Reset() {
    m_debugGiven = m_textGiven = m_hexGiven = m_mapGiven = false;
    m_symbolClass = 0;
    m_outputName = kDefaultOutputName;
    m_debugName.clear();
    m_mapName.clear();
    m_hexName.clear();
    m_textName.clear();
    // Fresh empty lists drop everything loaded by earlier arguments.
    m_memoryRanges = std::make_unique<CArrayMemoryRange>();
    m_sectionEntries = std::make_unique<CArrayCommandSection>();
    m_objectFiles = std::make_unique<CArrayObjectFile>();
    m_inputFiles.clear();
}

Flow CLinkerMSP430::ProcessArgument(std::string_view arg) {
    if (Contains(platform::AsciiToUpper(arg), ".CMD"))
        return ProcessCommandFile(arg);
    return ProcessToken(arg);
}

Flow CLinkerMSP430::ReportInvalidArgument(std::string_view arg) {
    return ReportError(LinkerCode::kArgument,
                       platform::Format("Invalid argument %.*s", int(arg.size()), arg.data()));
}

Flow CLinkerMSP430::ProcessToken(std::string_view token) {
    // This refuses a lone "-" or a one-character name, and it also guarantees that token[1] exists
    // for ProcessOption.
    if (token.size() < 2)
        return ReportInvalidArgument(token);
    if (token[0] == '-')
        return ProcessOption(token);
    // The match is case-insensitive and may fall anywhere in the name: "main.o" and "MAIN.OBJ"
    // both match.
    if (Contains(platform::AsciiToUpper(token), ".O"))
        return AddObjectFile(token);
    return ReportInvalidArgument(token);
}

Flow CLinkerMSP430::SetOutputOption(bool& given, std::string& name, std::string_view value,
                                    const char* what) {
    if (given)
        (void)ReportWarning(
            LinkerCode::kOptionRepeated,
            platform::Format("%s option already used, ignoring previous setting", what));
    // The newer value always wins, whether or not a warning was given.
    given = true;
    name = value;
    return Flow::GoOn;
}

Flow CLinkerMSP430::SetSymbolClass(std::string_view value) {
    // A nonzero class marks an earlier -e, since a successful -e never stores 0.
    if (m_symbolClass != 0)
        (void)ReportWarning(LinkerCode::kOptionRepeated,
                            "-e option already used, ignoring previous setting");
    // A failed -e also cancels an earlier one.
    m_symbolClass = 0;
    const std::string text(value);
    long long number = 0;
    // Every -e error stops, even the first.
    if (!ScanDecimal(value, &number)) {
        (void)ReportError(
            LinkerCode::kArgument,
            platform::Format("Unable to parse -e option parameter '%s'", text.c_str()));
        return Flow::Stop;
    }
    if (number < coff::kDependencyClassMin) {
        (void)ReportError(
            LinkerCode::kArgument,
            platform::Format("-e option parameter '%s' must be greater than 21", text.c_str()));
        return Flow::Stop;
    }
    if (number > coff::kDependencyClassMax) {
        (void)ReportError(
            LinkerCode::kArgument,
            platform::Format("-e option parameter '%s' must be less than 255", text.c_str()));
        return Flow::Stop;
    }
    // The value only reaches this line after passing both bounds checks.
    m_symbolClass = std::uint8_t(number);
    return Flow::GoOn;
}

Flow CLinkerMSP430::ProcessOption(std::string_view token) {
    // The value follows the letter directly, with no separator, so "-mout.map" names "out.map". A
    // bare "-m" leaves the name empty, and the output step then derives it from the output name,
    // for example "a.map" from "a.obj".
    const std::string_view value = token.substr(2);
    switch (token[1]) {
    case 'e':
        return SetSymbolClass(value);
    case 'g':
        return SetOutputOption(m_debugGiven, m_debugName, value, "Debug");
    case 'm':
        return SetOutputOption(m_mapGiven, m_mapName, value, "Map");
    case 't':
        return SetOutputOption(m_textGiven, m_textName, value, "Text");
    case 'x':
        return SetOutputOption(m_hexGiven, m_hexName, value, "Hex");
    case 'o':
        // A repeat is detected by comparing with the default, so an earlier "-oa.obj" goes
        // unwarned.
        if (m_outputName != kDefaultOutputName)
            (void)ReportWarning(LinkerCode::kOptionRepeated,
                                "Output option already used, ignoring previous setting");
        m_outputName = value;
        return Flow::GoOn;
    // An unknown option letter warns and does not stop argument processing.
    default:
        return ReportWarning(
            LinkerCode::kUnrecognized,
            platform::Format("Unrecognized argument %.*s", int(token.size()), token.data()));
    }
}

// A message names the file it concerns: the object or command file being
// read while it is read, and no file for an argument of the command line.
Flow CLinkerMSP430::AddObjectFile(std::string_view name) {
    // The name is recorded before it is opened, so even an object that fails to read stays among
    // the files the outputs may not overwrite.
    m_inputFiles.push_back({StoredName(name), "object file"});
    const ScopedCurrentFile current(m_inputFiles.back().name);
    // Each object takes the -e class in force when it is named, so a later -e affects only the
    // objects after it.
    auto object = std::make_unique<CObjectFile>(m_symbolClass);
    // The reader has reported its failure; the remaining arguments still count.
    if (object->Open(name))
        m_objectFiles->Add(std::move(object));
    return Flow::GoOn;
}

Flow CLinkerMSP430::ProcessCommandFile(std::string_view name) {
    m_inputFiles.push_back({StoredName(name), "command file"});
    const ScopedCurrentFile current(m_inputFiles.back().name);
    // A memory failure while reading is reported as a 3002 for this file, and that report's Flow
    // is returned.
    try {
        // The name as it is shown, as an object's is.
        return ReadCommandFile(m_inputFiles.back().name);
    } catch (const std::bad_alloc&) {
        return ReportError(LinkerCode::kCommandFile,
                           platform::Format("Not enough memory to read command file %s",
                                            m_inputFiles.back().name.c_str()));
    }
}

Flow CLinkerMSP430::ReadCommandFile(std::string_view name) {
    CCommandFile file;
    if (!file.Open(name))
        return ReportError(LinkerCode::kCommandFile, file.GetError());
    std::string token;
    for (;;) {
        bool got = false;
        // NextToken reports its own errors and answers with a Flow. If it set no token, the file
        // has ended.
        if (ShouldStop(file.NextToken(token, &got)))
            return Flow::Stop;
        if (!got)
            break;
        if (token.empty())
            continue;
        // Tokens go through ProcessToken, not ProcessArgument. A "sub.cmd" inside a command file
        // is therefore not read as a command file and is reported as an invalid argument.
        if (ShouldStop(ProcessToken(token)))
            return Flow::Stop;
    }
    // Ranges and entries reach the linker's lists only after the whole file has been read. A stop
    // along the way returns before this point and leaves them out.
    std::unique_ptr<CArrayMemoryRange> ranges = file.TakeMemoryRanges();
    std::unique_ptr<CArrayCommandSection> entries = file.TakeSectionEntries();
    file.Close();
    if (ranges)
        m_memoryRanges->TakeAll(*ranges);
    if (entries)
        m_sectionEntries->TakeAll(*entries);
    return Flow::GoOn;
}

bool CLinkerMSP430::PrepareDirectives() {
    // Default ranges and sections are used only when no command file supplied any.
    if (m_memoryRanges->IsEmpty())
        m_memoryRanges->AddDefaults();
    if (!m_memoryRanges->Validate())
        return false;
    if (m_sectionEntries->IsEmpty())
        m_sectionEntries->AddDefaults();
    // Section validation reports through the message functions; only a stop answer ends this step.
    if (ShouldStop(m_sectionEntries->Validate()))
        return false;
    // The first range of each name, as a search in list order finds it.
    std::unordered_map<std::string_view, CMemoryRange*> rangeByName;
    for (const auto& range : *m_memoryRanges)
        rangeByName.emplace(range->GetName(), range.get());
    for (const auto& entry : *m_sectionEntries) {
        // An entry without load= has been refused by the validation; it
        // names no range to look for, and the link goes on to its output
        // step, which the error stops.
        if (entry->IsFixed() || !entry->IsLoadGiven())
            continue;
        const auto found = rangeByName.find(entry->GetLoad());
        CMemoryRange* range = found != rangeByName.end() ? found->second : nullptr;
        // The first entry without a matching range ends the step after a single error.
        if (range == nullptr) {
            (void)ReportError(
                LinkerCode::kMemory,
                platform::Format("Section %s in %s has no corresponding defined memory range",
                                 entry->GetName().c_str(), entry->GetSource().c_str()));
            return false;
        }
        // The entry keeps a raw pointer into m_memoryRanges, which owns the range.
        entry->SetRange(range);
    }
    return true;
}

bool CLinkerMSP430::BuildSymbolTable(CArrayObjectSymbol& globals) {
    for (const auto& object : *m_objectFiles) {
        if (ShouldStop(object->CollectGlobals(globals))) {
            // The table is emptied so the caller never works on a partial one.
            globals.RemoveAll();
            return false;
        }
    }
    // Stable, so of two globals of one name the earlier object's is found;
    // the later ones are named, as they are not used.
    globals.Sort(CObjectSymbol::kCompareByName);
    // first indexes the first symbol of the current run of equal names. For example, with names A,
    // A, A, B, indices 1 and 2 are each warned about against index 0, and at B first moves to 3.
    for (std::size_t first = 0, i = 1; i < globals.GetSize(); ++i) {
        const CObjectSymbol& kept = *globals.GetAt(first);
        const CObjectSymbol& other = *globals.GetAt(i);
        if (other.GetName() != kept.GetName()) {
            first = i;
            continue;
        }
        (void)ReportWarning(
            LinkerCode::kDuplicateGlobal,
            platform::Format("Global %s defined in %s and again in %s; the first is used",
                             kept.GetName().c_str(), kept.GetFileName().c_str(),
                             other.GetFileName().c_str()));
    }
    return true;
}

bool CLinkerMSP430::Link() {
    // Messages from the link steps concern no single input file.
    SetCurrentFile("");
    if (!PrepareDirectives())
        return false;
    if (!m_sectionEntries->AssignSections(*m_objectFiles))
        return false;
    if (!m_sectionEntries->Allocate())
        return false;
    // Refers to symbols that their object files own.
    CArrayObjectSymbol globals;
    // Short-circuiting keeps the order: relocation runs only with a built table, and the placement
    // check only after relocation succeeded.
    bool linked = BuildSymbolTable(globals) && !ShouldStop(m_sectionEntries->Relocate(globals)) &&
                  m_sectionEntries->CheckPlacement(*m_memoryRanges);
    // A failed output step adds error 3000 on top of the errors it reported itself.
    if (linked && !WriteOutputs(globals)) {
        (void)LinkHalted();
        linked = false;
    }
    // The table is emptied on success and on failure alike before it goes out of scope.
    globals.RemoveAll();
    return linked;
}
