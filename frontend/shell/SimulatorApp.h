#pragma once
// The application: owns the settings for the whole run, brings boxes raised
// on worker threads to the user-interface thread, creates the main frame and
// saves the settings at exit. Made once, after the QApplication, by main.
#include "frontend/shell/MessageHandOff.h"
#include "frontend/shell/QtMessageHook.h"
#include "frontend/kit/RecentFileList.h"

#include <memory>
#include <optional>
#include <string>

class CAppEnvironment;
class CMainFrame;
class QWidget;

class CSimulatorApp {
public:
    // messages: the hook that shows the boxes; the application's own
    // message boxes when null (tests give a recorder).
    explicit CSimulatorApp(platform::MessageHook* messages = nullptr);
    ~CSimulatorApp();
    CSimulatorApp(const CSimulatorApp&) = delete;
    CSimulatorApp& operator=(const CSimulatorApp&) = delete;

    // The start-up: settings loaded (the installation defaults to the folder
    // above the one executablePath lies in) and registered, the recent-file
    // list read, the main frame made, shown and given the focus. The command
    // line opens nothing. False when the frame could not be made.
    bool InitInstance(const std::string& executablePath);
    // Saves the settings and the recent-file list; answers exitCode.
    int ExitInstance(int exitCode);

    CAppEnvironment* GetEnvironment() const { return m_pEnvironment.get(); }
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    CRecentFileList& GetRecentFileList() { return m_recentFiles; }

    // The About box, modal over parent.
    static void OnAppAbout(QWidget* parent);

private:
    std::unique_ptr<CAppEnvironment> m_pEnvironment;
    CAppEnvironment* m_previousEnvironment = nullptr;
    CQtMessageHook m_qtHook;
    platform::ScopedMessageHook m_hookScope;
    CMessageHandOff m_handOff;
    CRecentFileList m_recentFiles;            // the frame's File menu shows it
    std::unique_ptr<CMainFrame> m_pMainFrame; // last: goes before the settings
};
