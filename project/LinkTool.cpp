/*
 * Runs the linker only when the build queue reports no errors, and hands its output lines to the
 * shared tool handler.
 */
#include "project/LinkTool.h"

#include "project/BuildQueue.h"

bool CLinkTool::OnStart() {
    (void)CCmdLineTool::OnStart(); // always goes ahead
    int errors = 0, warnings = 0;
    GetQueue()->GetCounts(errors, warnings);
    // Returning false makes the linker run be skipped, and the message says why.
    if (errors > 0) {
        PostOutput("Errors encountered, linker skipped");
        return false;
    }
    PostOutput("Linking...");
    return true;
}

bool CLinkTool::OnOutputLine(int lineNumber, std::unique_ptr<std::string> line) {
    return HandleToolOutputLine(lineNumber, std::move(line));
}
