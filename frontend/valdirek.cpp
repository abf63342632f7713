// valdirek: the MSP430 development environment.
#include "frontend/shell/SimulatorApp.h"
#include "project/AppEnvironment.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The command line is accepted and opens nothing.
    CSimulatorApp app;
    if (!app.InitInstance(CAppEnvironment::GetExecutablePath()))
        return 1;
    return app.ExitInstance(QApplication::exec());
}
