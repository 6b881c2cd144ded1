// Cases that several programs share, one table each, on every backend through its driver: each
// window is built as its layout table says, the exit button ends the program and does nothing
// else, and the window shows the drawn figure where its image control sits.

#include "platform/rtl.h"
#include "shell/application.h"
#include "testsupport/driver.h"

#ifdef WINDOW_SORTRACE
#include "sortrace/window.h"
#endif
#ifdef WINDOW_INKPOUR
#include "inkpour/window.h"
#endif
#ifdef WINDOW_TRIGASKET
#include "trigasket/window.h"
#endif
#ifdef WINDOW_RIDGELINE
#include "ridgeline/window.h"
#endif
#ifdef WINDOW_GCDLCM
#include "gcdlcm/window.h"
#endif
#ifdef WINDOW_BANGCALC
#include "bangcalc/window.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using shell::Application;
using testsupport::TheDriver;

namespace {

// One program and what the case does with its window.
struct Program {
    std::string name;
    std::function<void()> run;
};

// The program's name where GoogleTest and CTest show the parameter.
void PrintTo(const Program& program, std::ostream* os) { *os << program.name; }
std::string NameOf(const ::testing::TestParamInfo<Program>& info) { return info.param.name; }

// Opens a window of class F as the program does, with the random generator at its start, at the
// layout's own 96 pixels per inch and text height 13.
template <class F>
std::unique_ptr<F> Open(F*& form) {
    rtl::RandSeed() = 0;
    Application.Reset();
    Application.CreateForm(form, {96, 13});
    std::unique_ptr<F> window(form);
    form->Show();
    EXPECT_TRUE(TheDriver().Activate(*form));
    return window;
}

// A point of the window's client area.
struct At {
    int x, y;
};

// The window is built as its table says (BuiltAsTableSays).
template <class F>
Program TableCase(std::string name) {
    return {std::move(name), [] {
                F* form = nullptr;
                const auto window = Open(form);
                EXPECT_TRUE(testsupport::BuiltAsTableSays(TheDriver(), *form, F::Layout()));
                Application.Reset();
            }};
}

// The exit button (Button2) ends the program; untouched checks that it did nothing else.
template <class F>
Program ExitCase(std::string name, void (*untouched)(F& form)) {
    return {std::move(name), [untouched] {
                F* form = nullptr;
                const auto window = Open(form);
                EXPECT_FALSE(Application.Terminated());
                TheDriver().Click(*form->Button2);
                EXPECT_TRUE(Application.Terminated());
                TheDriver().TakeMessages();  // let the queued end request pass before the next window
                untouched(*form);
                Application.Reset();
            }};
}

// A pixel of the drawn figure, relative to the image control's corner, and its colour.
struct Spot {
    int x, y;
    vcl::TColor color;
};

// After a press of the drawing button (Button1) the window shows the figure at imageAt, in the
// client area, and the window colour at beside. A client width other than 0 is set first.
template <class F>
Program FigureCase(std::string name, int clientWidth, At imageAt, std::vector<Spot> figure, At beside,
                   vcl::TColor windowColor) {
    return {std::move(name), [=] {
                F* form = nullptr;
                const auto window = Open(form);
                if (clientWidth != 0) {
                    if (!TheDriver().ResizesWindows())
                        GTEST_SKIP() << TheDriver().Name() << " lets no user drag the window to another client width";
                    TheDriver().SetClientWidth(*form, clientWidth);
                    ASSERT_EQ(form->ClientWidth(), clientWidth);
                }
                TheDriver().Click(*form->Button1);
                const vcl::TCanvas shown = TheDriver().Shown(*form);
                for (const Spot& s : figure) {
                    EXPECT_EQ(shown.Pixel(imageAt.x + s.x, imageAt.y + s.y), s.color) << s.x << "," << s.y;
                }
                EXPECT_EQ(shown.Pixel(beside.x, beside.y), TheDriver().SystemColor(windowColor));
                Application.Reset();
            }};
}

std::vector<Program> TableCases() {
    return {
#ifdef WINDOW_SORTRACE
        TableCase<sortrace::TForm1>("sortrace"),
#endif
#ifdef WINDOW_INKPOUR
        TableCase<inkpour::TForm1>("inkpour"),
#endif
#ifdef WINDOW_TRIGASKET
        TableCase<trigasket::TControlPanel>("trigasket"),
#endif
#ifdef WINDOW_RIDGELINE
        TableCase<ridgeline::TControlPanel>("ridgeline"),
#endif
#ifdef WINDOW_GCDLCM
        TableCase<gcdlcm::TForm1>("gcdlcm"),
#endif
#ifdef WINDOW_BANGCALC
        TableCase<bangcalc::TForm1>("bangcalc"),
#endif
    };
}

std::vector<Program> ExitCases() {
    return {
#ifdef WINDOW_TRIGASKET
        ExitCase<trigasket::TControlPanel>(
            "trigasket", [](trigasket::TControlPanel& form) { EXPECT_FALSE(form.Image1->HasCanvas()); }),
#endif
#ifdef WINDOW_RIDGELINE
        ExitCase<ridgeline::TControlPanel>("ridgeline",
                                           [](ridgeline::TControlPanel& form) {
                                               EXPECT_FALSE(form.Image1->HasCanvas());
                                               EXPECT_EQ(rtl::RandSeed(), 0u) << "no random number drawn";
                                           }),
#endif
#ifdef WINDOW_GCDLCM
        ExitCase<gcdlcm::TForm1>(
            "gcdlcm", [](gcdlcm::TForm1& form) { EXPECT_EQ(form.EditD->Text(), "???") << "Konec computes nothing"; }),
#endif
    };
}

std::vector<Program> FigureCases() {
    return {
#ifdef WINDOW_TRIGASKET
        // The image at (8, 48): its apex, a leaf's centre and a white middle triangle, the window
        // colour right of the image.
        FigureCase<trigasket::TControlPanel>(
            "trigasket", 0, {8, 48}, {{365, 632, vcl::clBlack}, {12, 7, vcl::clBlack}, {365, 210, vcl::clWhite}},
            {8 + 769 + 10, 48 + 100}, vcl::clMenu),
#endif
#ifdef WINDOW_RIDGELINE
        // The image at (8, 56), at the client width a desktop frame leaves: the line's start, white
        // below it, and the window colour between the buttons' row and the image.
        FigureCase<ridgeline::TControlPanel>(
            "ridgeline", 425, {8, 56}, {{0, 100, vcl::clBlack}, {5, 250, vcl::clWhite}}, {200, 50}, vcl::clBtnFace),
#endif
    };
}

struct Window : ::testing::TestWithParam<Program> {};
struct Exit : ::testing::TestWithParam<Program> {};
struct Figure : ::testing::TestWithParam<Program> {};

}  // namespace

TEST_P(Window, IsBuiltAsItsTableSays) { GetParam().run(); }
INSTANTIATE_TEST_SUITE_P(Programs, Window, ::testing::ValuesIn(TableCases()), NameOf);

TEST_P(Exit, EndsTheProgramAndDoesNothingElse) { GetParam().run(); }
INSTANTIATE_TEST_SUITE_P(Programs, Exit, ::testing::ValuesIn(ExitCases()), NameOf);

TEST_P(Figure, IsShownInTheImagesPlace) { GetParam().run(); }
INSTANTIATE_TEST_SUITE_P(Programs, Figure, ::testing::ValuesIn(FigureCases()), NameOf);

#ifdef WINDOW_GCDLCM
// The check of a window against its table refuses a table that differs from the window in one
// thing, and names what differs: a check that let such a window pass would pass every window.
TEST(TableCheck, RefusesATableThatDiffersFromTheWindowInOneThing) {
    struct Change {
        const char* what;
        std::function<void(shell::LayoutTable&)> change;
        const char* named;   // what the refusal says
        bool heard = false;  // the difference is heard by a reader only
    };
    const auto row = [](shell::LayoutTable& table, std::string_view control) -> shell::Row& {
        return *std::find_if(table.begin(), table.end(), [&](const shell::Row& r) { return r.control == control; });
    };
    const std::vector<Change> changes = {
        {"another caption", [](auto& t) { t.front().text = "Form2"; }, "caption \"Form1\""},
        {"a field placed lower", [&](auto& t) { ++row(t, "EditB").top; }, "EditB at 54,39"},
        {"a field one pixel wider", [&](auto& t) { ++row(t, "EditD").width; }, "EditD at 54,65 size 59x21"},
        {"another text", [&](auto& t) { row(t, "StaticText1").text = "a:"; }, "StaticText1 shows \"a=\""},
        {"another tab order, the last still last", [&](auto& t) { row(t, "EditN").properties.tabOrder = 11; },
         "EditN has tab order 5"},
        {"another name for a reader", [&](auto& t) { row(t, "EditA").properties.name = "x="; },
         "EditA is announced as \"a=\"", true},
        {"a control the table lacks", [](auto& t) { t.pop_back(); }, "10 controls built for 9 rows"},
    };
    gcdlcm::TForm1* form = nullptr;
    const auto window = Open(form);
    ASSERT_TRUE(testsupport::BuiltAsTableSays(TheDriver(), *form, gcdlcm::TForm1::Layout()));
    for (const Change& c : changes) {
        if (c.heard && !TheDriver().TellsReaders()) continue;  // the check cannot hear it either
        shell::LayoutTable table = gcdlcm::TForm1::Layout();
        c.change(table);
        const ::testing::AssertionResult checked = testsupport::BuiltAsTableSays(TheDriver(), *form, table);
        EXPECT_FALSE(checked) << c.what;
        EXPECT_NE(std::string(checked.message()).find(c.named), std::string::npos)
            << c.what << ": refused as \"" << checked.message() << '"';
    }
    Application.Reset();
}
#endif
