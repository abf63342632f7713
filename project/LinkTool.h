#pragma once
// The linker run: skipped with "Errors encountered, linker skipped" when an
// assembler run reported errors, else opens with "Linking...".
#include "project/CmdLineTool.h"

class CLinkTool final : public CCmdLineTool {
public:
    using CCmdLineTool::CCmdLineTool;
    [[nodiscard]] bool OnStart() override;
    bool OnOutputLine(int lineNumber, std::unique_ptr<std::string> line) override;

protected:
    bool ReportsSummary() const override { return true; }
};
