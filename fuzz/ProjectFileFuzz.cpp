// The project-file reader on arbitrary text: it must never crash or hang,
// and a project it accepts must save to a file that loads again and saves
// to the same bytes, so that no value changes on its way through a save.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/Path.h"
#include "project/ProjectMSP430.h"

namespace {

std::string Saved(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        std::abort();
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

// Loading makes the project folder current; the fuzzer's own folder comes
// back after every input.
class RestoreFolder {
public:
    RestoreFolder() : m_folder(platform::CurrentDirectory()) {}
    ~RestoreFolder() {
        std::string ignored;
        platform::ChangeDirectory(m_folder, ignored);
    }
    RestoreFolder(const RestoreFolder&) = delete;
    RestoreFolder& operator=(const RestoreFolder&) = delete;

private:
    std::string m_folder;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::AbortOnMessageBox();
    static const std::string path = fuzzsupport::ScratchFile("fuzz.prj");
    const RestoreFolder restore;
    fuzzsupport::WriteFile(path, data, size);

    std::unique_ptr<CProjectMSP430> project = CProjectMSP430::OpenProject(path);
    if (!project)
        return 0;
    if (!project->Save())
        std::abort();
    const std::string first = Saved(path);
    project = CProjectMSP430::OpenProject(path);
    if (!project || !project->Save() || Saved(path) != first)
        std::abort();
    return 0;
}
