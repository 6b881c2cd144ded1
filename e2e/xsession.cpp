#include "e2e/xsession.h"
#include "testsupport/surface.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace {

Display* xdisplay = nullptr;
pid_t serverPid = -1;

// The programs started and not yet stopped, the windows found of each, and the last input sent,
// so that a case whose window has gone can say which program ended, how, and after what.
std::vector<Program*> programs;
std::map<unsigned long, Program*> owners;
std::string lastInput = "none";

Display* X() {
    if (!xdisplay) xdisplay = XOpenDisplay(nullptr);
    return xdisplay;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

unsigned long Cardinal(Window w, const char* property) {
    Atom atom = XInternAtom(X(), property, True);
    if (atom == None) return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    if (XGetWindowProperty(X(), w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && count == 1 && format == 32) {
        value = *reinterpret_cast<unsigned long*>(data);
    }
    if (data) XFree(data);
    return value;
}

void Run(const QStringList& args) {
    QProcess tool;
    tool.start("xdotool", args);
    tool.waitForFinished(10000);
}

}  // namespace

XServer::XServer() {
    for (int n = 99; n > 20; --n) {
        if (Exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
        const std::string display = ":" + std::to_string(n);
        const pid_t pid = fork();
        if (pid == 0) {
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        for (int i = 0; i < 100; ++i) {
            usleep(50000);
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) break;  // that display was taken
            if (Exists(socket)) {
                display_ = n;
                serverPid = pid;
                setenv("DISPLAY", display.c_str(), 1);
                usleep(100000);
                return;
            }
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

std::string DesktopName(Desktop desktop) { return desktop == Desktop::Openbox ? "Openbox" : "Bare"; }

namespace {

// A window manager is at work while some client holds the redirection of the root window's
// children and the check window it names on the root window exists. (The name outlives a manager
// that has ended, so it alone would take the last manager for the next.)
bool WindowManagerAnnounced() {
    XWindowAttributes rootAttributes;
    if (!XGetWindowAttributes(X(), DefaultRootWindow(X()), &rootAttributes) ||
        !(rootAttributes.all_event_masks & SubstructureRedirectMask))
        return false;
    Atom check = XInternAtom(X(), "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (XGetWindowProperty(X(), DefaultRootWindow(X()), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1)
        named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    if (named == 0) return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    bool exists = false;
    if (XQueryTree(X(), DefaultRootWindow(X()), &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !exists; ++i) exists = children[i] == named;
        if (children) XFree(children);
    }
    return exists;
}

}  // namespace

WindowManager::WindowManager(const QString& display) {
    // The child's environment is made before the fork: between fork and exec only calls that are
    // safe in a copy of a process with threads.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 8) != "DISPLAY=") env.emplace_back(*e);
    env.push_back("DISPLAY=" + display.toStdString());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char program[] = "openbox";
    char option[] = "--sm-disable";
    char* argv[] = {program, option, nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        execvpe(program, argv, envp.data());
        _exit(127);
    }
    if (pid < 0) return;
    pid_ = pid;
    for (int i = 0; i < 200 && !running_; ++i) {
        usleep(25000);
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid_ = -1;
            return;
        }
        XSync(X(), False);
        running_ = WindowManagerAnnounced();
    }
    // A manager that has just announced itself may still be taking over; a window mapped in that
    // moment can stay unmapped in its frame.
    if (running_) usleep(500000);
}

WindowManager::~WindowManager() {
    if (pid_ <= 0) return;
    kill(static_cast<pid_t>(pid_), SIGTERM);
    waitpid(static_cast<pid_t>(pid_), nullptr, 0);
    // The server takes the redirection back from a client that has gone; wait until it has.
    for (int i = 0; i < 100 && WindowManagerAnnounced(); ++i) {
        XSync(X(), False);
        usleep(20000);
    }
}

XServer::~XServer() {
    if (xdisplay) XCloseDisplay(xdisplay);
    xdisplay = nullptr;
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
    }
}

QProcessEnvironment ProgramEnvironment(const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("QT_SCALE_FACTOR");
    return env;
}

Program::Program(const QString& path, const QString& display, const QStringList& environment) {
    QProcessEnvironment env = ProgramEnvironment(display);
    for (const QString& setting : environment) {
        const qsizetype eq = setting.indexOf('=');
        env.insert(setting.left(eq), setting.mid(eq + 1));
    }
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(path, {});
    process_.waitForStarted(10000);
    programs.push_back(this);
    lastInput = "none";
}

Program::Program(const QString& path, const QProcessEnvironment& environment, const QStringList& arguments) {
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(path, arguments);
    process_.waitForStarted(10000);
    programs.push_back(this);
    lastInput = "none";
}

Program::~Program() {
    programs.erase(std::find(programs.begin(), programs.end(), this));
    std::erase_if(owners, [this](const auto& owned) { return owned.second == this; });
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

namespace {

// A viewable window below `parent` (at any depth: a window manager reparents into frames) that
// belongs to process pid and carries the caption.
Window FindWindow(Window parent, unsigned long pid, const std::string& caption) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(X(), parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(X(), children[i], &attributes) || attributes.map_state != IsViewable) continue;
        if (Cardinal(children[i], "_NET_WM_PID") == pid && WindowName(children[i]) == caption)
            found = children[i];
        else
            found = FindWindow(children[i], pid, caption);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

namespace {

// What the server shows of a process's windows, for a test that did not find the one it wanted.
void DescribeWindows(Window parent, unsigned long pid, std::string& out) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(X(), parent, &root, &up, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(X(), children[i], &attributes)) continue;
        if (Cardinal(children[i], "_NET_WM_PID") == pid) {
            out +=
                " \"" + WindowName(children[i]) + "\"" + (attributes.map_state == IsViewable ? " viewable" : " hidden");
        }
        DescribeWindows(children[i], pid, out);
    }
    if (children) XFree(children);
}

}  // namespace

unsigned long Program::WaitForWindow(const std::string& caption, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    const unsigned long pid = static_cast<unsigned long>(process_.processId());
    while (timer.elapsed() < timeoutMs) {
        XSync(X(), False);
        if (const Window found = FindWindow(DefaultRootWindow(X()), pid, caption)) {
            owners[found] = this;
            Settle(200);
            return found;
        }
        QThread::msleep(50);
    }
    std::string seen;
    DescribeWindows(DefaultRootWindow(X()), pid, seen);
    std::fprintf(stderr, "no window \"%s\" of process %lu (%s); its windows:%s\n", caption.c_str(), pid,
                 process_.state() == QProcess::NotRunning ? "ended" : "running", seen.empty() ? " none" : seen.c_str());
    return 0;
}

std::string Program::Ended(int timeoutMs) {
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs)) return {};
    const std::string name = QFileInfo(process_.program()).fileName().toStdString();
    if (process_.exitStatus() == QProcess::NormalExit)
        return name + " ended with exit code " + std::to_string(process_.exitCode());
    // After a crash QProcess keeps the number of the signal that ended the process as its code.
    const int signal = process_.exitCode();
    return name + " ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

int Program::WaitForExit(int timeoutMs) {
    // waitForFinished answers false for a process that has already ended, so look first.
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs)) return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

std::string WindowName(unsigned long window) {
    Atom name = XInternAtom(X(), "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(X(), "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string result;
    if (XGetWindowProperty(X(), window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data) {
        result.assign(reinterpret_cast<char*>(data), count);
    }
    if (data) XFree(data);
    return result;
}

QRect WindowGeometry(unsigned long window) {
    XWindowAttributes a;
    XGetWindowAttributes(X(), window, &a);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(X(), window, DefaultRootWindow(X()), 0, 0, &x, &y, &child);
    return QRect(x, y, a.width, a.height);
}

QRect OuterGeometry(unsigned long window) {
    // The outermost window below the root is the frame, where a window manager made one.
    Window top = window;
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(X(), top, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        if (parent == root || parent == 0) break;
        top = parent;
    }
    return WindowGeometry(top);
}

QImage WindowIcon(unsigned long window, QSize size) {
    // _NET_WM_ICON: one or more pictures, each its width, its height and its ARGB pixels.
    Atom icon = XInternAtom(X(), "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QImage found;
    if (XGetWindowProperty(X(), window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i + 2 <= count && found.isNull();) {
            const unsigned long w = items[i], h = items[i + 1];
            if (w == 0 || h == 0 || i + 2 + w * h > count) break;
            if (static_cast<int>(w) == size.width() && static_cast<int>(h) == size.height()) {
                found = QImage(size, QImage::Format_ARGB32);
                for (unsigned long p = 0; p < w * h; ++p)
                    found.setPixel(static_cast<int>(p % w), static_cast<int>(p / w),
                                   static_cast<QRgb>(items[i + 2 + p] & 0xFFFFFFFFu));
            }
            i += 2 + w * h;
        }
    }
    if (data) XFree(data);
    return found;
}

namespace {

// The program this test started that owns the window: the one that showed it, or the one whose
// process id the window carries.
Program* Owner(unsigned long window) {
    if (const auto found = owners.find(window); found != owners.end()) return found->second;
    const unsigned long pid = Cardinal(window, "_NET_WM_PID");
    for (Program* program : programs)
        if (pid != 0 && static_cast<unsigned long>(program->Pid()) == pid) return owners[window] = program;
    return nullptr;
}

std::string Hex(unsigned long window) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

// Throws when the window's program has ended or the window no longer exists.
void FailIfGone(unsigned long window) {
    Program* owner = Owner(window);
    std::string ended = owner ? owner->Ended() : std::string();
    XWindowAttributes attributes;
    const bool exists = XGetWindowAttributes(X(), window, &attributes) != 0;
    if (ended.empty() && exists) return;
    // The server takes a program's windows away as soon as its connection closes, which may be a
    // moment before this process learns that the program has ended.
    if (ended.empty() && owner) ended = owner->Ended(2000);
    std::string what = ended.empty() ? "window " + Hex(window) + " is gone" + (owner ? ", its program still runs" : "")
                                     : ended + " (its window " + Hex(window) + (exists ? " still shown)" : " gone)");
    throw std::runtime_error(what + "; the last input sent: " + lastInput);
}

}  // namespace

QImage Grab(unsigned long window, const QRect& area) {
    XSync(X(), False);
    FailIfGone(window);
    XImage* image = XGetImage(X(), window, area.x(), area.y(), static_cast<unsigned>(area.width()),
                              static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!image) {
        FailIfGone(window);
        throw std::runtime_error("the area (" + std::to_string(area.x()) + ", " + std::to_string(area.y()) + ") " +
                                 std::to_string(area.width()) + "x" + std::to_string(area.height()) + " of window " +
                                 Hex(window) + " cannot be read");
    }
    QImage out(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) out.setPixel(x, y, 0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFFu));
    XDestroyImage(image);
    return out;
}

bool Idle(unsigned long window, int timeoutMs) {
    // A connection of its own, which alone hears the answers sent to the root window (the program
    // sends them to those who listen for changes of its structure).
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, StructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    static long serial = 0;
    QElapsedTimer timer;
    timer.start();
    bool answered = true;
    // Two rounds: the first answer may leave before the paint that the input asked for; the
    // second is asked for after it, so its answer follows that paint on the program's connection.
    for (int round = 0; round < 2 && answered; ++round) {
        const long token = ++serial;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = token;
        event.xclient.data.l[2] = static_cast<long>(window);
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
        answered = false;
        while (!answered && timer.elapsed() < timeoutMs) {
            while (!answered && XPending(display)) {
                XEvent reply;
                XNextEvent(display, &reply);
                answered = reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                           static_cast<Atom>(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == token;
            }
            if (answered) break;
            // This process goes on serving what it offers, such as a clipboard the program pastes.
            QCoreApplication::processEvents();
            try {
                FailIfGone(window);
            } catch (...) {
                XCloseDisplay(display);
                throw;
            }
            QThread::msleep(5);
        }
    }
    XCloseDisplay(display);
    return answered;
}

QImage Shown(unsigned long window, const QRect& area) {
    Idle(window);
    QImage shown = Grab(window, area);
    for (int i = 0; i < 20; ++i) {
        Idle(window);
        QImage again = Grab(window, area);
        if (again == shown) break;
        shown = std::move(again);
    }
    return shown;
}

void Click(unsigned long window, int x, int y, int button) {
    const QRect g = WindowGeometry(window);
    lastInput =
        "click of button " + std::to_string(button) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    Run({"mousemove", QString::number(g.x() + x), QString::number(g.y() + y), "click", QString::number(button)});
    Settle();
}

void PressAt(unsigned long window, QPoint at, int button) {
    const QRect g = WindowGeometry(window);
    lastInput = "press of button " + std::to_string(button) + " at (" + std::to_string(at.x()) + ", " +
                std::to_string(at.y()) + ")";
    Run({"mousemove", QString::number(g.x() + at.x()), QString::number(g.y() + at.y()), "mousedown",
         QString::number(button)});
    Settle();
}

void ReleaseAt(unsigned long window, QPoint at, int button) {
    const QRect g = WindowGeometry(window);
    lastInput = "release of button " + std::to_string(button) + " at (" + std::to_string(at.x()) + ", " +
                std::to_string(at.y()) + ")";
    Run({"mousemove", QString::number(g.x() + at.x()), QString::number(g.y() + at.y()), "mouseup",
         QString::number(button)});
    Settle();
}

void Type(const std::string& text) {
    lastInput = "typing \"" + text.substr(0, 40) + (text.size() > 40 ? "...\"" : "\"");
    Run({"type", "--delay", "30", QString::fromStdString(text)});
    Settle();
}

void Key(const std::string& keys) {
    lastInput = "key " + keys;
    Run({"key", QString::fromStdString(keys)});
    Settle();
}

std::string WaitForClipboard(const std::string& previous, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    std::string text;
    while (timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        text = QGuiApplication::clipboard()->text().toStdString();
        if (text != previous) return text;
        QThread::msleep(30);
    }
    return text;
}

std::string CopyField(unsigned long window, int x, int y) {
    // A marker in our own clipboard shows when the program's copy has replaced it.
    const std::string marker = "<no copy yet>";
    QGuiApplication::clipboard()->setText(QString::fromStdString(marker));
    Settle(50);
    Click(window, x, y);
    Key("ctrl+a");
    Key("ctrl+c");
    return WaitForClipboard(marker);
}

void Focus(unsigned long window) {
    Run({"windowfocus", "--sync", QString::number(window)});
    Settle();
}

bool WaitForFocus(unsigned long window, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        XSync(X(), False);
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(X(), &focused, &revert);
        // The focus may rest on a window inside the program's window.
        for (Window w = focused; w > PointerRoot;) {
            if (w == window) {
                Settle(100);
                return true;
            }
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(X(), w, &root, &parent, &children, &count)) break;
            if (children) XFree(children);
            if (parent == root) break;
            w = parent;
        }
        QThread::msleep(30);
    }
    return false;
}

void CloseWindow(unsigned long window) {
    lastInput = "close request to window " + Hex(window);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(X(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(X(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(X(), window, False, NoEventMask, &event);
    XFlush(X());
}

void Settle(int ms) {
    XSync(X(), False);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

}  // namespace e2e
