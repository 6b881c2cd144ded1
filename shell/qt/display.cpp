/*
 * Picks the display the program opens on, X11 before Wayland, and starts Qt there. OpenDisplay
 * gathers the facts with FindDisplays, lets ChooseDisplay decide from them alone, and builds the
 * QApplication while a message handler holds Qt's output back. That handler takes no state of its
 * own, so the held messages and the fatal line are shared by the whole file, and the fatal line
 * must be complete before the handler is installed.
 */
#include "shell/qt/display.h"

#include "shell/qt/x11.h"
#include "shell/report.h"

#include <QDir>
#include <QLibraryInfo>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace shell::qt {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A Wayland display names a socket in the user's runtime directory, or an absolute path.
bool WaylandAnswers(const std::string& display) {
    if (display.empty()) return false;
    std::string path = display;
    if (path.front() != '/') {
        const std::string runtime = Env("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        path = runtime + "/" + display;
    }
    sockaddr_un address{};
    // The path and its closing zero must both fit: with Linux's 108-byte sun_path, 107 characters
    // pass and 108 are refused.
    if (path.size() >= sizeof(address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A socket file alone proves nothing, since it can outlast its server; only an accepted
    // connection counts. Nothing is sent over it.
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return answers;
}

bool WaylandPluginInstalled() {
    QStringList dirs;
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty()) dirs << own;
    // An empty part would turn into "/platforms" at the root of the file system, so empty parts
    // are dropped.
    for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        dirs << path + "/platforms";
    dirs << QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
    for (const QString& dir : dirs) {
        if (!QDir(dir).entryList({"libqwayland*"}, QDir::Files).isEmpty()) return true;
    }
    return false;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// While the toolkit starts, its messages are held back: where it cannot open its display it ends
// the process through a fatal message, which becomes our one line and exit code 1 instead of an
// abort; where it starts, the held messages are passed on as they came.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> held;
std::string fatalLine;

// Qt aborts once a handler returns from a fatal message, so this one has to end the process
// itself. The flush comes first because _Exit need not write out buffered streams.
void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", fatalLine.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The category is copied because the context's pointers need not stay valid after this call.
    held.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

// A non-empty failure means no display can be used. Both members empty leave the choice to Qt,
// which reads QT_QPA_PLATFORM itself. With DISPLAY unset and a Wayland display that answers and
// has its plugin, the result is {"wayland", ""}.
DisplayChoice ChooseDisplay(const DisplayEnvironment& e) {
    if (!e.platform.empty()) return {};
    if (e.x11Answers) return {"xcb", ""};
    const std::string x11 =
        e.x11Display.empty() ? "DISPLAY is not set" : "the X server " + Quoted(e.x11Display) + " does not answer";
    if (e.waylandDisplay.empty()) {
        return {"", e.x11Display.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : x11};
    }
    if (!e.waylandAnswers)
        return {"", "the Wayland display " + Quoted(e.waylandDisplay) + " does not answer, and " + x11};
    if (!e.waylandPlugin) {
        return {"", "the Wayland display " + Quoted(e.waylandDisplay) +
                        " needs Qt's Wayland platform plugin (Debian package qt6-wayland), and " + x11};
    }
    return {"wayland", ""};
}

DisplayEnvironment FindDisplays() {
    DisplayEnvironment e;
    e.platform = Env("QT_QPA_PLATFORM");
    e.x11Display = Env("DISPLAY");
    // With a platform chosen by the user, there is nothing to ask the X server.
    e.x11Answers = e.platform.empty() && XServerAnswers(e.x11Display);
    e.waylandDisplay = Env("WAYLAND_DISPLAY");
    // Each probe runs only where the earlier ones left the matter open, so false can also mean
    // "not asked". ChooseDisplay tests the facts in the same order and therefore never takes an
    // unasked one for a failure.
    e.waylandAnswers = e.platform.empty() && !e.x11Answers && WaylandAnswers(e.waylandDisplay);
    e.waylandPlugin = e.waylandAnswers && WaylandPluginInstalled();
    return e;
}

std::unique_ptr<QApplication> OpenDisplay(const char* programPath) {
    const std::string name = TitleFromPath(programPath ? programPath : "");
    const DisplayEnvironment environment = FindDisplays();
    const DisplayChoice choice = ChooseDisplay(environment);
    if (!choice.failure.empty()) {
        std::fprintf(stderr, "%s: no display could be opened: %s\n", name.c_str(), choice.failure.c_str());
        return nullptr;
    }
    // These lines cover a start that fails although the choice succeeded, for instance a server
    // that answered the probe and then went away.
    if (choice.platform.empty()) {
        fatalLine = "the platform " + Quoted(environment.platform) + " (QT_QPA_PLATFORM) could not be started";
    } else if (choice.platform == "wayland") {
        fatalLine = "the Wayland display " + Quoted(environment.waylandDisplay) + " does not answer";
    } else {
        fatalLine = "the X server " + Quoted(environment.x11Display) + " does not answer";
    }
    fatalLine = name + ": no display could be opened: " + fatalLine;

    // The toolkit keeps references to its arguments for the life of the application.
    static std::string program;
    static std::string option = "-platform";
    static std::string platform;
    static std::vector<char*> argv;
    static int argc = 0;
    program = programPath ? programPath : name;
    platform = choice.platform;
    // The entries point into the strings' own buffers, so the strings are assigned first and must
    // not change afterwards.
    argv = {program.data()};
    if (!platform.empty()) {
        argv.push_back(option.data());
        argv.push_back(platform.data());
    }
    // Counted before the closing null is added, as in main's argv: for "xcb" argc is 3 while the
    // vector holds four pointers.
    argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);

    held.clear();
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    auto app = std::make_unique<QApplication>(argc, argv.data());
    // The earlier handler returns before the replay; otherwise each replayed message would be
    // appended to the very list being walked.
    qInstallMessageHandler(previous);
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.empty() ? nullptr : m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
    held.clear();
    return app;
}

}  // namespace shell::qt
