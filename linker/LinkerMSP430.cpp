#include "linker/LinkerMSP430.h"

#include <climits>

#include "linker/ArrayCommandSection.h"
#include "linker/ArrayMemoryRange.h"
#include "linker/ArrayObjectFile.h"
#include "linker/ArrayObjectSymbol.h"
#include "linker/CommandFile.h"
#include "linker/LinkerMessages.h"
#include "platform/AsciiCase.h"
#include "platform/Format.h"
#include "platform/Scan.h"

namespace {

constexpr long long kLowestSymbolClass = 22;
constexpr long long kHighestSymbolClass = 254;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The runtime library's "%d" scan: what follows the digits is ignored, and
// values beyond int saturate.
bool ScanDecimal(std::string_view text, long long* value) {
    int number = 0;
    if (platform::ScanDecimal(text, number, platform::ScanOverflow::Saturate) == 0)
        return false;
    *value = number;
    return true;
}

} // namespace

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
    m_memoryRanges = std::make_unique<CArrayMemoryRange>();
    m_sectionEntries = std::make_unique<CArrayCommandSection>();
    m_objectFiles = std::make_unique<CArrayObjectFile>();
}

bool CLinkerMSP430::ProcessArgument(std::string_view arg) {
    if (Contains(platform::AsciiToUpper(arg), ".CMD"))
        return ProcessCommandFile(arg);
    return ProcessToken(arg);
}

bool CLinkerMSP430::ReportInvalidArgument(std::string_view arg) {
    return ReportError(LinkerCode::kArgument,
                       platform::Format("Invalid argument %.*s", int(arg.size()), arg.data()));
}

bool CLinkerMSP430::ProcessToken(std::string_view token) {
    if (token.size() < 2)
        return ReportInvalidArgument(token);
    if (token[0] == '-')
        return ProcessOption(token);
    if (Contains(platform::AsciiToUpper(token), ".O"))
        return AddObjectFile(token);
    return ReportInvalidArgument(token);
}

bool CLinkerMSP430::SetOutputOption(bool& given, std::string& name, std::string_view value,
                                    const char* what) {
    if (given)
        ReportWarning(LinkerCode::kOptionRepeated,
                      platform::Format("%s option already used, ignoring previous setting", what));
    given = true;
    name = value;
    return true;
}

bool CLinkerMSP430::SetSymbolClass(std::string_view value) {
    if (m_symbolClass != 0)
        ReportWarning(LinkerCode::kOptionRepeated,
                      "-e option already used, ignoring previous setting");
    // A failed -e also cancels an earlier one.
    m_symbolClass = 0;
    const std::string text(value);
    long long number = 0;
    if (!ScanDecimal(value, &number)) {
        ReportError(LinkerCode::kArgument,
                    platform::Format("Unable to parse -e option parameter '%s'", text.c_str()));
        return false;
    }
    if (number < kLowestSymbolClass) {
        ReportError(
            LinkerCode::kArgument,
            platform::Format("-e option parameter '%s' must be greater than 21", text.c_str()));
        return false;
    }
    if (number > kHighestSymbolClass) {
        ReportError(
            LinkerCode::kArgument,
            platform::Format("-e option parameter '%s' must be less than 255", text.c_str()));
        return false;
    }
    m_symbolClass = std::uint8_t(number);
    return true;
}

bool CLinkerMSP430::ProcessOption(std::string_view token) {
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
        if (m_outputName != kDefaultOutputName)
            ReportWarning(LinkerCode::kOptionRepeated,
                          "Output option already used, ignoring previous setting");
        m_outputName = value;
        return true;
    default:
        return ReportWarning(
            LinkerCode::kUnrecognized,
            platform::Format("Unrecognized argument %.*s", int(token.size()), token.data()));
    }
}

bool CLinkerMSP430::AddObjectFile(std::string_view name) {
    SetCurrentFile(name);
    auto object = std::make_unique<CObjectFile>(m_symbolClass);
    // The reader has reported its failure; the remaining arguments still count.
    if (object->Open(name))
        m_objectFiles->Add(std::move(object));
    return true;
}

bool CLinkerMSP430::ProcessCommandFile(std::string_view name) {
    CCommandFile file;
    if (!file.Open(name))
        return ReportError(LinkerCode::kCommandFile, file.GetError());
    std::string token;
    for (;;) {
        bool got = false;
        if (!file.NextToken(token, &got))
            return false;
        if (!got)
            break;
        if (token.empty())
            continue;
        if (!ProcessToken(token))
            return false;
    }
    std::unique_ptr<CArrayMemoryRange> ranges = file.TakeMemoryRanges();
    std::unique_ptr<CArrayCommandSection> entries = file.TakeSectionEntries();
    file.Close();
    if (ranges)
        m_memoryRanges->TakeAll(*ranges);
    if (entries)
        m_sectionEntries->TakeAll(*entries);
    return true;
}

bool CLinkerMSP430::PrepareDirectives() {
    if (m_memoryRanges->IsEmpty())
        m_memoryRanges->AddDefaults();
    if (!m_memoryRanges->Validate())
        return false;
    if (m_sectionEntries->IsEmpty())
        m_sectionEntries->AddDefaults();
    if (!m_sectionEntries->Validate())
        return false;
    for (std::size_t i = 0; i < m_sectionEntries->GetSize(); ++i) {
        CCommandSection& entry = *m_sectionEntries->GetAt(i);
        if (entry.IsFixed())
            continue;
        CMemoryRange* range = m_memoryRanges->FindByName(entry.GetLoad());
        if (range == nullptr) {
            ReportError(
                LinkerCode::kMemory,
                platform::Format("Section %s in %s has no corresponding defined memory range",
                                 entry.GetName().c_str(), entry.GetSource().c_str()));
            return false;
        }
        entry.SetRange(range);
    }
    return true;
}

bool CLinkerMSP430::BuildSymbolTable(CArrayObjectSymbol& globals) {
    for (std::size_t i = 0; i < m_objectFiles->GetSize(); ++i) {
        if (!m_objectFiles->GetAt(i)->CollectGlobals(globals)) {
            globals.RemoveAll();
            return false;
        }
    }
    // Stable, so of two globals of one name the earlier object's is found.
    globals.Sort(CObjectSymbol::kCompareByName);
    return true;
}

bool CLinkerMSP430::Link() {
    SetCurrentFile("");
    if (!PrepareDirectives())
        return false;
    if (!m_sectionEntries->AssignSections(*m_objectFiles))
        return false;
    if (!m_sectionEntries->Allocate())
        return false;
    // Refers to symbols that their object files own.
    CArrayObjectSymbol globals;
    bool linked = BuildSymbolTable(globals) && m_sectionEntries->Relocate(globals) &&
                  m_sectionEntries->CheckPlacement(*m_memoryRanges);
    if (linked && !WriteOutputs(globals)) {
        LinkHalted();
        linked = false;
    }
    globals.RemoveAll();
    return linked;
}

bool CLinkerMSP430::WriteOutputs(CArrayObjectSymbol& globals) {
    // Nothing is written for a link that reported any error on the way.
    if (GetErrorCount() != 0)
        return false;
    if (!WriteTextFile()) {
        ReportError(LinkerCode::kTextImage, m_error.Get());
        return false;
    }
    if (!WriteHexFile()) {
        ReportError(LinkerCode::kHexImage, m_error.Get());
        return false;
    }
    if (!WriteMapFile(globals)) {
        ReportError(LinkerCode::kMapFile, m_error.Get());
        return false;
    }
    if (!WriteDebugFile()) {
        ReportError(LinkerCode::kDebugFile, m_error.Get());
        return false;
    }
    return true;
}
