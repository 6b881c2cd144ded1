#include "e2e/wine.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace e2e {

WineSession* Wine = nullptr;

namespace {

constexpr char kServer[] = "/usr/lib/wine/wineserver64";

// Runs a program to its end with WINEPREFIX set, its output written to the log; empty where it
// ended well, else what happened.
std::string RunInPrefix(const QString& prefix, const QString& program, const QStringList& arguments, int timeoutMs,
                        const QString& log = QProcess::nullDevice()) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("WINEPREFIX", prefix);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Wine's server and services stay after the run and keep the output they were given open: a
    // file, which never has to be read to its end.
    process.setStandardOutputFile(log);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return (program + " " + arguments.join(' ') + " did not end in time; its output: " + log).toStdString();
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return {};
    return (program + " " + arguments.join(' ') + " failed with exit code " + QString::number(process.exitCode()) +
            "; its output: " + log)
        .toStdString();
}

}  // namespace

WineSession::WineSession(const QString& windowsBuild, const QString& name, int pixelsPerInch)
    : build_(QDir(windowsBuild).absolutePath()), prefix_(build_ + "/wine-e2e/" + name), pixelsPerInch_(pixelsPerInch) {
    if (!QFileInfo(build_).isDir()) {
        failure_ = "no Windows build at " + build_.toStdString();
        return;
    }
    QDir().mkpath(build_ + "/wine-e2e");
    // A new template takes Wine half a minute or more on a busy machine; a copy of it a second.
    failure_ = RunInPrefix(prefix_, SOURCE_DIR "/scripts/wine-own-prefix.sh",
                           {build_, prefix_, QString::number(pixelsPerInch)}, 600000, prefix_ + ".setup.log");
    if (!failure_.empty()) return;
    // A server that an earlier run of this process's prefix left behind (a run that was killed) goes
    // first.
    RunInPrefix(prefix_, kServer, {"-k"}, 60000);
    failure_ = RunInPrefix(prefix_, kServer, {"-p"}, 60000);
    serverStarted_ = failure_.empty();
}

WineSession::~WineSession() {
    // Ends this prefix's server, and with it every Wine process still running in the prefix.
    if (serverStarted_) RunInPrefix(prefix_, kServer, {"-k"}, 60000);
}

QString WineSession::Executable(std::string_view program) const {
    const QString name = QString::fromUtf8(program.data(), static_cast<qsizetype>(program.size()));
    const QString leaf = name.section('/', -1);
    // A program's .exe is made in its own folder, as on Linux; the other places are for a build
    // that gathers them.
    for (const QString& path :
         {build_ + "/" + name + "/" + leaf + ".exe", build_ + "/" + name + ".exe", build_ + "/bin/" + leaf + ".exe"}) {
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

QProcessEnvironment WineSession::Environment(const QString& display, const QStringList& settings) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.remove("WAYLAND_DISPLAY");
    env.insert("WINEPREFIX", prefix_);
    env.insert("WINEARCH", "win64");
    env.insert("WINEDEBUG", "-all");
    env.insert("WINELOADER", Loader());
    // As scripts/wine-env.sh sets it: no .NET or HTML engine, no menu entries on this machine.
    env.insert("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d");
    for (const QString& setting : settings) {
        const qsizetype eq = setting.indexOf('=');
        env.insert(setting.left(eq), setting.mid(eq + 1));
    }
    return env;
}

}  // namespace e2e
