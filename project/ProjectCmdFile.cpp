/*
 * Builds and edits linker command files as configuration segments. Create loads the processor's
 * blocks from the definitions file, appends the standard SECTIONS block and saves the file.
 * LoadProcessorSegment trims both segments to their MEMORY and SECTIONS blocks, drops the edited
 * segment's MEMORY block and merges in the processor's blocks, joining SECTIONS entries by name.
 * The static refusal functions check the linker's rules first and the configuration reader's rules
 * second, and return an empty string when a name passes both.
 */
#include "project/ProjectCmdFile.h"

#include "platform/CommandWord.h"
#include "platform/MessageHook.h"
#include "platform/PrintableText.h"
#include "platform/Scan.h"
#include "project/AppEnvironment.h"
#include "project/ConfigItem.h"
#include "project/ConfigSegment.h"

namespace {

const char kMemory[] = "MEMORY";
const char kSections[] = "SECTIONS";

// name is the item name written into SECTIONS, and load is the value of that item's load=
// attribute.
struct StandardSection {
    const char* name;
    const char* load;
};

// Where a new project's sections go: variables into RAM, code and constants
// into ROM, the interrupt vectors at the top of the address space.
const StandardSection kStandardSections[] = {
    {".bss", "RAM"},
    {".text", "ROM"},
    {".data", "ROM"},
    {"Int_Vect", "0FFE0h"},
};

// The user's message when the linker would read the name as something else.
std::string LinkerRefusal(const char* what, std::string_view name, const std::string& problem) {
    // An empty problem means the linker can read the name. The empty result then tells the caller
    // to go on to the configuration reader's checks.
    if (problem.empty())
        return problem;
    return std::string("The linker cannot read the ") + what + " '" +
           platform::PrintableText(name) + "': " + problem;
}

bool IsMemoryOrSections(const CConfigBlock& block) {
    return block.CompareName(kMemory) == 0 || block.CompareName(kSections) == 0;
}

// Entries of one SECTIONS block go into another: an entry of a name already
// there replaces it in place, any other entry is appended.
void MergeSectionEntries(CConfigBlock& target, CConfigBlock& source) {
    CArrayConfigItem& targetItems = target.GetItems();
    CArrayConfigItem& sourceItems = source.GetItems();
    while (!sourceItems.IsEmpty()) {
        // Items are taken from the front one at a time, so the source ends up empty and appended
        // items keep their source order.
        std::unique_ptr<CConfigItem> item = sourceItems.RemoveAt(0);
        CConfigItem* existing = targetItems.FindByName(item->GetName());
        if (existing == nullptr) {
            target.AddItem(std::move(item));
            continue;
        }
        // Removing and inserting at the same index keeps the replaced entry's position: with a
        // target of .bss, .text, .data, a source .text lands back at index 1.
        const int index = targetItems.IndexOf(existing);
        targetItems.RemoveAt(index);
        targetItems.InsertAt(index, std::move(item));
    }
}

} // namespace

CProjectCmdFile::CProjectCmdFile(std::string definitionsPath)
    : m_definitionsPath(std::move(definitionsPath)) {}

// A path given to the constructor takes precedence over the environment's path. operation names
// the calling method in the critical error report.
bool CProjectCmdFile::GetDefinitionsPath(std::string& path, const char* operation) {
    if (!m_definitionsPath.empty()) {
        path = m_definitionsPath;
        return true;
    }
    const CAppEnvironment* environment = GetAppEnvironment();
    if (environment == nullptr) {
        m_error.Set(platform::ReportCriticalError("CProjectCmdFile", operation,
                                                  "Could not get application environment"));
        return false;
    }
    path = environment->GetProcessorDefinitionsPath();
    return true;
}

bool CProjectCmdFile::Create(const std::string& cmdPath, const std::string& processor) {
    CConfigSegment segment;
    // The segment starts empty, so nothing is dropped, and it ends up holding the processor's
    // MEMORY and SECTIONS blocks.
    if (!LoadProcessorSegment(&segment, processor))
        return false;
    AddSections(&segment);
    if (!segment.Save(cmdPath))
        return platform::RelayError(m_error, segment);
    return true;
}

bool CProjectCmdFile::LoadProcessorSegment(CConfigSegment* segment, const std::string& processor) {
    if (segment == nullptr) {
        m_error.Set(platform::ReportCriticalError("CProjectCmdFile", "LoadProcessorSegment",
                                                  "Passed NULL segment"));
        return false;
    }
    std::string definitions;
    if (!GetDefinitionsPath(definitions, "LoadProcessorSegment"))
        return false;
    // Read into a segment of its own first, so that a bad definitions file
    // changes nothing in the command file being edited.
    CConfigSegment processorBlocks;
    // With the processor as the section, only the lines under "[processor]" in the definitions
    // file are read.
    if (!processorBlocks.Load(definitions, processor))
        return platform::RelayError(m_error, processorBlocks);
    KeepMemoryAndSections(&processorBlocks);
    // This also deletes every other block of the edited command file, once the processor's blocks
    // have loaded without error.
    KeepMemoryAndSections(segment);
    CArrayConfigBlock& blocks = segment->GetBlocks();
    // Only the first block named MEMORY is taken out, before the merge adds the processor's block.
    blocks.Remove(blocks.FindByName(kMemory)); // deleted as it goes
    MergeBlocks(*segment, processorBlocks);
    return true;
}

void CProjectCmdFile::MergeBlocks(CConfigSegment& segment, CConfigSegment& processorBlocks) {
    CArrayConfigBlock& target = segment.GetBlocks();
    CArrayConfigBlock& source = processorBlocks.GetBlocks();
    // Blocks are taken from the front, so they keep their order. A SECTIONS block is appended as a
    // block only when the target has no SECTIONS block yet.
    while (!source.IsEmpty()) {
        std::unique_ptr<CConfigBlock> block = source.RemoveAt(0);
        // A second SECTIONS block would define the entries twice after every
        // change of processor; the processor's entries join the one there is.
        CConfigBlock* sections =
            block->CompareName(kSections) == 0 ? target.FindByName(kSections) : nullptr;
        if (sections != nullptr)
            MergeSectionEntries(*sections, *block);
        else
            target.Add(std::move(block));
    }
}

// Example: "RAM" with flags "RW" gives "RAM(RW)". GetMemorySegments in the project cuts the name
// back at the "(".
std::string CProjectCmdFile::MemoryItemName(std::string_view name, std::string_view flags) {
    return std::string(name) + "(" + std::string(flags) + ")";
}

std::string CProjectCmdFile::RangeNameRefusal(std::string_view name, std::string_view flags) {
    // The linker sees the bare range name, but the configuration reader sees the whole
    // "name(flags)" item name, so each rule is checked on the text it will actually read.
    std::string refusal =
        LinkerRefusal("MEMORY range name", name, platform::CommandLoadNameProblem(name));
    return refusal.empty() ? CConfigItem::NameRefusal(MemoryItemName(name, flags)) : refusal;
}

std::string CProjectCmdFile::SectionNameRefusal(std::string_view name) {
    // A section name goes through the linker's command-word rule, then the reader's name rule on
    // the same bare name.
    std::string refusal = LinkerRefusal("section name", name, platform::CommandWordProblem(name));
    return refusal.empty() ? CConfigItem::NameRefusal(name) : refusal;
}

std::string CProjectCmdFile::LoadRangeRefusal(std::string_view range) {
    std::string refusal =
        LinkerRefusal("MEMORY range name", range, platform::CommandLoadNameProblem(range));
    // What the configuration reader would take for a comment.
    if (const char* text = refusal.empty() ? CConfigItem::TextProblem(range) : nullptr)
        refusal = "The command file cannot hold the MEMORY range name '" +
                  platform::PrintableText(range) + "': it holds " + text;
    // The result is empty only when both the linker's load-name rule and the reader's text check
    // pass.
    return refusal;
}

std::string CProjectCmdFile::NumberRefusal(const char* what, std::string_view text) {
    std::uint32_t value = 0;
    // Text that ScanHex reads a number from gives no refusal.
    if (platform::ScanHex(text, value) != 0)
        return std::string();
    // Only spaces and tabs count as blank here: "  " gets the empty-number message, and "x12" gets
    // the hexadecimal-digit message.
    const bool blank = text.find_first_not_of(" \t") == std::string_view::npos;
    return LinkerRefusal(what, text,
                         blank ? "a number must not be empty"
                               : "a number must begin with a hexadecimal digit");
}

bool CProjectCmdFile::AddSections(CConfigSegment* segment) {
    // Each entry of kStandardSections becomes one item with its name and a load= attribute. The
    // block is appended without checking for an existing SECTIONS block, and the method always
    // returns true.
    std::unique_ptr<CConfigBlock> block = segment->CreateBlock(kSections);
    for (const StandardSection& section : kStandardSections) {
        std::unique_ptr<CConfigItem> item = block->CreateItem();
        item->SetName(section.name);
        item->SetAttribute("load", section.load);
        block->AddItem(std::move(item));
    }
    segment->GetBlocks().Add(std::move(block));
    return true;
}

bool CProjectCmdFile::KeepMemoryAndSections(CConfigSegment* segment) {
    CArrayConfigBlock& blocks = segment->GetBlocks();
    // The loop walks from the end, so RemoveAt never shifts an index that has not been visited
    // yet.
    for (int i = blocks.GetSize() - 1; i >= 0; --i)
        if (!IsMemoryOrSections(*blocks.GetAt(i)))
            blocks.RemoveAt(i);
    return true;
}
