#include "platform/PathConversion.h"

#include "platform/Path.h"

namespace {

// The current folder, or false when the system cannot give it (it was
// removed, or a folder above it is not readable).
bool TryCurrentDirectory(std::string& folder) {
    folder = platform::CurrentDirectory();
    return !folder.empty();
}

std::string JoinComponents(const std::vector<std::string>& parts, std::size_t from) {
    std::string joined;
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (i > from)
            joined += '/';
        joined += parts[i];
    }
    return joined;
}

} // namespace

bool CPathConversion::SplitPath(std::vector<std::string>& parts, const std::string& path) const {
    parts.clear();
    std::string component;
    for (const char c : path) {
        if (c == '/' || c == '\\') {
            if (!component.empty())
                parts.push_back(std::move(component));
            component.clear();
        } else {
            component += c;
        }
    }
    if (!component.empty())
        parts.push_back(std::move(component));
    return true;
}

bool CPathConversion::PrepareBase() {
    if (m_baseSplit)
        return true;
    std::string current;
    if (m_baseFolder.empty() || !platform::IsAbsolutePath(m_baseFolder)) {
        if (!TryCurrentDirectory(current))
            return false;
    }
    if (m_baseFolder.empty())
        m_baseFolder = current;
    // The base is compared component by component with full paths, so a
    // relative base is first taken against the current folder.
    SplitPath(m_baseComponents, platform::JoinPath(current, m_baseFolder));
    m_baseSplit = true;
    return true;
}

bool CPathConversion::MakeRelative(std::string& out, const std::string& path) {
    std::string current;
    if (!TryCurrentDirectory(current)) {
        out = path;
        return true;
    }
    return MakeRelativeFull(out, platform::JoinPath(current, path));
}

bool CPathConversion::MakeRelativeFull(std::string& out, const std::string& fullPath) {
    if (!platform::IsAbsolutePath(fullPath) || !PrepareBase()) {
        out = fullPath;
        return true;
    }
    SplitPath(m_pathComponents, platform::NormalizePath(fullPath));
    const std::size_t nb = m_baseComponents.size();
    const std::size_t np = m_pathComponents.size();
    std::size_t k = 0;
    while (k < nb && k < np && m_baseComponents[k] == m_pathComponents[k])
        ++k;
    if (k == nb) {
        out = "./" + JoinComponents(m_pathComponents, nb);
        return true;
    }
    // The path leaves the base at k: that includes a path that ends above
    // the base (k == np), which climbs out without naming anything more.
    out.clear();
    for (std::size_t i = k; i < nb; ++i)
        out += "../";
    out += JoinComponents(m_pathComponents, k);
    return true;
}

bool CPathConversion::MakeAbsolute(std::string& out, const std::string& base,
                                   const std::string& relative) {
    std::string current;
    if (!TryCurrentDirectory(current)) {
        m_error.Set("Unable to get current directory");
        return false;
    }
    out = platform::JoinPath(platform::JoinPath(current, base), relative);
    return true;
}
