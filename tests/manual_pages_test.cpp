// What each program's manual page says of its window, against the window the program builds: the
// page names the window by its caption, so a reader can find it among the open windows.

#include "testsupport/ui.h"
#include "testsupport/widgets.h"

#include "suite/programs.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Program {
    std::string name;
    std::string (*caption)();
};

// The title bar's text of a window of class F, opened as the program opens it.
template <class F>
std::string Caption() {
    F* form = nullptr;
    const auto window = testsupport::OpenWindow(form);
    const std::string caption = testsupport::Q(form)->windowTitle().toStdString();
    shell::Application.Reset();
    return caption;
}

std::vector<Program> Programs() {
#define PROGRAM(name, Class, binary) {#name, &Caption<Class>},
    return {SUITE_PROGRAMS(PROGRAM)};
#undef PROGRAM
}

void PrintTo(const Program& program, std::ostream* os) { *os << program.name; }

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ManualPage : ::testing::TestWithParam<Program> {};

}  // namespace

TEST_P(ManualPage, NamesTheWindowByItsCaption) {
    std::string path = MANUAL_DIR;
    path.append("/").append(GetParam().name).append(".1");
    const std::string page = Read(path);
    ASSERT_FALSE(page.empty()) << "no manual page of " << GetParam().name;
    const std::string caption = GetParam().caption();
    std::string sentence = "opens one window, captioned \"";
    sentence += caption;
    sentence += "\",";
    EXPECT_NE(page.find(sentence), std::string::npos)
        << "the window's caption is \"" << caption << "\"; the page says:\n"
        << page;
}

INSTANTIATE_TEST_SUITE_P(Programs, ManualPage, ::testing::ValuesIn(Programs()),
                         [](const auto& info) { return info.param.name; });
