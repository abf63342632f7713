#pragma once
// The assembler run of one source file: opens with "Assembling <name>", and
// each of its diagnostics ("Error A1200, file main.asm, line 3:  ...") goes
// out with the file it names, as the assembler found it: the source itself
// or a file it includes (BuildLine). The assembler names a file by its last
// component only, so the run finds the files the source includes as the
// assembler does (platform::FindIncludeFile, with the -i folders of this
// run's arguments), once, when the first diagnostic comes.
#include "project/CmdLineTool.h"

#include <optional>
#include <string_view>
#include <vector>

class CAsmTool final : public CCmdLineTool {
public:
    // A line of the assembler's message form "<kind>, file <file>, line
    // <n>:<message>" with n above 0; the file is what stands between
    // "file " and the last ", line " followed by a line number and ":", so
    // a file name may hold commas. line is -1 for any other line.
    struct Diagnostic {
        int line = -1;
        std::string message;
        std::string file;
        std::string kind;
    };
    static Diagnostic ParseDiagnostic(std::string_view text);

    using CCmdLineTool::CCmdLineTool;
    [[nodiscard]] bool OnStart() override;
    bool OnOutputLine(int lineNumber, std::unique_ptr<std::string> line) override;

protected:
    bool ReportsSummary() const override { return true; }
    void PostToolLine(std::unique_ptr<std::string> line) override;

private:
    // The file a diagnostic names, by the name it shows.
    BuildLine FileNamed(std::string line, const std::string& shownName);
    // Every file the source reads, itself first, in the order it reads them.
    const std::vector<std::string>& FilesRead();

    std::optional<std::vector<std::string>> m_filesRead;
};
