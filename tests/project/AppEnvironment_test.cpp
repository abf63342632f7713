/*
 * Tests how CAppEnvironment finds the installation folder, either from the program's location or
 * from the profile. It derives tool and folder paths below that folder, makes the initial folder
 * current, and writes defaults and the last project back through CRegistry. Also covered are
 * BrowseForFile, the global registration, CRegistry's typed values and how the profile's path is
 * found.
 */
#include "project/AppEnvironment.h"
#include "project/IniProfile.h"
#include "project/Registry.h"
#include "tests/project/FakeProjectDialogs.h"
#include "tests/project/ProfileFixture.h"

#include <gtest/gtest.h>

namespace {

class AppEnvironmentTest : public ProfileFixture {
protected:
    std::string Entry(const std::string& section, const std::string& entry) {
        std::string value;
        // Returns "<missing>" for an absent entry, so that absence can be told from an empty
        // value.
        return CRegistry::ReadProfileString(section, entry, value) ? value : "<missing>";
    }
};

TEST_F(AppEnvironmentTest, FirstStartTakesTheInstallationAboveTheProgramAndWritesTheDefaults) {
    m_folder.MakeFolder("inst/BIN");
    const std::string install = m_folder.File("inst");
    CAppEnvironment environment;
    // The program sits in inst/BIN, so the installation is the folder above, inst.
    environment.LoadSettings(install + "/BIN/valdirek");

    EXPECT_EQ(environment.GetInstallFolder(), install);
    EXPECT_EQ(environment.GetInitialDirectory(), install);
    EXPECT_EQ(platform::CurrentDirectory(), install);
    EXPECT_EQ(environment.GetBinariesFolder(), install + "/BIN");
    EXPECT_EQ(environment.GetInterruptFilesFolder(), install + "/IntFiles");
    EXPECT_EQ(environment.GetIncludeFolder(), install + "/Include");
    EXPECT_EQ(environment.GetAssemblerPath(), install + "/BIN/tormexal");
    EXPECT_EQ(environment.GetLinkerPath(), install + "/BIN/grisovan");
    EXPECT_EQ(environment.GetProcessorListPath(), install + "/BIN/ProcessorList.cfg");
    EXPECT_EQ(environment.GetProcessorDefinitionsPath(), install + "/BIN/ProcessorDefinitions.cfg");
    EXPECT_EQ(environment.GetLastProject(), "");

    // Defaults are written as bare names below the installation, not as full paths.
    EXPECT_EQ(Entry("Folders", "Binaries"), "BIN");
    EXPECT_EQ(Entry("Folders", "IntFiles"), "IntFiles");
    EXPECT_EQ(Entry("Folders", "Include"), "Include");
    EXPECT_EQ(Entry("Tools", "Assembler"), "tormexal");
    EXPECT_EQ(Entry("Tools", "Linker"), "grisovan");
    // The installation's own entry is never written by the environment.
    EXPECT_EQ(Entry("Folders", "Install"), "<missing>");
    EXPECT_EQ(Entry("Folders", "InitialDirectory"), "<missing>");
}

TEST_F(AppEnvironmentTest, WithoutAnyInstallationFolderThePathsStartAtTheRoot) {
    const std::string before = platform::CurrentDirectory();
    CAppEnvironment environment;
    // With no program path and no profile, every path is built on an empty installation, for
    // example "" + "/BIN/tormexal", and the current folder does not change.
    environment.LoadSettings(std::string());
    EXPECT_EQ(environment.GetInitialDirectory(), "");
    EXPECT_EQ(platform::CurrentDirectory(), before);
    EXPECT_EQ(environment.GetAssemblerPath(), "/BIN/tormexal");
}

TEST_F(AppEnvironmentTest, ProfileEntriesAreFolderNamesBelowTheInstallationAndToolNamesAreFixed) {
    m_folder.MakeFolder("start");
    // The blank after /opt/msp is dropped. Binaries=/usr/bin is still joined below the
    // installation, giving /opt/msp/usr/bin. The lower-case linker key is matched, and both tool
    // entries are overwritten with the fixed names.
    WriteProfile("; kept as written\r\n"
                 "[Folders]\r\n"
                 "Install = /opt/msp \r\n"
                 "InitialDirectory=" +
                 m_folder.File("start") +
                 "\r\n"
                 "Binaries=/usr/bin\r\n"
                 "IntFiles=Vectors\r\n"
                 "[Projects]\r\n"
                 "LastProject=/home/u/p/blink.prj\r\n"
                 "[Tools]\r\n"
                 "Assembler=my-assembler\r\n"
                 "linker=my-linker\r\n");
    CAppEnvironment environment;
    environment.LoadSettings("/elsewhere/BIN/valdirek");

    EXPECT_EQ(environment.GetInstallFolder(), "/opt/msp");
    EXPECT_EQ(platform::CurrentDirectory(), m_folder.File("start"));
    EXPECT_EQ(environment.GetLastProject(), "/home/u/p/blink.prj");
    EXPECT_EQ(environment.GetBinariesFolder(), "/opt/msp/usr/bin");
    EXPECT_EQ(environment.GetInterruptFilesFolder(), "/opt/msp/Vectors");
    EXPECT_EQ(environment.GetAssemblerPath(), "/opt/msp/usr/bin/tormexal");
    EXPECT_EQ(environment.GetLinkerPath(), "/opt/msp/usr/bin/grisovan");
    EXPECT_EQ(Entry("Tools", "Assembler"), "tormexal");
    EXPECT_EQ(Entry("Tools", "Linker"), "grisovan");

    // The rewritten profile keeps the leading comment and the entry's spelling, adds the missing
    // Include entry, and uses LF endings only.
    const std::string profile = ReadProfile();
    EXPECT_EQ(profile.rfind("; kept as written\n", 0), 0u) << profile;
    EXPECT_NE(profile.find("Binaries=/usr/bin\n"), std::string::npos);
    EXPECT_NE(profile.find("linker=grisovan\n"), std::string::npos)
        << "the entry keeps its spelling";
    EXPECT_NE(profile.find("Include=Include\n"), std::string::npos);
    EXPECT_EQ(profile.find('\r'), std::string::npos);
}

TEST_F(AppEnvironmentTest, RelativeFoldersAreTakenAgainstTheFolderCurrentAtStart) {
    m_folder.MakeFolder("inst/BIN");
    m_folder.MakeFolder("start/here");
    // Relative entries are taken against m_folder, which is made current before loading.
    WriteProfile("[Folders]\nInstall=inst\nInitialDirectory=start/here\n");
    std::string error;
    ASSERT_TRUE(platform::ChangeDirectory(m_folder.Path(), error));
    CAppEnvironment environment;
    environment.LoadSettings(std::string());
    // The initial folder is current now; the paths still name the installation.
    EXPECT_EQ(platform::CurrentDirectory(), m_folder.File("start/here"));
    EXPECT_EQ(environment.GetInitialDirectory(), m_folder.File("start/here"));
    EXPECT_EQ(environment.GetInstallFolder(), m_folder.File("inst"));
    EXPECT_EQ(environment.GetAssemblerPath(), m_folder.File("inst/BIN/tormexal"));
    EXPECT_EQ(environment.GetIncludeFolder(), m_folder.File("inst/Include"));
    EXPECT_EQ(environment.GetProcessorDefinitionsPath(),
              m_folder.File("inst/BIN/ProcessorDefinitions.cfg"));
}

TEST_F(AppEnvironmentTest, SaveSettingsStoresTheCurrentFolderAndLastProjectForTheNextStart) {
    m_folder.MakeFolder("inst/BIN");
    m_folder.MakeFolder("work");
    {
        CAppEnvironment environment;
        environment.LoadSettings(m_folder.File("inst/BIN/valdirek"));
        std::string error;
        ASSERT_TRUE(platform::ChangeDirectory(m_folder.File("work"), error));
        environment.SetLastProject("/projects/blink/blink.prj");
        // The current folder, work, is saved as the next start's initial folder, along with the
        // last project.
        environment.SaveSettings();
    }
    std::string ignored;
    // Moving to / shows that the next start restores work itself.
    ASSERT_TRUE(platform::ChangeDirectory("/", ignored));
    CAppEnvironment next;
    next.LoadSettings(m_folder.File("inst/BIN/valdirek"));
    EXPECT_EQ(next.GetInitialDirectory(), m_folder.File("work"));
    EXPECT_EQ(platform::CurrentDirectory(), m_folder.File("work"));
    EXPECT_EQ(next.GetLastProject(), "/projects/blink/blink.prj");
}

TEST_F(AppEnvironmentTest, BrowseForFileMovesTheInitialFolderOnlyOnOk) {
    WriteProfile("[Folders]\nInstall=/opt/msp\nInitialDirectory=/nowhere/at/all\n");
    CAppEnvironment environment;
    environment.LoadSettings(std::string());
    CFakeProjectDialogs dialogs;

    dialogs.chooseAccepts = false;
    std::string path = "preset.prj";
    // Cancelling leaves both the path and the initial folder unchanged.
    EXPECT_FALSE(environment.BrowseForFile(path, "Open Project", "*.prj", 0, dialogs));
    EXPECT_EQ(path, "preset.prj");
    EXPECT_EQ(environment.GetInitialDirectory(), "/nowhere/at/all");

    dialogs.chooseAccepts = true;
    dialogs.chosenPath = "/work/proj/main.prj";
    EXPECT_TRUE(environment.BrowseForFile(path, "Open Project", "*.prj", 0, dialogs));
    EXPECT_EQ(path, "/work/proj/main.prj");
    EXPECT_EQ(environment.GetInitialDirectory(), "/work/proj");
    ASSERT_EQ(dialogs.chooseInitialFolders.size(), 2u);
    // The second dialog still opened in the old folder, so the cancel did not move it.
    EXPECT_EQ(dialogs.chooseInitialFolders[1], "/nowhere/at/all");
}

TEST_F(AppEnvironmentTest, GetAppEnvironmentGivesTheRegisteredObject) {
    CAppEnvironment environment;
    // The previous registration is restored at the end, so other tests see the same global.
    CAppEnvironment* previous = SetAppEnvironment(&environment);
    EXPECT_EQ(GetAppEnvironment(), &environment);
    SetAppEnvironment(previous);
}

TEST_F(AppEnvironmentTest, RegistryNumbersAndTextsKeepTheirDefaultsWhenTheyDoNotScan) {
    EXPECT_EQ(CRegistry::GetInt(IDS_SECTION_TOOLS, IDS_ENTRY_LINKER, 7), 7);
    EXPECT_TRUE(CRegistry::SetInt(-42, IDS_SECTION_TOOLS, IDS_ENTRY_LINKER));
    EXPECT_EQ(CRegistry::GetInt(IDS_SECTION_TOOLS, IDS_ENTRY_LINKER, 7), -42);
    EXPECT_TRUE(CRegistry::SetDouble(2.5, IDS_SECTION_TOOLS, IDS_ENTRY_ASSEMBLER));
    // Doubles are written with six decimals: 2.5 becomes 2.500000.
    EXPECT_EQ(Entry("Tools", "Assembler"), "2.500000");
    EXPECT_DOUBLE_EQ(CRegistry::GetDouble(IDS_SECTION_TOOLS, IDS_ENTRY_ASSEMBLER, 1.0), 2.5);
    EXPECT_TRUE(CRegistry::SetString("abc", IDS_SECTION_TOOLS, IDS_ENTRY_ASSEMBLER));
    // Text that does not scan as a number gives the default, both as a double and as an int.
    EXPECT_DOUBLE_EQ(CRegistry::GetDouble(IDS_SECTION_TOOLS, IDS_ENTRY_ASSEMBLER, 1.0), 1.0);
    EXPECT_EQ(CRegistry::GetInt(IDS_SECTION_TOOLS, IDS_ENTRY_ASSEMBLER, 3), 3);

    std::string text;
    // An absent entry gives the fallback text.
    CRegistry::GetString(text, IDS_SECTION_PROJECTS, IDS_ENTRY_LAST_PROJECT, "fallback");
    EXPECT_EQ(text, "fallback");
    // A value that would break the file's lines is refused, the profile untouched.
    EXPECT_FALSE(
        CRegistry::SetString("/a\nInstall=/evil", IDS_SECTION_PROJECTS, IDS_ENTRY_LAST_PROJECT));
    EXPECT_EQ(Entry("Folders", "Install"), "<missing>");
}

TEST(RegistryProfilePath, FollowsTheOverrideThenTheConfigurationFolder) {
    const char* saved = std::getenv("VALDIREK_PROFILE");
    const std::string savedProfile = saved != nullptr ? saved : "";
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = savedXdg != nullptr ? savedXdg : "";

    // The VALDIREK_PROFILE variable wins. Without it, the path is XDG_CONFIG_HOME followed by a
    // fixed subfolder and file name. Both variables are saved and restored around the checks.
    setenv("VALDIREK_PROFILE", "/tmp/x.ini", 1);
    EXPECT_EQ(CRegistry::GetProfilePath(), "/tmp/x.ini");
    unsetenv("VALDIREK_PROFILE");
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(CRegistry::GetProfilePath(), "/cfg/Quennimar/VALDIREK.ini");

    if (saved != nullptr)
        setenv("VALDIREK_PROFILE", savedProfile.c_str(), 1);
    if (savedXdg != nullptr)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
