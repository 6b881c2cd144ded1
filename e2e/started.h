#pragma once
// A case that starts one program on each desktop and works with its window, as a user does: the
// program started, its window found by its caption, the controls reached by their names in the
// window's layout table; at the end the window closed and the program's exit code read.
//
//     class Bangcalc : public e2e::StartedProgram {};
//     INSTANTIATE_ON_EACH_DESKTOP(Bangcalc);
//     TEST_P(Bangcalc, FollowsTyping) {
//         ASSERT_NO_FATAL_FAILURE(Start("bangcalc"));
//         ...
//         EXPECT_EQ(CloseAndWaitForExit(), 0);
//     }
//
// The cases that hold for every build the suite tests (programs_test.cpp) name their suites with
// INSTANTIATE_FOR_EACH_LAUNCHER instead: they run with each launcher of their test program,
// e2e_test's this build's own programs, e2e_wine_test's the Windows build's under Wine, as
// Gcdlcm.TypingAtStart/Linux_Bare or /Wine_Openbox. What differs between the two systems is asked
// of the launcher.

#include "e2e/built.h"
#include "e2e/desktop.h"
#include "e2e/processes.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// What starts a case's programs, and what the system they run on shows differently from another.
class Launcher {
public:
    virtual ~Launcher() = default;
    // The system, as the runs are named: "Linux", "Wine".
    virtual std::string Name() const = 0;
    // Starts the program on the test display, with settings of its own ("NAME=value"); a case in
    // which it cannot fails.
    virtual void Start(const BuiltProgram& program, const QStringList& environment,
                       std::optional<Program>& running) const = 0;
    // The window stands where its table stores it, as the system places a window of that outer
    // rectangle; and where the window itself carries an icon for the desktop, it is the program's.
    virtual void ExpectStoredPlace(unsigned long window, const BuiltProgram& program, bool managed) const = 0;
    // How the system shows a report: a box with the stop sign, the caption, the text and one OK
    // button; of a box that has the keyboard focus where ReportBoxFocused() says so.
    virtual QImage ReportBox(const std::string& caption, const std::string& text) const = 0;
    virtual bool ReportBoxFocused() const = 0;
    // Whether the system draws a window's frame itself where no window manager does.
    virtual bool FramesWindowsItself() const = 0;
    // Whether the programs write on their surfaces in this build's fonts, so that their text is
    // pixel for pixel this build's canvas's.
    virtual bool CanvasFonts() const = 0;
};

// The launchers this test program runs the cases of every build with: e2e_test's main.cpp gives
// ThisBuild(), wine_test.cpp the Windows build's programs under Wine.
std::vector<const Launcher*> Launchers();
// Each launcher on each desktop, named as "Linux_Bare".
std::vector<Run> LauncherRuns();
std::string LauncherRunName(const ::testing::TestParamInfo<Run>& info);

class StartedProgram : public OnEachDesktop {
protected:
    void TearDown() override;

    // Starts the program, with settings of its own ("NAME=value") where given, and waits for its
    // window.
    void Start(std::string_view name, const QStringList& environment = {});
    // The window opens at the place and with the outer size its table stores, as its launcher's
    // system places it (Launcher::ExpectStoredPlace).
    void ExpectStoredPlace() const;
    // Waits until a window takes the keys and its program has taken in its activation: keys that
    // arrive before the program has made one of its controls the focus may be lost (under Wine).
    void Activate(unsigned long window) const;
    // The user closes the window by its close box; the program's exit code once it has ended.
    int CloseAndWaitForExit();
    // The program's exit code once it has ended (after its exit button, say).
    int WaitForExit(int timeoutMs = 15000);

    // The controls by their names in the window's table, in client coordinates.
    QRect Place(std::string_view control) const;
    QPoint Middle(std::string_view control) const;
    void ClickOn(std::string_view control, int button = 1) const;
    // The whole text of a field, selected, copied and read from the clipboard.
    std::string Copy(std::string_view control) const;
    // What a control shows once the program is idle.
    QImage ShownIn(std::string_view control) const;

    const shell::LayoutTable& Layout() const { return program_->layout; }
    const Launcher& Launched() const { return *GetParam().launcher; }
    Program& Running() { return *running_; }

    unsigned long window_ = 0;

private:
    std::optional<BuiltProgram> program_;
    std::optional<Program> running_;
};

}  // namespace e2e

#define INSTANTIATE_FOR_EACH_LAUNCHER(Suite) \
    INSTANTIATE_TEST_SUITE_P(, Suite, ::testing::ValuesIn(e2e::LauncherRuns()), e2e::LauncherRunName)
