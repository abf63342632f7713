#include "project/AsmTool.h"

#include "platform/WindowMessages.h"

bool CAsmTool::OnStart() {
    (void)CCmdLineTool::OnStart(); // always goes ahead
    PostOutput("Assembling " + GetSourceName());
    return true;
}

bool CAsmTool::OnOutputLine(int lineNumber, std::unique_ptr<std::string> line) {
    return HandleToolOutputLine(lineNumber, std::move(line));
}
