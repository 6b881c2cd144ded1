#include "e2e/managers.h"

#include "e2e/xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace e2e {

std::string ManagerName(DesktopManager manager) { return manager == DesktopManager::Kwin ? "Kwin" : "Mutter"; }

DesktopSession::DesktopSession(const QString& display, DesktopManager manager) {
    if (!home_.isValid()) {
        failure_ = "no temporary folder";
        return;
    }
    // A session bus of its own: kwin will not start without one, and mutter asks it for settings.
    bus_.setProgram("dbus-daemon");
    bus_.setArguments({"--session", "--nofork", "--print-address=1"});
    bus_.setStandardErrorFile(QProcess::nullDevice());
    bus_.start();
    QString address;
    QElapsedTimer timer;
    timer.start();
    while (!bus_.canReadLine() && bus_.waitForReadyRead(10000) && timer.elapsed() < 10000) {}
    address = QString::fromUtf8(bus_.readLine()).trimmed();
    if (address.isEmpty()) {
        failure_ = "dbus-daemon gave no address (install dbus and dbus-bin)";
        return;
    }
    // Settings, caches and the runtime folder of a new user, so no earlier run leaves its mark.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"config", "data", "cache", "runtime"}) {
        QDir(home_.path()).mkdir(folder);
        QFile::setPermissions(home_.filePath(folder),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    env.insert("XDG_CONFIG_HOME", home_.filePath("config"));
    env.insert("XDG_DATA_HOME", home_.filePath("data"));
    env.insert("XDG_CACHE_HOME", home_.filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", home_.filePath("runtime"));
    env.insert("DISPLAY", display);
    env.insert("DBUS_SESSION_BUS_ADDRESS", address);
    env.insert("GSETTINGS_BACKEND", "memory");
    env.remove("WAYLAND_DISPLAY");
    if (manager == DesktopManager::Kwin) {
        // kwin is a Qt program itself; without compositing it starts in a moment on a bare server.
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("KWIN_COMPOSE", "N");
        manager_.setProgram("kwin_x11");
        manager_.setArguments({"--replace"});
    } else {
        manager_.setProgram("mutter");
        manager_.setArguments({"--replace", "--x11"});
    }
    manager_.setProcessEnvironment(env);
    manager_.setStandardOutputFile(QProcess::nullDevice());
    manager_.setStandardErrorFile(QProcess::nullDevice());
    manager_.start();
    if (!manager_.waitForStarted(10000)) {
        failure_ = manager_.program().toStdString() + " did not start (scripts/setup-deps.sh installs it)";
        return;
    }
    timer.restart();
    while (!WindowManagerAnnounced()) {
        if (manager_.state() == QProcess::NotRunning || timer.elapsed() > 60000) {
            failure_ = manager_.program().toStdString() + " did not take over the display";
            return;
        }
        QThread::msleep(25);
    }
    // kwin names itself the manager some seconds before it has started: it waits for services on
    // the session bus first. A window mapped meanwhile opens late and unplaced; the cases start
    // once the manager answers from its event loop.
    if (!WindowManagerCaughtUp(60000))
        failure_ = manager_.program().toStdString() + " took over the display but does not answer";
}

DesktopSession::~DesktopSession() {
    if (manager_.state() != QProcess::NotRunning) {
        manager_.terminate();
        if (!manager_.waitForFinished(10000)) {
            manager_.kill();
            manager_.waitForFinished(5000);
        }
        // The server takes the redirection back from a client that has gone; wait until it has.
        QElapsedTimer timer;
        timer.start();
        while (WindowManagerAnnounced() && timer.elapsed() < 5000) QThread::msleep(20);
    }
    if (bus_.state() != QProcess::NotRunning) {
        bus_.terminate();
        bus_.waitForFinished(5000);
    }
}

}  // namespace e2e
