#pragma once
// The pictures of the shell: toolbar buttons (16 by 15 pixels, in toolbar
// order), the docking bars' tab images, the project tree's images, the
// application's icon and the About box's picture. Drawn, not loaded, so the
// program needs no image files.
#include <QIcon>
#include <QPixmap>

// Toolbar buttons in toolbar order: New, Open, Save, Cut, Copy, Paste,
// Print, About, Assemble, Build, Rebuild All, Stop, Step Into, Step Over,
// Step Out, Run to Cursor, Reset, Go, Stop Debugging, Interrupt.
enum class ToolbarImage {
    New,
    Open,
    Save,
    Cut,
    Copy,
    Paste,
    Print,
    About,
    Assemble,
    Build,
    RebuildAll,
    StopBuild,
    StepInto,
    StepOver,
    StepOut,
    RunToCursor,
    Reset,
    Go,
    StopDebugging,
    Interrupt
};
QIcon ToolbarIcon(ToolbarImage image);

// Tab images: 0 project, 3 registers and memory, 5 watch, 6 output.
QIcon TabImage(int index);
// Project tree images: 0 project, 1 file, 2 closed folder, 3 open folder, 4 processor.
QIcon TreeImage(int index);
// The main frame's and the source documents' icon.
QIcon ApplicationIcon();
// The About box's picture.
QPixmap AboutPicture();
