#pragma once
// The dialogs that settings and projects open. The environment implements
// this over its windows (the implementation stands for the parent window the
// dialog is shown over); tests supply their own answers.
#include <cstdint>
#include <string>

class CArrayProjectSourceFile;
class CArrayTypedLabel;
class CConfigSegment;

class CProjectDialogs {
public:
    // Flags of the open-file dialog, with the values the environment's
    // callers have always passed.
    static constexpr std::uint32_t kOverwritePrompt = 0x00000002;
    static constexpr std::uint32_t kHideReadOnly = 0x00000004;
    static constexpr std::uint32_t kPathMustExist = 0x00000800;
    static constexpr std::uint32_t kFileMustExist = 0x00001000;
    static constexpr std::uint32_t kCreatePrompt = 0x00002000;

    // New Project: in the presets, out what the user entered.
    struct NewProjectFields {
        std::string title;
        std::string processor;
    };

    // Project Settings: the dialog edits these in place.
    struct ProjectSettingsFields {
        CConfigSegment* commandFile = nullptr;          // the loaded linker command file
        CArrayProjectSourceFile* sourceFiles = nullptr; // the dialog's own copies
        std::string defaultAssemblerArgs;
        std::string projectFolder;
        std::string linkerArgs;
        std::string processor;
        std::string title;
        std::string interruptFile;
        bool modified = false; // what the caller reads back, whatever ended the dialog
    };

    virtual ~CProjectDialogs() = default;

    // The open-file dialog, starting in initialFolder with path as the preset
    // name. True with path = the chosen full path; false on Cancel.
    virtual bool ChooseFile(std::string& path, const std::string& title, const std::string& filter,
                            std::uint32_t flags, const std::string& initialFolder) = 0;
    // True when the user created the project; the fields are then the answers.
    virtual bool RunNewProject(NewProjectFields& fields) = 0;
    virtual void RunProjectSettings(ProjectSettingsFields& fields) = 0;
    // The Edit Watch Items dialog over the labels' watched flags; true unless cancelled.
    virtual bool RunEditWatchItems(CArrayTypedLabel& labels) = 0;
};
