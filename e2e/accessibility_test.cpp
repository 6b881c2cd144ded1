// Each program as a screen reader meets it: its accessibility tree read over AT-SPI while it runs
// on the test display. The window is a frame named by its caption, every field and button has a
// name that says what it holds, a field with a caption beside it is labelled by that caption, and
// the grid is a table whose columns say what they hold.

#include "e2e/atspi.h"
#include "e2e/built.h"
#include "e2e/xsession.h"
#include "shell/layout_rules.h"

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
    QString path;
    std::string caption;
    std::vector<std::string> buttons;
    std::vector<Field> fields;
    std::vector<std::string> columns;  // of the one table, where there is one
};

// What a screen reader must hear of each registered program, read from its layout table: the
// window's caption, each button's caption, each field's own name or else the caption beside it,
// which then labels it, and the grid's column names.
std::vector<Heard> Programs() {
    std::vector<Heard> programs;
    for (const BuiltProgram& built : BuiltPrograms()) {
        const shell::LayoutTable& table = built.layout;
        Heard heard{built.path, std::string(table.front().text), {}, {}, {}};
        for (size_t i = 1; i < table.size(); ++i) {
            const shell::Row& row = table[i];
            if (row.kind == shell::Kind::TButton) heard.buttons.emplace_back(row.text);
            if (row.kind == shell::Kind::TStringGrid && row.properties.grid)
                heard.columns = row.properties.grid->columnNames;
            if (row.kind != shell::Kind::TEdit) continue;
            if (!row.properties.name.empty()) {
                heard.fields.push_back({std::string(row.properties.name), ""});
            } else if (const shell::Row* caption = shell::CaptionBeside(table, row)) {
                heard.fields.push_back({std::string(caption->text), std::string(caption->text)});
            }
        }
        programs.push_back(heard);
    }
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
        ASSERT_NE(window, 0u) << expected.path.toStdString();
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
