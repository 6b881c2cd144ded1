#include "e2e/xsession.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace {

Display* xdisplay = nullptr;
pid_t serverPid = -1;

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
}

Program::Program(const QString& path, const QProcessEnvironment& environment, const QStringList& arguments) {
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(path, arguments);
    process_.waitForStarted(10000);
}

Program::~Program() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

unsigned long Program::WaitForWindow(const std::string& caption, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    const unsigned long pid = static_cast<unsigned long>(process_.processId());
    while (timer.elapsed() < timeoutMs) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XSync(X(), False);
        if (XQueryTree(X(), DefaultRootWindow(X()), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes attributes;
                if (!XGetWindowAttributes(X(), children[i], &attributes) || attributes.map_state != IsViewable)
                    continue;
                if (Cardinal(children[i], "_NET_WM_PID") != pid) continue;
                if (WindowName(children[i]) != caption) continue;
                const Window found = children[i];
                XFree(children);
                Settle(200);
                return found;
            }
            if (children) XFree(children);
        }
        QThread::msleep(50);
    }
    return 0;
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

QImage Grab(unsigned long window, const QRect& area) {
    XSync(X(), False);
    XImage* image = XGetImage(X(), window, area.x(), area.y(), static_cast<unsigned>(area.width()),
                              static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    QImage out(area.size(), QImage::Format_RGB32);
    if (!image) return out;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) out.setPixel(x, y, 0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFFu));
    XDestroyImage(image);
    return out;
}

long Differing(const QImage& shown, const QImage& expected) {
    long differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differing += (shown.pixel(x, y) & 0xFFFFFFu) != (expected.pixel(x, y) & 0xFFFFFFu);
    return differing;
}

long Count(const QImage& image, QRgb colour) {
    long n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
    return n;
}

void Click(unsigned long window, int x, int y, int button) {
    const QRect g = WindowGeometry(window);
    Run({"mousemove", QString::number(g.x() + x), QString::number(g.y() + y), "click", QString::number(button)});
    Settle();
}

void PressAt(unsigned long window, QPoint at, int button) {
    const QRect g = WindowGeometry(window);
    Run({"mousemove", QString::number(g.x() + at.x()), QString::number(g.y() + at.y()), "mousedown",
         QString::number(button)});
    Settle();
}

void ReleaseAt(unsigned long window, QPoint at, int button) {
    const QRect g = WindowGeometry(window);
    Run({"mousemove", QString::number(g.x() + at.x()), QString::number(g.y() + at.y()), "mouseup",
         QString::number(button)});
    Settle();
}

void Type(const std::string& text) {
    Run({"type", "--delay", "30", QString::fromStdString(text)});
    Settle();
}

void Key(const std::string& keys) {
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

void CloseWindow(unsigned long window) {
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
