// The programs on a Wayland desktop: each starts on a headless weston, where no X server
// answers, shows its window and ends with exit code 0 when the compositor asks it to close; where
// an X server answers beside the Wayland display (XWayland), the window goes there and opens at its
// stored position. The accessibility bus tells what the window shows, as it does for a screen
// reader.

#include "e2e/atspi.h"
#include "e2e/built.h"
#include "e2e/places.h"
#include "e2e/xsession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

using namespace e2e;

namespace {

// A headless weston on a socket of its own, in a runtime directory of its own, with the test
// module that asks every window to close on SIGUSR1.
class Weston {
public:
    Weston() {
        if (!runtime_.isValid()) return;
        QFile::setPermissions(runtime_.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        weston_.setProcessEnvironment(env);
        weston_.setProcessChannelMode(QProcess::MergedChannels);
        weston_.setStandardOutputFile(QProcess::nullDevice());
        weston_.start("weston",
                      {"--backend=headless-backend.so", "--socket=" + Socket(), "--idle-time=0", "--no-config",
                       "--modules=" WESTON_CLOSE_MODULE, "--log=" + runtime_.filePath("weston.log")});
        if (!weston_.waitForStarted(30000)) return;
        running_ = WaitUntil([&] { return QFile::exists(runtime_.filePath(Socket())); }, 30000);
    }
    ~Weston() {
        weston_.terminate();
        if (!weston_.waitForFinished(5000)) weston_.kill();
        weston_.waitForFinished(5000);
    }
    bool Running() const { return running_ && weston_.state() == QProcess::Running; }
    QString Socket() const { return "wayland-e2e"; }
    QString RuntimeDir() const { return runtime_.path(); }
    // Asks every window to close, as its close box would.
    void CloseWindows() { ::kill(static_cast<pid_t>(weston_.processId()), SIGUSR1); }

private:
    QTemporaryDir runtime_;
    QProcess weston_;
    bool running_ = false;
};

bool Has(const std::vector<std::string>& states, const std::string& state) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

}  // namespace

TEST(Wayland, WhereNoXServerAnswersEachProgramShowsItsWindowOnWestonAndEndsWithCodeZero) {
    Weston weston;
    ASSERT_TRUE(weston.Running()) << "no headless weston (install weston and qt6-wayland)";
    const AccessibilityBus& bus = AccessibilityBus::Shared();
    ASSERT_TRUE(bus.Running()) << bus.Failure();
    for (const BuiltProgram& started : BuiltPrograms()) {
        // No X display at all, or one that nobody serves: the Wayland display is the one left.
        for (const QString& display : {QString(), QString(":1999")}) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove("QT_QPA_PLATFORM");
            env.remove("QT_SCALE_FACTOR");
            env.remove("DISPLAY");
            if (!display.isEmpty()) env.insert("DISPLAY", display);
            env.insert("WAYLAND_DISPLAY", weston.Socket());
            env.insert("XDG_RUNTIME_DIR", weston.RuntimeDir());
            env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus.Address()));
            Program program(started.path, env);
            const std::string caption = Caption(started.layout);
            const std::vector<AccessibleNode> tree = AccessibleTree(program.Pid(), caption);
            ASSERT_FALSE(tree.empty()) << caption << " did not open its window on Wayland";
            EXPECT_TRUE(Has(tree.front().states, "showing") && Has(tree.front().states, "visible")) << caption;
            const auto buttons =
                std::count_if(tree.begin(), tree.end(), [](const auto& n) { return n.role == "push button"; });
            const auto stored = std::count_if(started.layout.begin(), started.layout.end(),
                                              [](const shell::Row& r) { return r.kind == shell::Kind::TButton; });
            EXPECT_EQ(buttons, stored) << caption << ": the window holds its buttons";
            // The compositor asks again until the program has ended, as a user clicks again on a
            // close box that a window still settling its size did not yet take.
            int code = -1;
            for (int ask = 0; ask < 30 && code == -1; ++ask) {
                weston.CloseWindows();
                code = program.WaitForExit(500);
            }
            EXPECT_EQ(code, 0) << caption << " closed by the compositor";
        }
    }
}

#ifdef APP_GCDLCM
TEST(Wayland, WhereAnXServerAnswersBesideWaylandTheWindowOpensThereAtItsStoredPosition) {
    Weston weston;
    ASSERT_TRUE(weston.Running());
    QProcessEnvironment env = ProgramEnvironment(Server->Display());
    env.remove("QT_QPA_PLATFORM");
    env.insert("WAYLAND_DISPLAY", weston.Socket());
    env.insert("XDG_RUNTIME_DIR", weston.RuntimeDir());
    Program program(APP_GCDLCM, env);
    const shell::LayoutTable& layout = gcdlcm::TForm1::Layout();
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u) << "the window went to Wayland although an X server answers";
    EXPECT_EQ(WindowGeometry(window), QRect(QPoint(layout.front().left, layout.front().top), StoredSize(layout)));
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

// Where the program ends decides what it leaves behind. On Wayland it ends once its windows are
// gone, before the toolkit's teardown of the connection, which can hang: what it sends the
// compositor (WAYLAND_DEBUG's trace) ends with its window's teardown, and never reaches the
// shell's global being given back, which that teardown begins with.
#ifdef APP_GCDLCM
TEST(Wayland, OnWaylandTheProgramEndsOnceItsWindowIsGoneBeforeTheToolkitTearsDownTheConnection) {
    Weston weston;
    ASSERT_TRUE(weston.Running());
    const AccessibilityBus& bus = AccessibilityBus::Shared();
    ASSERT_TRUE(bus.Running()) << bus.Failure();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "DISPLAY"}) env.remove(name);
    env.insert("WAYLAND_DISPLAY", weston.Socket());
    env.insert("XDG_RUNTIME_DIR", weston.RuntimeDir());
    env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus.Address()));
    env.insert("WAYLAND_DEBUG", "client");
    const QString trace = weston.RuntimeDir() + "/trace.txt";
    QProcess program;
    program.setProcessEnvironment(env);
    program.setStandardErrorFile(trace);
    program.start(APP_GCDLCM, {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_FALSE(AccessibleTree(program.processId(), "Form1").empty()) << "no window on Wayland";
    for (int ask = 0; ask < 30 && program.state() != QProcess::NotRunning; ++ask) {
        weston.CloseWindows();
        program.waitForFinished(500);
    }
    ASSERT_EQ(program.state(), QProcess::NotRunning) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString sent = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(sent.contains(QRegularExpression(R"(-> xdg_toplevel@\d+\.destroy\(\))")))
        << "the window was not taken down";
    EXPECT_FALSE(sent.contains(QRegularExpression(R"(-> xdg_wm_base@\d+\.destroy\(\))")))
        << "the program went on into the toolkit's teardown of the connection";
}

// On X11 the program ends through the toolkit's teardown, which has no such hang and does what a
// user's desktop relies on: a program that owns the clipboard as it ends hands the text to the
// desktop's clipboard manager, so a result copied from the window can be pasted after it closed.
TEST(Wayland, OnAnXServerTheProgramEndsThroughTheToolkitWhichHandsItsClipboardToTheManager) {
    ClipboardManager manager;
    ASSERT_TRUE(manager.Running()) << "this process could not be the clipboard manager";
    Program program(APP_GCDLCM, ProgramEnvironment(Server->Display()));
    const auto window = program.WaitForWindow("Form1");
    ASSERT_NE(window, 0u);
    Focus(window);
    ASSERT_TRUE(WaitForFocus(window));
    ASSERT_EQ(CopyFocused(), "18") << "a='s text, which the focus selected";
    CloseWindow(window);
    EXPECT_TRUE(WaitUntil([&] { return manager.Serve(); }, 20000))
        << "the program ended without handing its clipboard to the manager";
    EXPECT_EQ(manager.Saved(), "18");
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif
