#pragma once
// Lexical path handling shared by every subsystem: "/" separates, "\" in
// stored names is read as "/", nothing here resolves links or changes the
// current folder, so two names of one path normalise to the same text.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace platform {

// How a "\" is read. Stored names (project and command files, object lists,
// the tools' command lines) may have been made on Windows and take it as a
// separator; a path the system gave (a file dialog, the program's own
// folder, the settings profile, the current folder, a link's target) is a
// Linux path, in which "\" is an ordinary character of a file name.
enum class Backslash { Separator, Character };

// "\" becomes "/" (as a separator), "//" and "." components collapse, ".."
// removes the component before it (leading ".." of a relative path stay;
// ".." above "/" stays at "/"). No trailing "/" except for "/" itself; ""
// stays "", and a relative path that collapses to nothing is ".".
std::string NormalizePath(std::string_view path, Backslash backslash = Backslash::Separator);
bool IsAbsolutePath(std::string_view path, Backslash backslash = Backslash::Separator);
// path against base (path absolute: path alone), normalised.
std::string JoinPath(std::string_view base, std::string_view path,
                     Backslash backslash = Backslash::Separator);
// path against the current folder, normalised (path alone when that folder
// cannot be read).
std::string AbsolutePath(std::string_view path, Backslash backslash = Backslash::Separator);

// Empty when the current folder cannot be read (it was removed, say).
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path, std::string& error);

// Folder part before the last separator ("" when there is none, "/" for "/x").
std::string PathDirectory(std::string_view path, Backslash backslash = Backslash::Separator);
// Last component.
std::string PathFileName(std::string_view path, Backslash backslash = Backslash::Separator);
// Extension of the last component with its ".", or "" (a leading "." of the
// component, as in ".profile", is no extension).
std::string PathExtension(std::string_view path);
// Last component without its extension.
std::string PathFileTitle(std::string_view path);
// Replaces (or appends) the extension of the last component; extension includes the ".".
std::string ReplaceExtension(std::string_view path, std::string_view extension);
// A full path that lies below folder as a message names it to the user of
// that folder: "./" and the part below it; any other path as it stands.
std::string PathBelowFolder(std::string_view path, std::string_view folder);

struct FileStatus {
    bool exists = false;
    bool regular = false;
    bool directory = false;
    std::uint64_t size = 0;
    std::time_t modified = 0;
};
FileStatus GetFileStatus(const std::string& path);

// Opens a regular file for reading, close-on-exec; -1 with error set when it
// is missing, unreadable, or a directory, named pipe or other special file
// (a pipe is refused without waiting for a writer). An interrupted save of
// the file is completed first, and a save still running waited for
// (InterruptedSave.h).
[[nodiscard]] int OpenRegularFile(const std::string& path, std::string& error);

// Creates a new empty file "<folder>/<prefix>XXXXXX" and gives its name.
[[nodiscard]] bool CreateTemporaryFile(const std::string& folder, std::string_view prefix,
                                       std::string& path, std::string& error);
bool RemoveFile(const std::string& path);

} // namespace platform
