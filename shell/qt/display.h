#pragma once
// Opening the display the program's window lives on, for Qt. The program's command line is not
// read: the toolkit is given the program's name alone, so none of its options (a window title, a
// geometry, a style sheet) reach the window. The window system's own environment (DISPLAY, WAYLAND_DISPLAY,
// QT_QPA_PLATFORM) stays the window system's.
//
// Where an X server answers, the window lives there, Wayland desktops included (through
// XWayland): only there does it open at its stored position, which a Wayland compositor does not
// let a program choose. Where none answers and a Wayland display is given, the window lives on
// Wayland and the compositor places it. Where neither can be had, the program says so in one line
// and ends with exit code 1.

#include <QApplication>

#include <memory>
#include <string>

namespace shell::qt {

// What the process finds of the window systems it could use.
struct DisplayEnvironment {
    std::string platform;         // QT_QPA_PLATFORM: a toolkit platform the user chose, or ""
    std::string x11Display;       // DISPLAY
    bool x11Answers = false;      // an X server answers at DISPLAY
    std::string waylandDisplay;   // WAYLAND_DISPLAY
    bool waylandAnswers = false;  // a Wayland compositor answers there
    bool waylandPlugin = false;   // the toolkit's Wayland platform plugin is installed
};

// The toolkit platform to start, or why no display can be opened.
struct DisplayChoice {
    std::string platform;  // "xcb" or "wayland"; "" leaves the choice to QT_QPA_PLATFORM
    std::string failure;   // not empty: no display can be opened, for this reason
};

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment);

// Looks at this process's environment and asks the X server named there whether it answers.
DisplayEnvironment FindDisplays();

// Starts the toolkit on the display chosen for this process, with the program's name as its only
// argument. Where no display can be opened it writes one line saying so to stderr and returns
// nothing; the caller ends with exit code 1.
std::unique_ptr<QApplication> OpenDisplay(const char* programPath);

}  // namespace shell::qt
