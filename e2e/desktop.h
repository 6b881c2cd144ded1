#pragma once
// Cases that run once on each desktop the suite covers: the bare X server, and the same server
// under openbox. A suite derives its fixture from OnEachDesktop and names it once:
//
//     class Bangcalc : public e2e::OnEachDesktop {};
//     INSTANTIATE_ON_EACH_DESKTOP(Bangcalc);
//     TEST_P(Bangcalc, FollowsTyping) { ... }   // runs as Bangcalc.FollowsTyping/Bare and /Openbox
//
// A run also names the launcher that starts the case's programs (started.h): this build's own
// programs here; INSTANTIATE_FOR_EACH_LAUNCHER runs a suite with each launcher of its test program.

#include "e2e/input.h"
#include "e2e/processes.h"
#include "e2e/xwindows.h"

#include <QRect>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace e2e {

class Launcher;
// The launcher of this build's own programs, each started as a process (started.cpp).
const Launcher& ThisBuild();

// One run of a case: the desktop, and what starts the programs.
struct Run {
    Desktop desktop;
    const Launcher* launcher;
};
// How a failing case names its run ("Wine on Openbox").
void PrintTo(const Run& run, std::ostream* out);

// A click on the middle of the window's title bar, as a user gives a managed window the activation.
inline void ClickTitleBar(unsigned long window) {
    const QRect outer = OuterGeometry(window), client = WindowGeometry(window);
    Click(window, outer.center().x() - client.x(), (outer.top() + client.top()) / 2 - client.y());
}

class OnEachDesktop : public ::testing::TestWithParam<Run> {
protected:
    void SetUp() override {
        if (GetParam().desktop == Desktop::Openbox) {
            manager_.emplace(Server->Display());
            ASSERT_TRUE(manager_->Running()) << "openbox did not start (scripts/setup-deps.sh installs it)";
        }
    }
    void TearDown() override { manager_.reset(); }

    bool Managed() const { return GetParam().desktop != Desktop::Bare; }
    // Waits until a freshly shown window takes the keys. On the bare server the test gives it the
    // focus, as a window manager would. A manager gives it by itself, unless its rules against
    // focus stealing hold it back; then the user clicks the title bar, as the test does.
    void Activate(unsigned long window) const {
        if (!Managed()) Focus(window);
        if (Managed() && !WaitForFocus(window, 3000)) ClickTitleBar(window);
        ASSERT_TRUE(WaitForFocus(window)) << "the window did not get the keyboard focus";
    }
    // The user comes back to a window that another one has taken the activation from: by a click
    // on its title bar, or on the bare server by the focus the test gives it.
    void ActivateAgain(unsigned long window) const {
        if (Managed())
            ClickTitleBar(window);
        else
            Focus(window);
        ASSERT_TRUE(WaitForFocus(window)) << "the window did not get the keyboard focus back";
    }

private:
    std::optional<WindowManager> manager_;
};

inline std::string DesktopParamName(const ::testing::TestParamInfo<Run>& info) {
    return DesktopName(info.param.desktop);
}

}  // namespace e2e

#define INSTANTIATE_ON_EACH_DESKTOP(Suite)                                                          \
    INSTANTIATE_TEST_SUITE_P(, Suite,                                                               \
                             ::testing::Values(e2e::Run{e2e::Desktop::Bare, &e2e::ThisBuild()},     \
                                               e2e::Run{e2e::Desktop::Openbox, &e2e::ThisBuild()}), \
                             e2e::DesktopParamName)
