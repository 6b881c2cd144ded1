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

#include "e2e/built.h"
#include "e2e/desktop.h"
#include "e2e/processes.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

namespace e2e {

class StartedProgram : public OnEachDesktop {
protected:
    void TearDown() override;

    // Starts the program, with settings of its own ("NAME=value") where given, and waits for its
    // window.
    void Start(std::string_view name, const QStringList& environment = {});
    // The window opens at the place and with the outer size its table stores, and carries the icon
    // the program is installed with.
    void ExpectStoredPlaceAndIcon() const;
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
    Program& Running() { return *running_; }

    unsigned long window_ = 0;

private:
    std::optional<BuiltProgram> program_;
    std::optional<Program> running_;
};

}  // namespace e2e
