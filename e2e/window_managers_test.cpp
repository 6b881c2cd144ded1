// Each program under the window managers of the common desktops (openbox has these cases among
// its own): whatever the order in which the manager frames the window and the program learns of
// it, the frame stands at the stored outer rectangle on every launch, and typing at start goes to
// the first field.

#include "e2e/built.h"
#include "e2e/desktop.h"
#include "e2e/managers.h"
#include "e2e/places.h"
#include "e2e/xsession.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

using namespace e2e;

// Rectangles in failure messages as a reader writes them; found by the printer through QRect's
// namespace, and of this file alone.
static void PrintTo(const QRect& r, std::ostream* out) {
    *out << "(" << r.x() << ", " << r.y() << ") " << r.width() << "x" << r.height();
}

namespace {

// Every program is started this many times on each manager, all six at once each round. Under
// kwin the frame stood too high on half the launches before the fitting named no position.
constexpr int kRounds = 3;

// The window's outer rectangle once the program has fitted its client area into the frame (the
// outer size is the stored one), or the last one seen when that did not happen in time.
QRect FittedOuter(unsigned long window, QSize stored) {
    QElapsedTimer timer;
    timer.start();
    QRect outer = OuterGeometry(window);
    while (outer.size() != stored && timer.elapsed() < 5000) {
        QThread::msleep(20);
        outer = OuterGeometry(window);
    }
    return outer;
}

// The field that takes the keys when the window opens, where its first tab stop is a field.
std::optional<std::string_view> FirstField(const shell::LayoutTable& layout) {
    const shell::Row* first = nullptr;
    for (size_t i = 1; i < layout.size(); ++i) {
        const shell::Row& row = layout[i];
        const bool stop =
            row.kind == shell::Kind::TEdit || row.kind == shell::Kind::TButton || row.kind == shell::Kind::TStringGrid;
        if (stop && row.properties.tabOrder >= 0 && (!first || row.properties.tabOrder < first->properties.tabOrder))
            first = &row;
    }
    if (!first || first->kind != shell::Kind::TEdit) return std::nullopt;
    return first->control;
}

class UnderWindowManager : public ::testing::TestWithParam<DesktopManager> {
protected:
    void SetUp() override {
        session_ = std::make_unique<DesktopSession>(Server->Display(), GetParam());
        ASSERT_TRUE(session_->Running()) << session_->Failure();
    }
    void TearDown() override { session_.reset(); }

private:
    std::unique_ptr<DesktopSession> session_;
};

std::string ParamName(const ::testing::TestParamInfo<DesktopManager>& info) { return ManagerName(info.param); }

INSTANTIATE_TEST_SUITE_P(, UnderWindowManager, ::testing::Values(DesktopManager::Kwin, DesktopManager::Mutter),
                         ParamName);

}  // namespace

TEST_P(UnderWindowManager, EveryLaunchOpensAtTheStoredOuterRectangle) {
    const std::vector<BuiltProgram> programs = BuiltPrograms();
    for (int round = 1; round <= kRounds; ++round) {
        std::vector<std::unique_ptr<Program>> running;
        for (const BuiltProgram& program : programs)
            running.push_back(std::make_unique<Program>(program.path, Server->Display()));
        std::vector<unsigned long> windows;
        for (size_t i = 0; i < programs.size(); ++i) {
            const shell::LayoutTable& layout = programs[i].layout;
            const auto window = running[i]->WaitForWindow(Caption(layout));
            windows.push_back(window);
            if (window == 0) {
                ADD_FAILURE() << programs[i].name << ", launch " << round << ": no window";
                continue;
            }
            const QRect outer = FittedOuter(window, StoredSize(layout));
            EXPECT_EQ(outer, StoredRect(layout)) << programs[i].name << ", launch " << round;
        }
        // The next round starts once the manager has taken every frame down: a new window may get
        // the number of an old one, and mutter takes it for the old one while it still frames that.
        std::vector<unsigned long> frames;
        for (size_t i = 0; i < programs.size(); ++i) {
            if (windows[i] == 0) continue;
            frames.push_back(FrameWindow(windows[i]));
            CloseWindow(windows[i]);
            EXPECT_EQ(running[i]->WaitForExit(), 0) << programs[i].name;
        }
        for (const unsigned long frame : frames) EXPECT_TRUE(WaitForDestroyed(frame)) << "a frame stayed";
        if (HasFailure()) break;  // one round shows the fault; the rest would only repeat it
    }
}

TEST_P(UnderWindowManager, TypingAtStartReplacesTheFirstField) {
    int checked = 0;
    for (const BuiltProgram& program : BuiltPrograms()) {
        const std::optional<std::string_view> field = FirstField(program.layout);
        if (!field) continue;
        ++checked;
        Program running(program.path, Server->Display());
        const auto window = running.WaitForWindow(Caption(program.layout));
        ASSERT_NE(window, 0u) << program.name;
        // A manager that holds a new window's activation back gets the click on its title bar.
        if (!WaitForFocus(window, 3000)) ClickTitleBar(window);
        ASSERT_TRUE(WaitForFocus(window)) << program.name << ": the window did not get the keyboard focus";
        Type("7");  // the field's whole text is selected, so this replaces it
        EXPECT_EQ(CopyField(window, Middle(program.layout, *field)), "7") << program.name;
        CloseWindow(window);
        EXPECT_EQ(running.WaitForExit(), 0) << program.name;
    }
    EXPECT_GT(checked, 0) << "no program opens with a field first";
}
