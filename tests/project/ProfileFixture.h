/*
 * SetUp must run before a test touches the profile, because it records the current folder and any
 * earlier VALDIREK_PROFILE before overwriting that variable. TearDown restores both, and unsets
 * the variable when none was set before. Subclasses that override either method must call the base
 * version.
 */
#pragma once
// Points the settings profile at a file of the test's own and restores the
// process's current folder and profile variable afterwards.
#include "platform/Path.h"
#include "tests/support/RunProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedFolder = platform::CurrentDirectory();
        const char* previous = std::getenv("VALDIREK_PROFILE");
        m_hadProfile = previous != nullptr;
        if (m_hadProfile)
            m_savedProfile = previous;
        // The variable names a file inside m_folder, so WriteProfile and ReadProfile reach the
        // same file the program under test loads.
        m_profilePath = m_folder.File("config/Quennimar/VALDIREK.ini");
        setenv("VALDIREK_PROFILE", m_profilePath.c_str(), 1);
    }
    void TearDown() override {
        std::string ignored;
        // A failure to change back is not reported; its message goes to a discarded string.
        platform::ChangeDirectory(m_savedFolder, ignored);
        if (m_hadProfile)
            setenv("VALDIREK_PROFILE", m_savedProfile.c_str(), 1);
        else
            unsetenv("VALDIREK_PROFILE");
    }
    void WriteProfile(const std::string& text) {
        m_folder.WriteFile("config/Quennimar/VALDIREK.ini", text);
    }
    std::string ReadProfile() const { return m_folder.ReadFile("config/Quennimar/VALDIREK.ini"); }

    testsupport::TemporaryFolder m_folder;
    std::string m_profilePath;

private:
    std::string m_savedFolder;
    std::string m_savedProfile;
    bool m_hadProfile = false;
};
