#pragma once
// Running the built programs from tests: an argument vector (no shell) in a
// chosen working folder with standard input closed, the two output streams
// captured, and a temporary folder that cleans up after itself.
#include <string>
#include <vector>

namespace testsupport {

struct ProgramResult {
    // The program's exit status; -1 when it could not be started, was killed
    // by a signal or ran past the time limit (then error says which).
    int exitCode = -1;
    std::string out; // standard output
    std::string err; // standard error (empty when merged)
    std::string error;
};

struct RunOptions {
    // Empty: the test's own current folder.
    std::string workingFolder;
    // Both streams into one capture, in the order written (as the
    // environment captures a tool): the text is in out.
    bool mergeOutput = false;
    // A program still running after this long is killed.
    int timeoutSeconds = 120;
};

// argv[0] is the program's path; it is run as given, without a PATH search.
ProgramResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options);
ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::string& workingFolder = std::string());

#ifdef MSP_STAGE_BIN
// Path of a staged program of this build, such as "tormexal" (the tests'
// compile definitions name the staging folder).
inline std::string StagedProgram(const std::string& name) {
    return std::string(MSP_STAGE_BIN) + "/" + name;
}
#endif

// A fresh folder under the system's temporary folder, removed with all that
// is in it when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Path of name inside the folder (name may hold sub-folders).
    std::string File(const std::string& name) const;
    // Writes the bytes as they stand, creating sub-folders on the way.
    void WriteFile(const std::string& name, const std::string& bytes) const;
    // The whole file; empty when it cannot be read.
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;
    void MakeFolder(const std::string& name) const;

private:
    std::string m_path;
};

// Reads a whole file as bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

} // namespace testsupport
