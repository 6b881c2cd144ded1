#pragma once
// A private X server (Xvfb) for end-to-end tests, and what a user does with real windows on it:
// find a program's window, look at it, click and type with real X input, copy through the
// clipboard, close the window the way the close box does.

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Starts Xvfb on a free display and points this process's DISPLAY at it.
class XServer {
public:
    XServer();
    ~XServer();
    bool Running() const { return display_ >= 0; }
    QString Display() const { return ":" + QString::number(display_); }

private:
    QProcess server_;
    int display_ = -1;
};

// The desktops the suite runs the programs on: the bare X server, and the same server under
// openbox, a window manager that reparents each window into a frame with a title bar.
enum class Desktop { Bare, Openbox };
std::string DesktopName(Desktop desktop);

// Runs openbox on the display for as long as the object lives; Running() once it manages windows.
class WindowManager {
public:
    explicit WindowManager(const QString& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool Running() const { return running_; }

private:
    long pid_ = -1;
    bool running_ = false;
};

// One program started on the test display.
class Program {
public:
    // environment: settings of the program's own, "NAME=value", such as a scale factor.
    Program(const QString& path, const QString& display, const QStringList& environment = {});
    // Started with the environment given (see ProgramEnvironment) and, though no program reads
    // them, with arguments.
    Program(const QString& path, const QProcessEnvironment& environment, const QStringList& arguments = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Waits for a visible top-level window of this program with the given caption.
    unsigned long WaitForWindow(const std::string& caption, int timeoutMs = 15000);
    // Waits for the process to end; returns its exit code, or -1 when it did not end in time.
    int WaitForExit(int timeoutMs = 15000);
    qint64 Pid() const { return process_.processId(); }
    // How the process ended ("sortrace ended with exit code 0", "... by signal 11 (Segmentation
    // fault)"); empty while it still runs after waiting up to timeoutMs for its end.
    std::string Ended(int timeoutMs = 0);

private:
    QProcess process_;
};

// This process's environment as a program on the test display gets it: the X display, the X
// platform, no scaling.
QProcessEnvironment ProgramEnvironment(const QString& display);

std::string WindowName(unsigned long window);
// The window's client area in root coordinates.
QRect WindowGeometry(unsigned long window);
// The window as the user sees it in root coordinates: the client area with the frame that a
// window manager put around it (the client area alone where there is none).
QRect OuterGeometry(unsigned long window);
// The icon the window gives the desktop for its title bar and task list, at the size asked for
// (a null image where it gives none of that size).
QImage WindowIcon(unsigned long window, QSize size);
// Grab, Idle and Shown throw std::runtime_error when the window is gone or the program that owns
// it has ended: the case stops at once and says how the program ended and what input it was sent
// last, where waiting for a picture or an answer that cannot come would stall it for minutes.
//
// What the screen shows of a rectangle in the window's client coordinates.
QImage Grab(unsigned long window, const QRect& area);
// Waits until the program that owns the window has handled all input sent before the call and
// painted what that changed: it answers the window manager's ping only when its event loop comes
// to it, after the input and any long handler before it. False when no answer came in time.
bool Idle(unsigned long window, int timeoutMs = 30000);
// What the screen shows of the area once the program is idle and its picture has stopped changing.
QImage Shown(unsigned long window, const QRect& area);

// Real input through the XTEST extension, by xdotool. Coordinates are client coordinates.
void Click(unsigned long window, int x, int y, int button = 1);
inline void Click(unsigned long window, QPoint at, int button = 1) { Click(window, at.x(), at.y(), button); }
// A button pressed at a point and held, and released at a point.
void PressAt(unsigned long window, QPoint at, int button);
void ReleaseAt(unsigned long window, QPoint at, int button);
void Type(const std::string& text);
void Key(const std::string& keys);  // xdotool key names, e.g. "ctrl+a", "Return"

// Selects the whole text of the field under (x, y), copies it and reads the clipboard.
std::string CopyField(unsigned long window, int x, int y);
inline std::string CopyField(unsigned long window, QPoint at) { return CopyField(window, at.x(), at.y()); }
// Reads the clipboard after a copy made in another program.
std::string WaitForClipboard(const std::string& previous, int timeoutMs = 20000);

// Gives the window the keyboard focus, as a window manager does when it is clicked.
void Focus(unsigned long window);
// Waits until the keyboard focus is in the window; false when it did not come in time.
bool WaitForFocus(unsigned long window, int timeoutMs = 5000);

// Asks the window to close, as its close box and Alt+F4 do.
void CloseWindow(unsigned long window);

// Lets Qt and the X server catch up with input just sent.
void Settle(int ms = 150);

}  // namespace e2e
