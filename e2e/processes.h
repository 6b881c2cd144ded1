#pragma once
// The processes of an end-to-end case: a private X server (Xvfb), a window manager on it where the
// case wants one, and the programs under test.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

namespace e2e {

// Starts Xvfb on a display number it chooses itself and points this process's DISPLAY at it.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    bool Running() const { return !display_.isEmpty(); }
    QString Display() const { return display_; }

private:
    long pid_ = -1;
    QString display_;
};

// The X server of this test process, which main() starts before the first case.
extern XServer* Server;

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

// This process's environment as a program on the test display gets it: the X display, the X
// platform, no scaling.
QProcessEnvironment ProgramEnvironment(const QString& display);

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

    // Waits for a visible top-level window of this program with the given caption, and for the
    // program and the window manager to be done with showing it.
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

// Asks a child process of this one to end (SIGTERM) and waits up to graceMs for it; one that has
// not ended by then is killed (SIGKILL) and said so on stderr, named `name`. Either way it has been
// reaped when this returns.
void Stop(long pid, const char* name, int graceMs = 10000);

// The input sent last, in words ("key End"), which a case that fails next reports.
void NoteInput(std::string what);

// Throws std::runtime_error when the window is gone or the program that owns it has ended: the
// case stops at once and says how the program ended and what input it was sent last, where
// waiting for a picture or an answer that cannot come would stall it for minutes. Grab, Idle and
// Shown (screen.h) look first.
void FailIfGone(unsigned long window);

}  // namespace e2e
