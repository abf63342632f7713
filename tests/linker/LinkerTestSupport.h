#pragma once
// Running grisovan in a temporary folder and reading what it wrote.
#include <string>
#include <vector>

#include "tests/support/CoffBuilder.h"
#include "tests/support/RunProgram.h"

namespace linktest {

class LinkerRun {
public:
    testsupport::ProgramResult Run(const std::vector<std::string>& args) const {
        std::vector<std::string> argv{testsupport::StagedProgram("grisovan")};
        argv.insert(argv.end(), args.begin(), args.end());
        return testsupport::RunProgram(argv, m_folder.Path());
    }
    void Write(const std::string& name, const std::string& bytes) const {
        m_folder.WriteFile(name, bytes);
    }
    void WriteObject(const std::string& name, const testcoff::ObjectBuilder& object) const {
        m_folder.WriteFile(name, object.BuildText());
    }
    std::string Read(const std::string& name) const { return m_folder.ReadFile(name); }
    bool Exists(const std::string& name) const { return m_folder.Exists(name); }
    const testsupport::TemporaryFolder& Folder() const { return m_folder; }

private:
    testsupport::TemporaryFolder m_folder;
};

// The map's "Linked <date> at <time>" line with its digits masked.
inline std::string MaskMapTime(std::string map) {
    const std::string start = "\nLinked ";
    const std::size_t at = map.find(start);
    if (at == std::string::npos)
        return map;
    for (std::size_t i = at + start.size(); i < map.size() && map[i] != '\r' && map[i] != '\n';
         ++i) {
        if (map[i] >= '0' && map[i] <= '9')
            map[i] = '#';
    }
    return map;
}

// Lines joined with CR LF, as the linker's outputs are on disk.
inline std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace linktest
