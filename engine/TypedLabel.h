#pragma once
// A watchable variable from the debug information: a label with its address,
// size and type text, the source file it belongs to, and whether the user
// watches it.
#include <memory>
#include <string>

#include "engine/WatchItem.h"

class CTypedLabel : public CWatchItem {
public:
    // Orders of Compare.
    static constexpr int kByName = 0;
    static constexpr int kByNameNoCase = 1;
    static constexpr int kByFileIndex = 2;
    static constexpr int kByFormat = 3;
    static constexpr int kByFileName = 4;
    static constexpr int kByFileNameThenName = 5;

    // A label with a source file name and a name, everything else at its start value.
    [[nodiscard]] static std::unique_ptr<CTypedLabel> Create(const std::string& fileName,
                                                             const std::string& name);

    // One row "name,file index,address,size,type text" (address and size in
    // hex; the type text may hold commas). False with the last error set;
    // the fields read before the failure keep their new values.
    [[nodiscard]] bool Parse(const std::string& row);

    // Negative, 0 or positive in the order of mode (any unknown mode: by name).
    [[nodiscard]] int Compare(const CTypedLabel& other, int mode) const;
    using CWatchItem::Compare;
    [[nodiscard]] int CompareFileIndex(int index) const;

    bool IsWatched() const { return m_watched; }
    void SetWatched(bool watched) { m_watched = watched; }
    int GetFileIndex() const { return m_fileIndex; }
    const std::string& GetFileName() const { return m_fileName; }
    void SetFileName(const std::string& name) { m_fileName = name; }

    [[nodiscard]] std::unique_ptr<CWatchItem> Clone() const override;
    [[nodiscard]] std::unique_ptr<CWatchItem> CreateNew() const override;
    // Clone as a label.
    [[nodiscard]] std::unique_ptr<CTypedLabel> CloneLabel() const;

private:
    bool Fail(std::string text);

    std::string m_fileName;
    int m_fileIndex = 0;
    bool m_watched = false;
};
