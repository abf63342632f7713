#pragma once
// The source files of a project in project order; the list owns them.
// Look-ups give the first match.
#include <memory>
#include <string>

#include "engine/ProjectSourceFile.h"
#include "platform/OwningArray.h"

class CArrayProjectSourceFile : public COwningArray<CProjectSourceFile> {
public:
    [[nodiscard]] CProjectSourceFile* FindByIndex(int debugIndex) const;
    [[nodiscard]] CProjectSourceFile* FindByFullPath(const std::string& path) const;

    // Replaces the list by clones of other's files, in order.
    void CopyFrom(const CArrayProjectSourceFile& other);
    // Every file drops its cached labels.
    void ReleaseLabels();
};
