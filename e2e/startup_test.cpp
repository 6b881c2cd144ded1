// How each program starts: it reads no command line, and where no display can be opened it says
// so in one line and ends with exit code 1 instead of aborting.

#include "e2e/built.h"
#include "e2e/xsession.h"
#include "testsupport/surface.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace e2e;

namespace {

struct Ended {
    bool normalExit = false;
    int code = -1;
    QString out;
    QString err;
};

Ended RunToEnd(const QString& path, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(path, {});
    Ended ended;
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return ended;
    }
    ended.normalExit = process.exitStatus() == QProcess::NormalExit;
    ended.code = process.exitCode();
    ended.out = QString::fromUtf8(process.readAllStandardOutput());
    ended.err = QString::fromUtf8(process.readAllStandardError());
    return ended;
}

// No display of any kind: neither an X server nor a Wayland compositor, nor a platform chosen.
QProcessEnvironment Nowhere(const QString& runtimeDir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORM_PLUGIN_PATH"})
        env.remove(name);
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    return env;
}

}  // namespace

TEST(Startup, WithoutADisplayEachProgramSaysSoInOneLineAndEndsWithCodeOne) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Each way of finding no display, from nothing at all to a toolkit platform that cannot start.
    const std::vector<std::pair<std::string, std::vector<std::pair<QString, QString>>>> ways = {
        {"nothing set", {}},
        {"an X display nobody serves", {{"DISPLAY", ":1999"}}},
        {"a Wayland display nobody serves", {{"WAYLAND_DISPLAY", "wayland-nobody"}}},
        {"both, served by nobody", {{"DISPLAY", ":1999"}, {"WAYLAND_DISPLAY", "wayland-nobody"}}},
        {"the Wayland platform chosen, with no compositor",
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-nobody"}}},
        {"the X platform chosen, with no X server", {{"QT_QPA_PLATFORM", "xcb"}}},
        {"a platform plugin that is not installed",
         {{"QT_QPA_PLATFORM", "wayland-nonesuch"}, {"WAYLAND_DISPLAY", "wayland-nobody"}}},
    };
    for (const BuiltProgram& program : BuiltPrograms()) {
        const std::string& name = program.name;
        for (const auto& [way, settings] : ways) {
            // Every program for the plainest way; one program for the rest, which share its start.
            if (!settings.empty() && name != "gcdlcm") continue;
            QProcessEnvironment env = Nowhere(runtime.path());
            for (const auto& [variable, value] : settings) env.insert(variable, value);
            const Ended ended = RunToEnd(program.path, env);
            const std::string what = name + ", " + way + ": " + ended.err.toStdString();
            EXPECT_TRUE(ended.normalExit) << what;
            EXPECT_EQ(ended.code, 1) << what;
            EXPECT_TRUE(ended.out.isEmpty()) << what;
            EXPECT_TRUE(ended.err.startsWith(QString::fromStdString(name) + ": no display could be opened: ")) << what;
            EXPECT_TRUE(ended.err.endsWith('\n') && ended.err.count('\n') == 1) << "one line only; " << what;
        }
    }
}

#ifdef APP_GCDLCM
TEST(Startup, TheCommandLineIsNotRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString style = dir.filePath("red.qss");
    QFile file(style);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("QLineEdit { background: rgb(255, 0, 0); }\n");
    file.close();
    // Options the toolkit takes from a command line it is given: none of them may act.
    Program program(APP_GCDLCM, ProgramEnvironment(Server->Display()),
                    {"-qwindowtitle", "Renamed", "-qwindowgeometry", "300x300+0+0", "-stylesheet", style, "-reverse",
                     "-platform", "offscreen"});
    const auto window = program.WaitForWindow("Form1");
    ASSERT_NE(window, 0u) << "the window keeps its caption and appears on the X display";
    EXPECT_EQ(WindowGeometry(window), QRect(200, 117, 210, 153)) << "the stored position and size";
    const QImage fieldA = Grab(window, QRect(54 + 2, 13 + 2, 59 - 4, 21 - 4));
    EXPECT_EQ(testsupport::CountColor(fieldA, vcl::RGB(255, 0, 0)), 0) << "no style sheet was read";
    EXPECT_GT(testsupport::CountColor(fieldA, vcl::RGB(255, 255, 255)), 59 * 21 / 2) << "a white field";
    // The text stands at the field's left, as in a left-to-right window.
    const QImage left = Grab(window, QRect(54 + 2, 13 + 2, 20, 21 - 4));
    EXPECT_GT(testsupport::CountColor(left, vcl::clBlack), 0) << "\"18\" stands at the field's left";
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_GCDLCM
// The toolkit's messages of its start are held back while it starts (shell/qt/display.cpp) and
// passed on once it has: where the user's list of platforms falls back from one that cannot be
// used to the next, the toolkit's word on why reaches the user, and the window opens on the next.
TEST(Startup, WhereTheChosenPlatformsFallBackTheToolkitsReasonReachesTheUser) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = ProgramEnvironment(Server->Display());
    env.insert("QT_QPA_PLATFORM", "wayland;xcb");
    env.insert("WAYLAND_DISPLAY", "wayland-nobody");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.setStandardErrorFile(runtime.filePath("stderr.txt"));
    program.start(APP_GCDLCM, {});
    ASSERT_TRUE(program.waitForStarted());
    unsigned long window = 0;
    EXPECT_TRUE(WaitUntil([&] { return (window = FindWindow(program.processId(), "Form1")) != 0; }, 20000))
        << "the window did not open on the X server";
    if (window) CloseWindow(window);
    if (!program.waitForFinished(20000)) program.kill();
    program.waitForFinished();
    EXPECT_EQ(program.exitCode(), 0);
    QFile err(runtime.filePath("stderr.txt"));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    const QString said = QString::fromUtf8(err.readAll());
    EXPECT_TRUE(said.contains("Could not load the Qt platform plugin \"wayland\"")) << said.toStdString();
}
#endif
