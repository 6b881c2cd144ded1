// Each program as a screen reader meets it: its accessibility tree read over AT-SPI while it runs
// on the test display. The window is a frame named by its caption, every field and button has a
// name that says what it holds, a field with a caption beside it is labelled by that caption, and
// the grid is a table whose columns say what they hold.

#include "e2e/atspi.h"
#include "e2e/xsession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace e2e;

namespace {

struct Field {
    std::string name;
    std::string labelledBy;  // "" where no caption stands beside it
};

struct Heard {
    const char* path;
    std::string caption;
    std::vector<std::string> buttons;
    std::vector<Field> fields;
    std::vector<std::string> columns;  // of the one table, where there is one
};

std::vector<Heard> Programs() {
    std::vector<Heard> programs;
#ifdef APP_SORTRACE
    programs.push_back(
        {APP_SORTRACE,
         "Uspořádání posloupnosti",
         {"BubleSort", "Generování", "QuickSort"},
         {{"BubleSort time", ""}, {"BubleSort time in ms", ""}, {"QuickSort time", ""}, {"QuickSort time in ms", ""}},
         {"index", "generated values", "BubleSort result", "QuickSort result"}});
#endif
#ifdef APP_INKPOUR
    programs.push_back({APP_INKPOUR, "Form1", {"Smazat"}, {}, {}});
#endif
#ifdef APP_TRIGASKET
    programs.push_back({APP_TRIGASKET, "Control Panel ", {"Draw", "Exit"}, {}, {}});
#endif
#ifdef APP_RIDGELINE
    programs.push_back({APP_RIDGELINE, "Control Panel", {"Start", "Exit"}, {}, {}});
#endif
#ifdef APP_GCDLCM
    programs.push_back({APP_GCDLCM,
                        "Form1",
                        {"Vypocet", "Konec"},
                        {{"a=", "a="}, {"b=", "b="}, {"D(a,b)=", "D(a,b)="}, {"n(a,b)=", "n(a,b)="}},
                        {}});
#endif
#ifdef APP_BANGCALC
    programs.push_back({APP_BANGCALC, "Faktoriál", {}, {{"n=", "n="}, {"n!=", "n!="}}, {}});
#endif
    return programs;
}

bool IsField(const AccessibleNode& node) { return node.role == "text" || node.role == "entry"; }

}  // namespace

TEST(Accessibility, EveryWindowFieldAndButtonIsAnnouncedByWhatItHolds) {
    const AccessibilityBus& bus = AccessibilityBus::Shared();
    ASSERT_TRUE(bus.Running()) << "no private accessibility bus (install dbus, dbus-bin and at-spi2-core): "
                               << bus.Failure();
    for (const Heard& expected : Programs()) {
        QProcessEnvironment env = ProgramEnvironment(Server->Display());
        env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus.Address()));
        Program program(expected.path, env);
        const auto window = program.WaitForWindow(expected.caption);
        ASSERT_NE(window, 0u) << expected.path;
        const std::vector<AccessibleNode> tree = AccessibleTree(program.Pid(), expected.caption);
        ASSERT_FALSE(tree.empty()) << expected.caption << ": not announced over AT-SPI";
        EXPECT_EQ(tree.front().role, "frame") << expected.caption;
        EXPECT_EQ(tree.front().name, expected.caption);
        EXPECT_NE(std::find(tree.front().states.begin(), tree.front().states.end(), "showing"),
                  tree.front().states.end());

        std::vector<std::string> buttons;
        std::vector<Field> fields;
        std::vector<const AccessibleNode*> tables;
        for (const AccessibleNode& node : tree) {
            if (node.role == "push button") buttons.push_back(node.name);
            if (IsField(node)) fields.push_back({node.name, node.labelledBy.empty() ? "" : node.labelledBy.front()});
            if (node.role == "table") tables.push_back(&node);
            if (node.role == "filler" && node.depth == 0) ADD_FAILURE() << "the window is announced as a filler";
        }
        std::vector<std::string> wantButtons = expected.buttons;
        std::sort(buttons.begin(), buttons.end());
        std::sort(wantButtons.begin(), wantButtons.end());
        EXPECT_EQ(buttons, wantButtons) << expected.caption;
        ASSERT_EQ(fields.size(), expected.fields.size()) << expected.caption;
        for (size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i].name, expected.fields[i].name) << expected.caption << ", field " << i;
            EXPECT_EQ(fields[i].labelledBy, expected.fields[i].labelledBy) << expected.caption << ", field " << i;
        }
        ASSERT_EQ(tables.size(), expected.columns.empty() ? 0u : 1u) << expected.caption;
        if (!tables.empty()) {
            EXPECT_EQ(tables.front()->columns, expected.columns);
        }

        CloseWindow(window);
        EXPECT_EQ(program.WaitForExit(), 0) << expected.caption;
    }
}
