#pragma once
// Dialog answers for tests: each dialog records that it ran and gives the
// answer the test set up.
#include "project/ProjectDialogs.h"

#include <functional>
#include <string>
#include <vector>

class CFakeProjectDialogs : public CProjectDialogs {
public:
    // ChooseFile
    bool chooseAccepts = true;
    std::string chosenPath;
    std::vector<std::string> chooseInitialFolders;

    // New Project
    bool newProjectAccepts = true;
    std::string newTitle = "Fake Title";
    std::string newProcessor = "MSP430F149";
    NewProjectFields newProjectPresets;
    int newProjectRuns = 0;

    // Project Settings: the test's edit, if any, runs on the fields.
    std::function<void(ProjectSettingsFields&)> settingsEdit;
    int settingsRuns = 0;

    // Edit Watch Items
    std::function<bool(CArrayTypedLabel&)> watchEdit;
    int watchRuns = 0;

    bool ChooseFile(std::string& path, const std::string&, const std::string&, std::uint32_t,
                    const std::string& initialFolder) override {
        chooseInitialFolders.push_back(initialFolder);
        if (!chooseAccepts)
            return false;
        path = chosenPath;
        return true;
    }
    bool RunNewProject(NewProjectFields& fields) override {
        ++newProjectRuns;
        newProjectPresets = fields;
        if (!newProjectAccepts)
            return false;
        fields.title = newTitle;
        fields.processor = newProcessor;
        return true;
    }
    void RunProjectSettings(ProjectSettingsFields& fields) override {
        ++settingsRuns;
        if (settingsEdit)
            settingsEdit(fields);
    }
    bool RunEditWatchItems(CArrayTypedLabel& labels) override {
        ++watchRuns;
        return watchEdit ? watchEdit(labels) : false;
    }
};
