#pragma once
// What the fuzz targets share: a message hook that turns any message box
// into a crash (a box means a critical error, which no input may raise), and
// a scratch folder of the process's own for the files a target reads and
// writes, made fresh with mkdtemp (so parallel fuzzing processes never meet)
// and removed with everything in it when the process exits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "platform/MessageHook.h"

namespace fuzzsupport {

class AbortingMessageHook final : public platform::MessageHook {
public:
    void ShowMessage(std::string_view caption, std::string_view text,
                     platform::MessageIcon) override {
        std::fprintf(stderr, "unexpected message box %.*s: %.*s\n", int(caption.size()),
                     caption.data(), int(text.size()), text.data());
        std::abort();
    }
    void Beep() override {}
};

// Installs the aborting hook for the rest of the process; call it from every input.
inline void AbortOnMessageBox() {
    static AbortingMessageHook hook;
    static const platform::ScopedMessageHook installed(hook);
}

namespace detail {
inline std::string& ScratchPath() {
    static std::string path;
    return path;
}
inline void RemoveScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchPath(), ignored);
}
// Memory-backed where the system has it: a target writes a file per input.
inline std::string ScratchParent() {
    if (access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    const char* temporary = std::getenv("TMPDIR");
    return temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
}
} // namespace detail

// The process's own scratch folder, made at the first call. The process's
// current folder stays as it is: the fuzzer reads its corpus through
// relative names.
inline const std::string& ScratchFolder() {
    static const bool made = [] {
        std::string pattern = detail::ScratchParent() + "/msp-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        detail::ScratchPath() = pattern;
        std::atexit(detail::RemoveScratchFolder);
        return true;
    }();
    (void)made;
    return detail::ScratchPath();
}

// Path of name inside the scratch folder.
inline std::string ScratchFile(std::string_view name) {
    return ScratchFolder() + "/" + std::string(name);
}

// Writes the bytes as the whole file; any failure ends the run.
inline void WriteFile(const std::string& path, const void* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) ||
        std::fclose(file) != 0)
        std::abort();
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
    WriteFile(path, bytes.data(), bytes.size());
}

} // namespace fuzzsupport
