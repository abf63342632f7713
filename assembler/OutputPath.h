#pragma once
// The check made when an output is named, long before its bytes are written:
// the outputs are kept in memory and their files are created only when
// written, so that a run killed at any moment leaves no file behind.
#include <string>

// Whether a file could be written at path: its folder exists and may be
// written, and the path is no folder or other non-regular file. False with
// the system's reason.
[[nodiscard]] bool CheckOutputPath(const std::string& path, std::string& reason);
