#pragma once
// Where the assembler finds a file that a source includes (and the source
// itself): the one statement of that search, for the assembler that reads
// the files and for the environment that opens the file one of its messages
// names.
//
// The search keeps a "current folder": the folder where a file was found
// becomes current while that file is read, so that the files it includes
// are looked for beside it first; closing the file makes the folder that was
// current before its search current again. The caller keeps that state and
// hands it in.
#include <span>
#include <string>

namespace platform {

struct IncludeSearchFolders {
    std::string current;               // the search's current folder
    std::string start;                 // the folder the assembler was started in
    std::span<const std::string> each; // the -i folders, in the order given
    std::string including;             // the folder of the including file; "" for the main source
};

// Looks for name in the current folder, the start folder, each -i folder
// and, last, the including file's folder, in this order; in each a name
// missing under its exact spelling is also found under one that differs
// only in letter case (ResolvePathIgnoringCase). Found: the file's path,
// and foundIn the folder that becomes current. Not found: "" and foundIn
// unchanged.
[[nodiscard]] std::string
FindIncludeFile(const std::string& name, const IncludeSearchFolders& folders, std::string& foundIn);

// Why name cannot be reached in the search's folders though it stands in one
// (a loop of symbolic links, a folder that may not be searched): the
// system's reason at the first folder, in the search's order, where looking
// it up failed otherwise than by its absence. "" when there is no such folder.
[[nodiscard]] std::string UnreachableIncludeReason(const std::string& name,
                                                   const IncludeSearchFolders& folders);

// Resolves path component by component; a component missing under its exact
// name is replaced by the one entry of its folder whose name differs only in
// letter case (sources written where names ignore case). "" when a component
// is missing or ambiguous.
[[nodiscard]] std::string ResolvePathIgnoringCase(const std::string& path);

} // namespace platform
