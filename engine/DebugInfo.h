#pragma once
// The debug information of a linked program, read from the file the linker
// writes with -g: which text hex image to load, which source file and line
// an address comes from and where a source line starts, and the typed labels
// of every source file.
//
// The project's source-file list is bound at construction and must outlive
// this object (or Clear must have run): loading sets the files' debug
// indexes and Clear drops the labels cached in them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ArrayDebugLineNumber.h"
#include "engine/ArrayTypedLabel.h"
#include "platform/ErrorText.h"

class CArrayProjectSourceFile;
class CProjectSourceFile;

class CDebugInfo {
public:
    explicit CDebugInfo(CArrayProjectSourceFile* sourceFiles) : m_paSourceFiles(sourceFiles) {}
    ~CDebugInfo() { Clear(); }
    CDebugInfo(const CDebugInfo&) = delete;
    CDebugInfo& operator=(const CDebugInfo&) = delete;

    // Reads the file (relative names are taken against projectFolder). A
    // failed load leaves the object cleared.
    [[nodiscard]] bool Load(const std::string& projectFolder, const std::string& fileName);
    // Drops the labels cached in the source files, forgets the source list,
    // and releases the line table and the labels.
    void Clear();

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }
    // Full path of the text hex image; "NoFile.txt" until a load sets it.
    const std::string& GetTextFilePath() const { return m_imagePath; }
    // Local time of the last load, "%Y%m%d%H%M%S"; empty before any load.
    const std::string& GetTimestamp() const { return m_loadStamp; }
    [[nodiscard]] int CompareTimestamp(const std::string& stamp) const;

    // file is nullptr when no line starts at the address (still true).
    [[nodiscard]] bool FindSourceLine(std::uint16_t address, CProjectSourceFile*& file, int& line);
    // Address of the first code at or after line in the file of that full path.
    [[nodiscard]] bool FindAddress(std::uint16_t& address, const std::string& fullPath, int line);

    // All labels of the program; nullptr until loaded.
    CArrayTypedLabel* GetTypedLabels() const { return m_labels.get(); }
    const CArrayDebugLineNumber* GetLineNumbers() const { return m_lines.get(); }
    // Hands the file a sorted copy of its labels, unless it has some and force is false.
    [[nodiscard]] bool RefreshFileTypedLabels(CProjectSourceFile* file, bool force);

private:
    bool Fail(std::string text);
    // The whole file into m_fileLines; false with the reason, naming the file.
    bool ReadFileLines();
    // next: the line after the first one holding header; false (error set) when none does.
    bool FindSection(const char* header, std::size_t& next);
    bool ReadKey(const char* section, const char* key, std::size_t& next, std::string& value);
    bool ReadTextFileSection();
    bool ReadSourceFilesSection();
    bool ReadTypedLabelsSection();
    bool ReadLineNumbersSection();
    // The rows of a section: every line up to the next "[" line, without
    // leading white space, blank lines left out.
    std::vector<std::string> SectionRows(std::size_t next) const;
    bool MakeFullPath(const std::string& name, std::string& fullPath);

    std::string m_imagePath{"NoFile.txt"};
    platform::ErrorText m_error;
    CArrayProjectSourceFile* m_paSourceFiles;
    std::unique_ptr<CArrayDebugLineNumber> m_lines;
    std::unique_ptr<CArrayTypedLabel> m_labels;
    std::string m_loadStamp;
    std::string m_projectFolder;

    // Only while loading: the file's full path and its lines.
    std::string m_debugPath;
    std::vector<std::string> m_fileLines;
};
