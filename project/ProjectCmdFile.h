#pragma once
// Writes a project's linker command file: the processor's MEMORY block from
// the installation's processor definitions and the standard SECTIONS block.
// A processor change puts the new processor's MEMORY block into an edited
// command file.
#include "platform/ErrorText.h"

#include <string>
#include <string_view>

class CConfigSegment;

class CProjectCmdFile {
public:
    // The processor definitions of the settings' installation.
    CProjectCmdFile() = default;
    // The processor definitions from the given file.
    explicit CProjectCmdFile(std::string definitionsPath);

    // A new command file at cmdPath for the processor.
    [[nodiscard]] bool Create(const std::string& cmdPath, const std::string& processor);
    // Replaces the segment's MEMORY block by the processor's. A failure leaves
    // the segment as it was.
    [[nodiscard]] bool LoadProcessorSegment(CConfigSegment* segment, const std::string& processor);
    // Appends the standard SECTIONS block.
    bool AddSections(CConfigSegment* segment);
    // Deletes every block that is neither MEMORY nor SECTIONS.
    bool KeepMemoryAndSections(CConfigSegment* segment);

    // The MEMORY item of a range: its name with its access letters in
    // parentheses, "name(flags)".
    static std::string MemoryItemName(std::string_view name, std::string_view flags);
    // Why a name cannot be written into a command file and read back, by the
    // linker as that one name and by the configuration reader as the item it
    // was: the message for the user, or empty when the name can. A range's
    // name is also what a section's load= gives.
    static std::string RangeNameRefusal(std::string_view name, std::string_view flags);
    static std::string SectionNameRefusal(std::string_view name);
    // The same for the range a section's load= names.
    static std::string LoadRangeRefusal(std::string_view range);
    // Why the text of a field that stands for a number of the file (what:
    // "segment origin", say) gives no number: the message, or empty.
    static std::string NumberRefusal(const char* what, std::string_view text);

    // Copies the last error out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

private:
    [[nodiscard]] bool GetDefinitionsPath(std::string& path, const char* operation);
    static void MergeBlocks(CConfigSegment& segment, CConfigSegment& processorBlocks);

    platform::ErrorText m_error;
    std::string m_definitionsPath;
};
