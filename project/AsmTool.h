#pragma once
// The assembler run of one source file: opens with "Assembling <name>".
#include "project/CmdLineTool.h"

class CAsmTool final : public CCmdLineTool {
public:
    using CCmdLineTool::CCmdLineTool;
    [[nodiscard]] bool OnStart() override;
    bool OnOutputLine(int lineNumber, std::unique_ptr<std::string> line) override;

protected:
    bool ReportsSummary() const override { return true; }
};
