#pragma once
// Relative and full forms of paths. Relative names are written "./x" and
// "../x" against a base folder (by default the current folder at the first
// conversion); "\" in any input is read as "/". Everything is lexical:
// nothing is looked up on disk and the current folder is never changed.
#include <string>
#include <vector>

#include "platform/ErrorText.h"

class CPathConversion {
public:
    // The base is the current folder, read at the first conversion.
    CPathConversion() = default;
    explicit CPathConversion(std::string base) : m_baseFolder(std::move(base)) {}

    // Copies the last-error text and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }

    // path (relative to the current folder or full) relative to the base.
    bool MakeRelative(std::string& out, const std::string& path);
    // The relative form of a full path; a path that is not full is given back unchanged.
    bool MakeRelativeFull(std::string& out, const std::string& fullPath);
    // Components of path; empty components (leading, doubled or trailing
    // separators) are dropped.
    bool SplitPath(std::vector<std::string>& parts, const std::string& path) const;
    // Full path of relative taken against base (a relative base against the
    // current folder); a full relative path stands for itself.
    [[nodiscard]] bool MakeAbsolute(std::string& out, const std::string& base,
                                    const std::string& relative);

private:
    bool PrepareBase();

    std::string m_baseFolder;
    platform::ErrorText m_error;
    bool m_baseSplit = false;
    std::vector<std::string> m_baseComponents;
    std::vector<std::string> m_pathComponents;
};
