/*
 * Manages one MSP430 project: its key=value project file, its source file list, its watch labels,
 * its debug information, the path of its linker command file, and a build thread. Load reads and
 * validates the project file and then tries to load the debug information. NewProject asks the
 * dialogs for the settings, writes the command file and project file under snapshots, reopens the
 * project and runs its settings. The debug information holds a pointer to the m_sourceFiles list
 * object, so edits are copied into that object rather than replacing it. Every instance reports
 * into one mutex-guarded error text.
 */
#include "project/ProjectMSP430.h"

#include "platform/Format.h"
#include "platform/MessageHook.h"
#include "platform/Path.h"
#include "platform/PrintableText.h"
#include "platform/Scan.h"
#include "platform/TextFileReader.h"
#include "platform/TextFileWriter.h"
#include "platform/Trim.h"
#include "project/AppEnvironment.h"
#include "project/ConfigSegment.h"
#include "project/FileSnapshot.h"
#include "project/ProjectCmdFile.h"
#include "project/ProjectDialogs.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

namespace {

// System error text is cut to this many characters by SystemText before it goes into the shared
// error.
constexpr std::size_t kMaxSystemErrorText = 1024;
// The project file's path and folder are the system's: a "\\" in them is part
// of a name. The names the project file stores are read with "\\" as "/".
constexpr platform::Backslash kSystem = platform::Backslash::Character;

// One error text for every project object.
std::mutex g_errorMutex;
// Shared by every instance. Each constructor resets it to kNoError, which drops any earlier
// message.
std::string g_error;

std::string Trim(std::string_view text) {
    return std::string(platform::Trim(text));
}

// What sscanf's "%d" reads: white space, a sign, then at least one digit.
bool ScanDecimal(const std::string& text, int& value) {
    return platform::ScanDecimal(text, value) != 0;
}

// What sscanf's "%lX" reads (a trailing "h" ends the number), kept to the
// 32 bits that an address of this processor family can need; a negative
// value is no address.
bool ScanHex(const std::string& text, std::uint32_t& value) {
    // A leading "-" is accepted only when the value read is zero: "-0" gives 0, while " -5" is
    // refused.
    std::uint32_t scanned = 0;
    if (platform::ScanHex(text, scanned) == 0)
        return false;
    const std::size_t sign = text.find_first_not_of(" \t\r\n\v\f");
    if (scanned != 0 && sign != std::string::npos && text[sign] == '-')
        return false;
    value = scanned;
    return true;
}

// Names stored on Windows use a backslash; everything written here uses "/".
std::string WithForwardSlashes(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string UpToFirstDot(const std::string& fileName) {
    // Example: "board.v2.prj" gives "board". A name with no dot is kept whole.
    return fileName.substr(0, fileName.find('.'));
}

std::string SystemText(const std::string& text) {
    return text.substr(0, kMaxSystemErrorText);
}

} // namespace

CProjectMSP430::CProjectMSP430() {
    SetError(platform::kNoError);
}

CProjectMSP430::~CProjectMSP430() {
    // Close ends any running build before the lists and the debug information go away.
    Close();
}

void CProjectMSP430::SetError(std::string text) {
    const std::lock_guard<std::mutex> lock(g_errorMutex);
    g_error = std::move(text);
}

std::string CProjectMSP430::GetError() {
    const std::lock_guard<std::mutex> lock(g_errorMutex);
    return g_error;
}

std::string CProjectMSP430::InProjectFolder(const std::string& name) const {
    // The name is joined with the system's backslash rule, so "src/a.s43" resolves to a path under
    // the project folder.
    return platform::JoinPath(m_projectFolder, name, kSystem);
}

// ---------------------------------------------------------------- opening

std::unique_ptr<CProjectMSP430> CProjectMSP430::OpenProject(const std::string& path) {
    // A failed Load returns null, and the reason is left in the shared error.
    auto project = std::make_unique<CProjectMSP430>();
    if (!project->Load(path))
        return nullptr;
    return project;
}

std::unique_ptr<CProjectMSP430> CProjectMSP430::NewProject(const std::string& path,
                                                           CProjectDialogs& dialogs) {
    const std::string fileTitle = platform::PathFileName(path, kSystem);
    // A path that ends in "/" names a folder, not a project file, so it is refused before the
    // dialog opens.
    if (fileTitle.empty() || fileTitle == "." || fileTitle == ".." || path.back() == '/') {
        SetError("Unable to parse filename " + path);
        return nullptr;
    }
    // Everything up to the first dot becomes the base name for the new .cmd and .dbg files.
    const std::string name = UpToFirstDot(fileTitle);

    CProjectDialogs::NewProjectFields fields;
    fields.title = name;
    fields.processor = kDefaultProcessor;
    if (!dialogs.RunNewProject(fields)) {
        SetError("New project cancelled");
        return nullptr;
    }
    // A New Project that fails leaves the folder as it found it, also when it
    // fails after writing (a project file that does not load, say).
    std::optional<CFileSnapshot> cmdBefore, projectBefore;
    auto putBack = [&]() -> std::unique_ptr<CProjectMSP430> {
        projectBefore->Restore();
        cmdBefore->Restore();
        return nullptr;
    };
    {
        // A scoped object that only writes the files. It is destroyed, running Close, before
        // OpenProject reads those files back.
        CProjectMSP430 created;
        created.m_name = name;
        created.m_title = fields.title;
        created.m_processor = fields.processor;
        created.m_interruptFile = fields.processor + ".int";
        created.m_debugFile = name + ".dbg";
        created.m_linkerArgs = kDefaultLinkerArgs;
        // Nothing has been written yet, so returning here needs no putBack, and ResolveProjectPath
        // has already set the error.
        if (!created.ResolveProjectPath(path))
            return nullptr;
        std::string ignored;
        (void)platform::ChangeDirectory(created.m_projectFolder, ignored);
        // A project without the processor's memory could never be edited or
        // linked: it is refused before anything is written.
        if (!HasProcessorMemory(created.m_processor))
            return nullptr;
        // This is the same name that CreateCmdFile gives m_cmdFile, so the snapshot covers exactly
        // the file it writes.
        cmdBefore.emplace(created.InProjectFolder(created.m_name + ".cmd"));
        projectBefore.emplace(created.m_projectFile);
        if (!created.CreateCmdFile())
            return putBack();
        // An empty list makes Save write AsmCount=0 and LblCount=0.
        created.m_sourceFiles = std::make_unique<CArrayProjectSourceFile>();
        if (!created.Save())
            return putBack();
    }
    // The project is read back from disk, so the returned object goes through the same Load checks
    // as any project that is opened.
    std::unique_ptr<CProjectMSP430> project = OpenProject(path);
    if (!project)
        return putBack();
    bool changed = false;
    // The project stands whatever the settings dialog does.
    (void)project->EditSettings(dialogs, changed);
    return project;
}

bool CProjectMSP430::HasProcessorMemory(const std::string& processor) {
    CConfigSegment definitions;
    CProjectCmdFile cmdFile;
    if (!cmdFile.LoadProcessorSegment(&definitions, processor))
        return RelayError(cmdFile);
    if (definitions.GetBlocks().FindByName("MEMORY") == nullptr) {
        SetError("Missing MEMORY block.  Contact program vendor");
        return false;
    }
    return true;
}

bool CProjectMSP430::ResolveProjectPath(const std::string& path) {
    const std::string full = path.empty() ? std::string() : platform::AbsolutePath(path, kSystem);
    const std::string fileName = platform::PathFileName(full, kSystem);
    if (path.empty() || path.back() == '/' || fileName.empty() || fileName == "." ||
        fileName == ".." || full == "/") {
        SetError("Unable to resolve project path:\n" + path);
        return false;
    }
    m_projectFile = full;
    // The folder keeps its trailing "/": "/work/p/a.prj" gives "/work/p/".
    m_projectFolder = full.substr(0, full.find_last_of('/') + 1);
    return true;
}

bool CProjectMSP430::Load(const std::string& path) {
    // Any running build is ended before the project's state is replaced.
    m_rebuildRequired = false;
    EndBuild();
    if (!ResolveProjectPath(path))
        return false;
    // Source names resolve against the project folder; a folder that cannot
    // be made current shows itself in the reads that follow.
    std::string ignored;
    (void)platform::ChangeDirectory(m_projectFolder, ignored);

    std::vector<std::string> lines;
    std::string error;
    if (!platform::ReadTextFileLines(m_projectFile, lines, error)) {
        SetError(platform::InsertedText(m_projectFile) + ": " + SystemText(error));
        return false;
    }
    m_name = UpToFirstDot(platform::PathFileName(m_projectFile, kSystem));

    // A fresh label list that ReadProjectFile fills from the Lbl rows.
    m_watchLabels = std::make_unique<CArrayTypedLabel>();
    // The debug information points into the list it was loaded against.
    m_debugInfo.reset();
    m_sourceFiles = std::make_unique<CArrayProjectSourceFile>();
    if (!ReadProjectFile(lines)) {
        // On failure both lists are left null, not half filled.
        m_watchLabels.reset();
        m_sourceFiles.reset();
        return false;
    }
    // Missing or unreadable debug information does not fail the load; it only marks that a rebuild
    // is needed.
    if (!LoadDebugInfo())
        m_rebuildRequired = true;
    return true;
}

bool CProjectMSP430::ReadProjectFile(const std::vector<std::string>& lines) {
    m_title.clear();
    m_debugFile.clear();
    // A key that appears twice keeps its last value.
    std::map<std::string, std::string> keys;
    // Label rows by their number, as far as the file has them.
    std::map<long long, std::string> labelRows;
    for (const std::string& raw : lines) {
        // Nothing downstream keeps a NUL byte: a value holding one would be
        // cut short at the next save, so the file is refused as it stands.
        if (raw.find('\0') != std::string::npos) {
            SetError("Unable to read project line " + platform::InsertedText(Trim(raw)) +
                     ": it holds a NUL byte");
            return false;
        }
        const std::string line = Trim(raw);
        if (line.empty())
            continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            SetError("Could not find name-value pair in project line " +
                     platform::PrintableText(line));
            return false;
        }
        const std::string key = Trim(std::string_view(line).substr(0, equals));
        const std::string value = Trim(std::string_view(line).substr(equals + 1));
        keys[key] = value;
        int number = 0;
        // A label row needs exactly the Format spelling: "Lbl7" is taken, while "Lbl07" and
        // "Lbl+7" differ from "Lbl7" after the round trip, and "LblCount" has no number to scan.
        if (key.size() > 3 && key.compare(0, 3, "Lbl") == 0 && ScanDecimal(key.substr(3), number) &&
            key == platform::Format("Lbl%d", number))
            labelRows[number] = value;
    }
    const std::string fileName = platform::PathFileName(m_projectFile, kSystem);
    // Copies the value of a key that must be present, or sets an error naming the key and the
    // file.
    auto required = [&](const char* key, std::string& field) {
        const auto found = keys.find(key);
        if (found == keys.end()) {
            SetError(platform::Format("Unable to find %s key in %s", key,
                                      platform::InsertedText(fileName).c_str()));
            return false;
        }
        field = found->second;
        return true;
    };
    if (!required("ProjectTitle", m_title) || !required("DebugFile", m_debugFile) ||
        !required("Processor", m_processor))
        return false;
    const auto intFile = keys.find("IntFile");
    // IntFile is optional: a file without it gets the processor's name plus ".int".
    m_interruptFile = intFile != keys.end() ? intFile->second : m_processor + ".int";
    if (!required("CmdFile", m_cmdFile) || !required("LinkArgs", m_linkerArgs))
        return false;
    m_debugFile = WithForwardSlashes(m_debugFile);
    m_interruptFile = WithForwardSlashes(m_interruptFile);
    m_cmdFile = WithForwardSlashes(m_cmdFile);

    const auto asmCount = keys.find("AsmCount");
    if (asmCount == keys.end()) {
        SetError("Unable to find AsmCount key in project file");
        return false;
    }
    int count = 0;
    // A count of zero or less reads no source files, and the load still goes on.
    if (!ScanDecimal(asmCount->second, count)) {
        SetError("Unable to parse AsmCount key in project file");
        return false;
    }
    // Each number up to AsmCount needs both its Asm and its Args key. A missing one fails the
    // whole load and names the key.
    for (int i = 1; i <= count; ++i) {
        const std::string asmKey = platform::Format("Asm%d", i);
        const std::string argsKey = platform::Format("Args%d", i);
        const auto name = keys.find(asmKey);
        const auto args = keys.find(argsKey);
        if (name == keys.end() || args == keys.end()) {
            SetError(platform::Format("Unable to find %s key in project file",
                                      (name == keys.end() ? asmKey : argsKey).c_str()));
            return false;
        }
        auto file =
            std::make_unique<CProjectSourceFile>(name->second, InProjectFolder(name->second));
        file->SetArgs(args->second);
        m_sourceFiles->Add(std::move(file));
    }

    const auto labelCount = keys.find("LblCount");
    int labels = 0;
    // A missing or unreadable LblCount means no watch labels, not an error.
    if (labelCount == keys.end() || !ScanDecimal(labelCount->second, labels))
        return true;
    // Rows come out in number order. Rows numbered below 1 or above LblCount are skipped.
    for (const auto& [number, row] : labelRows) {
        if (number < 1 || number > labels)
            continue;
        const auto comma = row.find(',');
        int fileNumber = 0;
        // Example: "2,Counter" gives file 2 and label "Counter". A row without a comma, or with
        // nothing after the comma, is skipped.
        if (comma == std::string::npos || comma + 1 >= row.size() ||
            !ScanDecimal(row.substr(0, comma), fileNumber))
            continue;
        const CProjectSourceFile* file = m_sourceFiles->GetAt(fileNumber - 1);
        if (fileNumber < 1 || file == nullptr)
            continue;
        m_watchLabels->Add(CTypedLabel::Create(file->GetName(), row.substr(comma + 1)));
    }
    return true;
}

// ---------------------------------------------------------------- saving

int CProjectMSP430::SourceFileNumberOf(const CTypedLabel& label) const {
    // A match on debug index is tried first. 0 means no file matched, and ProjectFileText then
    // leaves the label out.
    for (int i = 0; i < m_sourceFiles->GetSize(); ++i)
        if (m_sourceFiles->GetAt(i)->CompareDebugIndex(label.GetFileIndex()) == 0)
            return i + 1;
    // Without debug information the files have no index; the label still
    // names its file, so it is not lost on the way to the project file.
    for (int i = 0; i < m_sourceFiles->GetSize(); ++i)
        if (m_sourceFiles->GetAt(i)->CompareName(label.GetFileName()) == 0)
            return i + 1;
    return 0;
}

std::string CProjectMSP430::ProjectFileText() const {
    std::string text;
    // The keys are written in a fixed order, but ReadProjectFile accepts them in any order.
    text += "ProjectTitle=" + m_title + "\n";
    text += "DebugFile=" + m_debugFile + "\n";
    text += "Processor=" + m_processor + "\n";
    text += "IntFile=" + m_interruptFile + "\n";
    text += "CmdFile=" + m_cmdFile + "\n";
    text += "LinkArgs=" + m_linkerArgs + "\n";
    const int files = GetSourceFileCount();
    text += platform::Format("AsmCount=%d\n", files);
    for (int i = 0; i < files; ++i) {
        const CProjectSourceFile* file = m_sourceFiles->GetAt(i);
        text += platform::Format("Asm%d=%s\n", i + 1, file->GetName().c_str());
        text += platform::Format("Args%d=%s\n", i + 1, file->GetArgs().c_str());
    }
    // LblCount counts every label, and each row keeps its label's position as its number. With
    // three labels and the second unmatched, the file gets Lbl1 and Lbl3, both within the count
    // the reader accepts.
    const int labels = m_watchLabels ? m_watchLabels->GetSize() : 0;
    text += platform::Format("LblCount=%d\n", labels);
    for (int i = 0; i < labels && m_sourceFiles; ++i) {
        const CTypedLabel* label = m_watchLabels->GetAt(i);
        const int fileNumber = SourceFileNumberOf(*label);
        if (fileNumber > 0)
            text += platform::Format("Lbl%d=%d,%s\n", i + 1, fileNumber, label->GetName().c_str());
    }
    return text;
}

bool CProjectMSP430::Save() {
    platform::TextFileWriter file;
    // Any of the three steps failing gives one message, with the writer's error text attached.
    if (!file.Open(m_projectFile) || !file.Write(ProjectFileText()) || !file.Commit()) {
        SetError("Unable to save file:\n" + m_projectFile + "\n" + SystemText(file.Error()));
        return false;
    }
    return true;
}

void CProjectMSP430::Close() {
    // The build is stopped first, and the debug information goes before the source list it points
    // into.
    EndBuild();
    m_watchLabels.reset();
    m_debugInfo.reset();
    m_sourceFiles.reset();
}

// ---------------------------------------------------------------- settings

bool CProjectMSP430::CreateCmdFile() {
    // m_cmdFile is stored relative to the project folder, as the project file writes it.
    m_cmdFile = m_name + ".cmd";
    CProjectCmdFile cmdFile;
    if (!cmdFile.Create(InProjectFolder(m_cmdFile), m_processor))
        return RelayError(cmdFile);
    return true;
}

bool CProjectMSP430::EditSettings(CProjectDialogs& dialogs, bool& changed) {
    changed = false;
    CConfigSegment segment;
    const std::string cmdPath = InProjectFolder(m_cmdFile);
    // If the command file cannot be loaded, the dialog is never shown.
    if (!segment.Load(cmdPath))
        return RelayError(segment);
    // The dialog edits copies, so a dialog that ends unmodified leaves the project's list
    // untouched.
    CArrayProjectSourceFile copies;
    if (m_sourceFiles)
        copies.CopyFrom(*m_sourceFiles);
    CProjectDialogs::ProjectSettingsFields fields;
    fields.commandFile = &segment;
    fields.sourceFiles = &copies;
    fields.defaultAssemblerArgs = kDefaultAssemblerArgs;
    fields.projectFolder = m_projectFolder;
    fields.linkerArgs = m_linkerArgs;
    fields.processor = m_processor;
    fields.title = m_title;
    fields.interruptFile = m_interruptFile;

    dialogs.RunProjectSettings(fields);
    // Nothing is written and changed stays false when the dialog reports no change.
    if (!fields.modified)
        return true;

    // All or nothing: a project whose file named the new processor while the
    // command file kept the old one's memory would link for the wrong part.
    // The command file is the write that can be refused, so it goes first
    // and the project takes the edits only when it stands.
    if (!segment.Save(cmdPath))
        return RelayError(segment);
    changed = true;
    // A settings change always marks that a rebuild is needed.
    m_rebuildRequired = true;
    m_linkerArgs = fields.linkerArgs;
    m_title = fields.title;
    m_processor = fields.processor;
    m_interruptFile = fields.interruptFile;
    if (!m_sourceFiles)
        m_sourceFiles = std::make_unique<CArrayProjectSourceFile>();
    // The list object stays the one the debug information is bound to.
    m_sourceFiles->CopyFrom(copies);
    // The project file is written last. If that save fails, the command file and the in-memory
    // fields already carry the edits.
    return Save();
}

// Returns the number of ranges read, at most max, where a negative max counts as 0. On any failure
// it returns -1 with the error set.
int CProjectMSP430::GetMemorySegments(std::vector<MemorySegment>& segments, int max) {
    segments.clear();
    CConfigSegment segment;
    const CConfigBlock* memory =
        segment.FindBlock(InProjectFolder(m_cmdFile), std::string(), "MEMORY");
    if (memory == nullptr) {
        RelayError(segment);
        return -1;
    }
    const int count = std::min(memory->GetItems().GetSize(), std::max(max, 0));
    for (int i = 0; i < count; ++i) {
        const CConfigItem* item = memory->GetItems().GetAt(i);
        MemorySegment range;
        // "RAM(RW)" gives "RAM"; a name without "(" is kept whole.
        range.name = item->GetName().substr(0, item->GetName().find('('));
        std::string origin, length;
        // A missing or non-hex origin ends the read with -1. Ranges already pushed stay in the
        // vector.
        if (!item->GetAttribute("origin", origin) || !ScanHex(origin, range.origin)) {
            SetError("Unable to parse command file origin value '" +
                     platform::InsertedText(origin) + "' in segment " +
                     platform::InsertedText(item->GetName()));
            return -1;
        }
        if (!item->GetAttribute("length", length) || !ScanHex(length, range.length)) {
            SetError("Unable to parse command file length value '" +
                     platform::InsertedText(length) + "' in segment " +
                     platform::InsertedText(item->GetName()));
            return -1;
        }
        segments.push_back(range);
    }
    return count;
}

// ---------------------------------------------------------------- questions

int CProjectMSP430::GetSourceFileCount() const {
    return m_sourceFiles ? m_sourceFiles->GetSize() : 0;
}

std::string CProjectMSP430::GetSourceFileName(int index) const {
    // Without a list the name is empty.
    const CProjectSourceFile* file = m_sourceFiles ? m_sourceFiles->GetAt(index) : nullptr;
    return file != nullptr ? file->GetName() : std::string();
}

bool CProjectMSP430::HasSourceFile(const std::string& fullPath) const {
    return m_sourceFiles && m_sourceFiles->FindByFullPath(fullPath) != nullptr;
}

bool CProjectMSP430::GetInterruptFilePath(std::string& out) {
    const CAppEnvironment* environment = GetAppEnvironment();
    if (environment == nullptr) {
        SetError(platform::ReportCriticalError("CProjectMSP430", "GetInterruptFilePath",
                                               "Could not get application environment"));
        return false;
    }
    // The interrupt file name is joined to the environment's interrupt folder and normalized with
    // the system's backslash rule.
    out = platform::NormalizePath(environment->GetInterruptFilesFolder() + "/" + m_interruptFile,
                                  kSystem);
    return true;
}

// ---------------------------------------------------------------- debug information

bool CProjectMSP430::LoadDebugInfo() {
    // The old information is cleared before it is released.
    if (m_debugInfo)
        m_debugInfo->Clear();
    m_debugInfo.reset();
    if (!m_sourceFiles)
        m_sourceFiles = std::make_unique<CArrayProjectSourceFile>();
    // The new debug information is bound to the current list object, which is why EditSettings
    // copies into that object.
    auto debugInfo = std::make_unique<CDebugInfo>(m_sourceFiles.get());
    // On failure m_debugInfo stays null, and FindSourceLine then answers with no file.
    if (!debugInfo->Load(m_projectFolder, m_debugFile))
        return RelayError(*debugInfo);
    m_debugInfo = std::move(debugInfo);
    // Marking first and then collecting rebuilds the watch list as clones of the labels that exist
    // in the debug information, so watched names it no longer has drop out.
    MarkWatchedLabels();
    CollectWatchedLabels();
    if (m_watchLabels)
        m_watchLabels->Sort(CTypedLabel::kByNameNoCase);
    return true;
}

void CProjectMSP430::MarkWatchedLabels() {
    // A debug label is watched when it matches a project label by file name and then by name.
    CArrayTypedLabel* labels = m_debugInfo ? m_debugInfo->GetTypedLabels() : nullptr;
    if (labels == nullptr || !m_watchLabels)
        return;
    for (int i = 0; i < labels->GetSize(); ++i) {
        CTypedLabel* label = labels->GetAt(i);
        label->SetWatched(false);
        for (int j = 0; j < m_watchLabels->GetSize(); ++j) {
            if (label->Compare(*m_watchLabels->GetAt(j), CTypedLabel::kByFileNameThenName) == 0) {
                label->SetWatched(true);
                break;
            }
        }
    }
}

void CProjectMSP430::CollectWatchedLabels() {
    const CArrayTypedLabel* labels = m_debugInfo ? m_debugInfo->GetTypedLabels() : nullptr;
    if (labels == nullptr || !m_watchLabels)
        return;
    // The list is emptied and refilled, so it ends up holding exactly the labels flagged as
    // watched.
    m_watchLabels->DeleteAll();
    for (int i = 0; i < labels->GetSize(); ++i)
        if (labels->GetAt(i)->IsWatched())
            m_watchLabels->Add(labels->GetAt(i)->CloneLabel());
}

bool CProjectMSP430::FindSourceLine(std::uint32_t address, CProjectSourceFile*& file, int& line) {
    file = nullptr;
    line = 0;
    // Example: 0x1001 is refused with "Misaligned PC 1001".
    if (address % 2 != 0) {
        SetError(platform::Format("Misaligned PC %04X", static_cast<unsigned>(address)));
        return false;
    }
    if (!m_debugInfo)
        return true;
    // Only the low 16 bits of the address are passed to the lookup.
    if (!m_debugInfo->FindSourceLine(static_cast<std::uint16_t>(address), file, line))
        return RelayError(*m_debugInfo);
    // A file's labels are loaded the first time a line in it is found.
    if (file != nullptr && !file->HasLabels() && !m_debugInfo->RefreshFileTypedLabels(file, false))
        return RelayError(*m_debugInfo);
    return true;
}

bool CProjectMSP430::SelectWatchLabels(CProjectDialogs& dialogs, bool& changed) {
    changed = false;
    if (!m_debugInfo || m_debugInfo->GetTypedLabels() == nullptr) {
        SetError("Missing debug info, rebuild required");
        return false;
    }
    if (!m_watchLabels)
        m_watchLabels = std::make_unique<CArrayTypedLabel>();
    // The flags are refreshed from the watch list so the dialog opens with the current choices. A
    // cancelled dialog leaves the watch list as it was.
    MarkWatchedLabels();
    if (dialogs.RunEditWatchItems(*m_debugInfo->GetTypedLabels())) {
        CollectWatchedLabels();
        m_watchLabels->Sort(CTypedLabel::kByNameNoCase);
        changed = true;
    }
    return true;
}

// ---------------------------------------------------------------- builds

bool CProjectMSP430::IsBuilding() {
    // No stop event means no build was started, or the last one has already been ended.
    if (!m_stopEvent)
        return false;
    // Once the done event is set, the finished build is cleaned up here and reported as not
    // running.
    if (m_doneEvent && !m_doneEvent->IsSet())
        return true;
    EndBuild();
    return false;
}

bool CProjectMSP430::StopBuild() {
    // Always returns true, whether or not a build was running.
    if (IsBuilding())
        EndBuild();
    return true;
}

bool CProjectMSP430::EndBuild() {
    if (!m_stopEvent)
        return true;
    // The stop is signalled before the wait, and the events are released only after Join returns,
    // so nothing the build thread holds is freed while it runs.
    m_stopEvent->Set();
    // The running tool is ended within its short grace, so this wait is
    // short even when a tool hangs.
    if (m_doneEvent)
        m_doneEvent->Wait();
    m_buildThread.Join();
    m_stopEvent.reset();
    m_doneEvent.reset();
    return true;
}
