/*
 * Finds the main window by walking up the widget's parents; only when no widget is given does it
 * fall back to the first top-level main window.
 */
#include "frontend/kit/ShellFrameWindow.h"

#include <QApplication>
#include <QMainWindow>

QMainWindow* ShellFrameWindow(const QWidget* from) {
    for (QWidget* widget = from != nullptr ? from->parentWidget() : nullptr; widget != nullptr;
         widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<QMainWindow*>(widget))
            return frame;
    }
    // A given widget with no main window above it gets null, never an unrelated top-level window.
    if (from != nullptr)
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<QMainWindow*>(widget))
            return frame;
    }
    return nullptr;
}
