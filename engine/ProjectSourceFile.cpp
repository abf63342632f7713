#include "engine/ProjectSourceFile.h"

#include <algorithm>

#include "platform/Path.h"
#include "platform/PathConversion.h"

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Names stored on Windows use "\"; here every stored name uses "/".
std::string WithForwardSlashes(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string FullPathOf(const std::string& name) {
    CPathConversion conversion;
    std::string fullPath;
    if (!conversion.MakeAbsolute(fullPath, std::string(), name))
        return name;
    return fullPath;
}

} // namespace

CProjectSourceFile::CProjectSourceFile(const std::string& name)
    : m_name(WithForwardSlashes(name)), m_fullPath(FullPathOf(m_name)) {}

CProjectSourceFile::CProjectSourceFile(const std::string& name, const std::string& fullPath)
    // Full paths are kept in the one normal form so that a path read from
    // the debug information compares equal to it.
    : m_name(WithForwardSlashes(name)), m_fullPath(platform::NormalizePath(fullPath)) {}

std::unique_ptr<CProjectSourceFile> CProjectSourceFile::Clone() const {
    auto copy = std::make_unique<CProjectSourceFile>(m_name, m_fullPath);
    copy->m_debugIndex = m_debugIndex;
    copy->m_args = m_args;
    return copy;
}

int CProjectSourceFile::CompareName(const std::string& name) const {
    return Sign(m_name.compare(name));
}

int CProjectSourceFile::CompareFullPath(const std::string& path) const {
    return Sign(m_fullPath.compare(path));
}

int CProjectSourceFile::CompareDebugIndex(int index) const {
    return (m_debugIndex > index) - (m_debugIndex < index);
}

std::string CProjectSourceFile::GetObjName() const {
    return platform::ReplaceExtension(m_name, ".obj");
}
