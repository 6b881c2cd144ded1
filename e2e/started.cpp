/*
 * Starts a built program for a test case and gives the case its actions on that program's window.
 * The Launcher decides how the process comes up and how its stored place and report box are
 * judged, and StartedProgram reaches it through Launched(), so one case body serves different
 * launchers. LauncherRuns pairs the launchers with the desktops to run on. Start has to succeed
 * first: it fills program_, running_ and window_, which the later calls rely on.
 */
#include "e2e/started.h"
#include "e2e/clipboard.h"
#include "e2e/input.h"
#include "e2e/places.h"
#include "e2e/screen.h"
#include "e2e/xwindows.h"
#include "testsupport/surface.h"

#include <algorithm>

namespace e2e {

namespace {

// This build's own programs, each started as a process.
class ThisBuildsPrograms : public Launcher {
public:
    std::string Name() const override { return "Linux"; }
    void Start(const BuiltProgram& program, const QStringList& environment,
               std::optional<Program>& running) const override {
        // The process is built inside the caller's optional, so the caller owns it; one already
        // held there is destroyed first.
        running.emplace(program.path, Server->Display(), environment);
    }
    // The unnamed flag is what the fixture's Managed() gives; here the same rectangle is expected
    // either way.
    void ExpectStoredPlace(unsigned long window, const BuiltProgram& program, bool) const override {
        EXPECT_EQ(OuterGeometry(window), StoredRect(program.layout));
        const QImage installed = QImage(QString(ICON_DIR "/") + QString::fromStdString(program.name) + ".png")
                                     .convertToFormat(QImage::Format_RGB32);
        // Asked for in the installed icon's size, so that the two can be compared pixel for pixel.
        const QImage carried = WindowIcon(window, installed.size());
        ASSERT_FALSE(installed.isNull()) << "no installed icon of " << program.name;
        ASSERT_FALSE(carried.isNull()) << "the window carries no icon of the installed icon's size";
        EXPECT_EQ(testsupport::Compare(carried.convertToFormat(QImage::Format_RGB32), installed).count, 0)
            << "the window carries another icon than the program's";
    }
    // Drawn here with the toolkit the programs use, off the screen: not focused.
    QImage ReportBox(const std::string& caption, const std::string& text) const override {
        return MessageBoxPicture(QString::fromStdString(caption), QString::fromStdString(text));
    }
    bool ReportBoxFocused() const override { return false; }
    bool FramesWindowsItself() const override { return false; }
    bool CanvasFonts() const override { return true; }
};

}  // namespace

const Launcher& ThisBuild() {
    // Made at the first call and kept until the process exits, so pointers to it stay valid.
    static const ThisBuildsPrograms launcher;
    return launcher;
}

void PrintTo(const Run& run, std::ostream* out) { *out << run.launcher->Name() << " on " << DesktopName(run.desktop); }

std::vector<Run> LauncherRuns() {
    std::vector<Run> runs;
    // Launchers outside, desktops inside: two launchers give four runs, the first launcher's two
    // before the second's.
    for (const Launcher* launcher : Launchers())
        for (const Desktop desktop : {Desktop::Bare, Desktop::Openbox}) runs.push_back({desktop, launcher});
    return runs;
}

// GoogleTest wants these names unique and made of letters, digits and underscores, which limits
// what Name() and DesktopName() may return.
std::string LauncherRunName(const ::testing::TestParamInfo<Run>& info) {
    return info.param.launcher->Name() + "_" + DesktopName(info.param.desktop);
}

void StartedProgram::TearDown() {
    // The program goes before the window manager that framed its window.
    running_.reset();
    OnEachDesktop::TearDown();
}

void StartedProgram::Start(std::string_view name, const QStringList& environment) {
    const std::vector<BuiltProgram> built = BuiltPrograms();
    const auto found = std::find_if(built.begin(), built.end(), [&](const BuiltProgram& p) { return p.name == name; });
    ASSERT_NE(found, built.end()) << name << " was not built";
    // A copy, since the list found points into ends with this method.
    program_.emplace(*found);
    // A fatal failure inside the launcher returns only from the launcher; the wrapper ends this
    // method too, before running_ is used.
    ASSERT_NO_FATAL_FAILURE(Launched().Start(*program_, environment, running_));
    window_ = running_->WaitForWindow(Caption(Layout()));
    ASSERT_NE(window_, 0u) << name << " showed no window captioned \"" << Caption(Layout()) << "\"";
}

void StartedProgram::ExpectStoredPlace() const { Launched().ExpectStoredPlace(window_, *program_, Managed()); }

void StartedProgram::Activate(unsigned long window) const {
    ASSERT_NO_FATAL_FAILURE(OnEachDesktop::Activate(window));
    // Input sent after this finds the activation already handled.
    ASSERT_TRUE(Idle(window)) << "the program did not take in its activation";
}

int StartedProgram::CloseAndWaitForExit() {
    CloseWindow(window_);
    // A program comes to the close request only after what the case left it busy with, a long
    // text say, and under a sanitizer on a loaded machine that may take long: the limit only
    // decides when a case fails.
    return WaitForExit(60000);
}

int StartedProgram::WaitForExit(int timeoutMs) { return running_->WaitForExit(timeoutMs); }

// The member hides the free function of the same name, hence the e2e:: here and below.
QRect StartedProgram::Place(std::string_view control) const { return e2e::Place(Layout(), control); }
QPoint StartedProgram::Middle(std::string_view control) const { return e2e::Middle(Layout(), control); }
void StartedProgram::ClickOn(std::string_view control, int button) const {
    e2e::Click(window_, Middle(control), button);
}
std::string StartedProgram::Copy(std::string_view control) const { return CopyField(window_, Middle(control)); }
QImage StartedProgram::ShownIn(std::string_view control) const { return e2e::Shown(window_, Place(control)); }

}  // namespace e2e
