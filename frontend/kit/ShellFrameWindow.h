#pragma once
// The main frame window that the environment's own windows send their
// messages to: the nearest main window among the widget's parents (a bar
// that floats still has the frame as parent), else the application's
// top-level main window; null when there is none.
class QMainWindow;
class QWidget;

QMainWindow* ShellFrameWindow(const QWidget* from = nullptr);
