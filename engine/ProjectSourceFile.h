#pragma once
// One assembly source of a project: the name the project stores (relative to
// the project folder or full), its full path, its assembler arguments, its
// number in the debug information of the last build and, once asked for,
// the typed labels that the debug information holds for it.
#include <memory>
#include <string>

#include "engine/ArrayTypedLabel.h"
#include "platform/ErrorText.h"

class CProjectSourceFile {
public:
    // The full path is the name taken against the current folder (the
    // creator makes the project folder current first); the name itself when
    // there is no current folder.
    explicit CProjectSourceFile(const std::string& name);
    CProjectSourceFile(const std::string& name, const std::string& fullPath);
    ~CProjectSourceFile() = default;
    CProjectSourceFile(const CProjectSourceFile&) = delete;
    CProjectSourceFile& operator=(const CProjectSourceFile&) = delete;

    // Name, debug index, arguments and full path; no labels.
    [[nodiscard]] std::unique_ptr<CProjectSourceFile> Clone() const;

    const std::string& GetName() const { return m_name; }
    const std::string& GetFullPath() const { return m_fullPath; }
    const std::string& GetArgs() const { return m_args; }
    void SetArgs(const std::string& args) { m_args = args; }

    // Exact comparisons: negative, 0 (equal) or positive.
    [[nodiscard]] int CompareName(const std::string& name) const;
    [[nodiscard]] int CompareFullPath(const std::string& path) const;

    void SetDebugIndex(int index) { m_debugIndex = index; }
    // -1 when the file has none.
    int GetDebugIndex() const { return m_debugIndex; }
    [[nodiscard]] int CompareDebugIndex(int index) const;

    // The object file the assembler makes of this source: the name with the
    // extension of its last component replaced by ".obj" (appended when it
    // has none), folders kept.
    [[nodiscard]] std::string GetObjName() const;

    // Takes the labels over, dropping the ones held before; nullptr drops them.
    void SetLabels(std::unique_ptr<CArrayTypedLabel> labels) { m_labels = std::move(labels); }
    bool HasLabels() const { return m_labels != nullptr; }
    CArrayTypedLabel* GetLabels() const { return m_labels.get(); }

    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    int m_debugIndex = -1;
    std::string m_name;
    std::string m_fullPath;
    std::string m_args;
    platform::ErrorText m_error;
    std::unique_ptr<CArrayTypedLabel> m_labels;
};
