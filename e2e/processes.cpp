#include "e2e/processes.h"
#include "e2e/screen.h"
#include "e2e/wait.h"
#include "e2e/xwindows.h"

#include <QFileInfo>

#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace {

// The programs started and not yet stopped, the windows found of each, and the last input sent,
// so that a case whose window has gone can say which program ended, how, and after what.
std::vector<Program*> programs;
std::map<unsigned long, Program*> owners;
std::string lastInput = "none";

}  // namespace

XServer::XServer() {
    // Xvfb picks a free display number itself and writes it to the pipe once it accepts clients.
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (pid < 0) return;
    pid_ = pid;
    if (number.empty()) return;
    display_ = ":" + QString::fromStdString(number);
    setenv("DISPLAY", display_.toLocal8Bit().constData(), 1);
}

XServer::~XServer() {
    CloseX();
    if (pid_ > 0) {
        kill(static_cast<pid_t>(pid_), SIGTERM);
        waitpid(static_cast<pid_t>(pid_), nullptr, 0);
    }
}

std::string DesktopName(Desktop desktop) { return desktop == Desktop::Openbox ? "Openbox" : "Bare"; }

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
    bool ended = false;
    WaitUntil(
        [&] {
            ended = waitpid(pid, nullptr, WNOHANG) == pid;
            return ended || WindowManagerAnnounced();
        },
        5000);
    if (ended) {
        pid_ = -1;
        return;
    }
    // A manager that has just announced itself may still be taking over; a window mapped in that
    // moment can stay unmapped in its frame. Once it answers from its event loop, it has.
    running_ = WindowManagerAnnounced() && WindowManagerCaughtUp();
}

WindowManager::~WindowManager() {
    if (pid_ <= 0) return;
    // Openbox looks for a signal only as its main loop comes round, and then waits for its next
    // event without a time limit: a SIGTERM that lands between the look and the wait is acted on
    // only when some event wakes it, and on a display whose programs have gone none may come.
    Stop(pid_, "openbox");
    // The server takes the redirection back from a client that has gone; wait until it has.
    WaitUntil([] { return !WindowManagerAnnounced(); }, 2000);
}

QProcessEnvironment ProgramEnvironment(const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("QT_SCALE_FACTOR");
    return env;
}

namespace {

QProcessEnvironment WithSettings(const QString& display, const QStringList& settings) {
    QProcessEnvironment env = ProgramEnvironment(display);
    for (const QString& setting : settings) {
        const qsizetype eq = setting.indexOf('=');
        env.insert(setting.left(eq), setting.mid(eq + 1));
    }
    return env;
}

}  // namespace

Program::Program(const QString& path, const QString& display, const QStringList& environment)
    : Program(path, WithSettings(display, environment)) {}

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

unsigned long Program::WaitForWindow(const std::string& caption, int timeoutMs) {
    const unsigned long pid = static_cast<unsigned long>(process_.processId());
    unsigned long found = 0;
    if (WaitUntil([&] { return (found = FindWindow(pid, caption)) != 0; }, timeoutMs)) {
        owners[found] = this;
        // Shown is not yet settled: the program may still fit its size to the frame that the
        // window manager put around it, and paint.
        if (Idle(found) && WindowManagerCaughtUp() && Idle(found)) return found;
        std::fprintf(stderr,
                     "window \"%s\" of process %lu shown, but the program or the window manager did not "
                     "settle\n",
                     caption.c_str(), pid);
        return 0;
    }
    std::fprintf(stderr, "no window \"%s\" of process %lu (%s); its windows:%s\n", caption.c_str(), pid,
                 process_.state() == QProcess::NotRunning ? "ended" : "running", DescribeWindows(pid).c_str());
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

void Stop(long pid, const char* name, int graceMs) {
    const pid_t child = static_cast<pid_t>(pid);
    kill(child, SIGTERM);
    if (WaitUntil([child] { return waitpid(child, nullptr, WNOHANG) == child; }, graceMs)) return;
    std::fprintf(stderr, "%s (process %ld) did not end within %d ms of SIGTERM; killed\n", name, pid, graceMs);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

void NoteInput(std::string what) { lastInput = std::move(what); }

namespace {

// The program this test started that owns the window: the one that showed it, or the one whose
// process id the window carries.
Program* Owner(unsigned long window) {
    if (const auto found = owners.find(window); found != owners.end()) return found->second;
    const unsigned long pid = WindowPid(window);
    for (Program* program : programs)
        if (pid != 0 && static_cast<unsigned long>(program->Pid()) == pid) return owners[window] = program;
    return nullptr;
}

std::string Hex(unsigned long window) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

}  // namespace

void FailIfGone(unsigned long window) {
    Program* owner = Owner(window);
    std::string ended = owner ? owner->Ended() : std::string();
    const bool exists = Exists(window);
    if (ended.empty() && exists) return;
    // The server takes a program's windows away as soon as its connection closes, which may be a
    // moment before this process learns that the program has ended.
    if (ended.empty() && owner) ended = owner->Ended(2000);
    std::string what = ended.empty() ? "window " + Hex(window) + " is gone" + (owner ? ", its program still runs" : "")
                                     : ended + " (its window " + Hex(window) + (exists ? " still shown)" : " gone)");
    throw std::runtime_error(what + "; the last input sent: " + lastInput);
}

}  // namespace e2e
