// Every registered program's window against its own layout table, and against the picture recorded of it:
// the first catches a window that builds other than its table says, the second a typo in a table
// (a control moved, resized or retitled changes the picture). The check against the table runs on
// every backend in common_cases_test.cpp too; here it also walks the tab chain before the picture.

#include "testsupport/golden.h"
#include "testsupport/ui.h"

#include "suite/programs.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// One program's window and the check of it.
struct Program {
    std::string name;
    void (*check)(const std::string& name);
};

// Opens a window of class F as the program does and checks it against its table and its picture.
// The picture is taken with the first tab stop focused, as the program starts, and with a text
// cursor that does not blink, so the focused field looks the same at every grab.
template <class F>
void CheckWindow(const std::string& name) {
    QApplication::setCursorFlashTime(0);
    F* form = nullptr;
    bool visibleWhenBuilt = false;
    const auto window = testsupport::OpenWindow(form, {96, 13}, &visibleWhenBuilt);
    ASSERT_TRUE(testsupport::Q(form)->isActiveWindow());
    EXPECT_EQ(visibleWhenBuilt, F::Layout().front().properties.visible) << "the window row's visible";
    EXPECT_TRUE(testsupport::BuiltAsTableSays(testsupport::TheDriver(), *form, F::Layout()));
    const auto stops = form->TabStops();
    if (!stops.empty()) testsupport::Q(stops.front())->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::Shown(form), name + "/tests/golden/window.png"));
    shell::Application.Reset();
}

std::vector<Program> Programs() {
#define PROGRAM(name, Class, binary) {#name, &CheckWindow<Class>},
    return {SUITE_PROGRAMS(PROGRAM)};
#undef PROGRAM
}

// The program's name where GoogleTest and CTest show the parameter.
void PrintTo(const Program& program, std::ostream* os) { *os << program.name; }

struct Window : ::testing::TestWithParam<Program> {};

}  // namespace

TEST_P(Window, IsBuiltAsItsTableSaysAndLooksAsRecorded) { GetParam().check(GetParam().name); }

INSTANTIATE_TEST_SUITE_P(Programs, Window, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<Program>& info) { return info.param.name; });
