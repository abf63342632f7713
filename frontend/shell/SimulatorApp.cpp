#include "frontend/shell/SimulatorApp.h"

#include "frontend/shell/AboutDlg.h"
#include "frontend/shell/MainFrame.h"
#include "frontend/shell/ShellImages.h"
#include "project/AppEnvironment.h"

#include <QApplication>

CSimulatorApp::CSimulatorApp(platform::MessageHook* messages)
    : m_pEnvironment(std::make_unique<CAppEnvironment>()),
      m_hookScope(messages != nullptr ? *messages : m_qtHook) {}

CSimulatorApp::~CSimulatorApp() {
    m_pMainFrame.reset();
    if (GetAppEnvironment() == m_pEnvironment.get())
        SetAppEnvironment(m_previousEnvironment);
}

bool CSimulatorApp::InitInstance(const std::string& executablePath) {
    // The profile lives under the maker's name and the program's.
    QCoreApplication::setOrganizationName(QStringLiteral("Quennimar"));
    QCoreApplication::setApplicationName(QString::fromUtf8(CMainFrame::kAppName));
    QApplication::setWindowIcon(ApplicationIcon());

    // Before anything asks for them.
    m_pEnvironment->LoadSettings(executablePath);
    m_previousEnvironment = SetAppEnvironment(m_pEnvironment.get());
    m_recentFiles.ReadList();

    // The frame makes the source and header document types, in that order,
    // as it is created.
    m_pMainFrame = std::make_unique<CMainFrame>();
    m_pMainFrame->SetRecentFileList(&m_recentFiles);
    if (!m_pMainFrame->Create()) {
        m_pMainFrame.reset();
        return false;
    }
    m_pMainFrame->show();
    m_pMainFrame->activateWindow();
    m_pMainFrame->setFocus();
    return true;
}

int CSimulatorApp::ExitInstance(int exitCode) {
    m_pEnvironment->SaveSettings();
    m_recentFiles.WriteList();
    return exitCode;
}

void CSimulatorApp::OnAppAbout(QWidget* parent) {
    CAboutDlg dialog(parent);
    dialog.exec();
}
