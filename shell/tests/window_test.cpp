// The shell's window on every backend, through the backend's driver (testsupport/driver.h): the
// test window's keyboard, focus and selection, its report box, what a screen reader hears of it
// and its image. What only one system's own calls can see is in shell_test.cpp (Qt) and
// win32/tests/window_test.cpp (Win32).

#include "platform/rtl.h"
#include "shell/application.h"
#include "shell/report.h"
#include "testsupport/canvas_checks.h"
#include "testsupport/driver.h"
#include "testsupport/test_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using namespace vcl;
using shell::Application;
using testsupport::Key;

namespace {

using ShellWindow = testsupport::DrivenWindow<testsupport::TTestForm>;

// An error outside the run-time's own, as the standard library words it.
std::string OutsideOurs() {
    try {
        (void)std::string("abc").at(7);
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "";
}

// The picture's top rows.
TCanvas Rows(const TCanvas& picture, int rows) {
    TCanvas top(picture.Width(), rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < picture.Width(); ++x) top.SetPixel(x, y, picture.Pixel(x, y));
    return top;
}

}  // namespace

TEST_F(ShellWindow, TabFollowsTabOrderAndPassesOverStaticText) {
    ASSERT_TRUE(ui.HasFocus(*form->Edit1));
    for (const TControl* next : {static_cast<TControl*>(form->Button1), static_cast<TControl*>(form->Button3),
                                 static_cast<TControl*>(form->Button2), static_cast<TControl*>(form->Edit2),
                                 static_cast<TControl*>(form->Edit1)}) {
        ui.Press(Key::Tab);
        EXPECT_TRUE(ui.HasFocus(*next)) << next->Name;
    }
    EXPECT_EQ(ui.SelectedText(*form->Edit1), "1") << "focus by Tab selects the whole text";
    ui.Press(Key::Tab, testsupport::kShift);
    EXPECT_TRUE(ui.HasFocus(*form->Edit2));
}

TEST_F(ShellWindow, EnterKeypadEnterAndSpacePressOnlyTheFocusedButtonAndEscapeNone) {
    ui.Press(Key::Enter);
    ui.Press(Key::Escape);
    EXPECT_EQ(form->presses, 0) << "no button is the window's default or cancel button";
    ui.Focus(*form->Button1);
    struct Case {
        Key key;
        unsigned held;
        int presses;
    };
    const Case cases[] = {
        {Key::Enter, testsupport::kNone, 1},          {Key::KeypadEnter, testsupport::kNone, 1},
        {Key::KeypadEnter, testsupport::kControl, 0}, {Key::Enter, testsupport::kShift, 0},
        {Key::Space, testsupport::kNone, 1},          {Key::Escape, testsupport::kNone, 0},
    };
    for (const Case& c : cases) {
        const int before = form->presses;
        ui.Press(c.key, c.held);
        EXPECT_EQ(form->presses - before, c.presses) << "key " << static_cast<int>(c.key) << ", modifiers " << c.held;
    }
    ui.Click(*form->Button1);
    EXPECT_EQ(form->presses, 4);
}

TEST_F(ShellWindow, AFieldFocusedOtherThanByAPressSelectsItsTextSoTypingReplacesIt) {
    // At activation, the first tab stop: typing replaces its text.
    ui.Type("7");
    EXPECT_EQ(form->Edit1->Text(), "7");
    EXPECT_EQ(form->changes, 1);

    // The window activated again after another one: the focus goes back where it was.
    ASSERT_TRUE(ui.LeaveAndReturn(*form));
    ASSERT_TRUE(ui.HasFocus(*form->Edit1));
    ui.Type("8");
    EXPECT_EQ(form->Edit1->Text(), "8");
    ui.Focus(*form->Button2);
    ASSERT_TRUE(ui.LeaveAndReturn(*form));
    EXPECT_TRUE(ui.HasFocus(*form->Button2)) << "the focus went elsewhere than to the control that had it";

    // Back from the report box of a failing handler.
    ui.Focus(*form->Edit1);
    const auto seen = ui.CatchReport([&] { ui.Type("!"); });
    ASSERT_TRUE(seen.has_value());
    ASSERT_TRUE(ui.ReturnedTo(*form));
    ASSERT_TRUE(ui.HasFocus(*form->Edit1));
    ui.Type("9");
    EXPECT_EQ(form->Edit1->Text(), "9");

    // A press puts the cursor where it lands and selects nothing; Ctrl+A then selects all.
    ui.Focus(*form->Button1);
    ui.Click(*form->Edit1, form->Edit1->Width() - 6, form->Edit1->Height() / 2);
    ASSERT_TRUE(ui.HasFocus(*form->Edit1));
    EXPECT_EQ(ui.SelectedText(*form->Edit1), "");
    ui.Type("5");
    EXPECT_EQ(form->Edit1->Text(), "95");
    ui.Press('A', testsupport::kControl);
    EXPECT_EQ(ui.SelectedText(*form->Edit1), "95");
    EXPECT_EQ(form->Edit1->Text(), "95") << "Ctrl+A types nothing";

    // Shift with an arrow selects from the cursor, here one character inside the text, which
    // typing then replaces.
    ui.Type("1234");
    ui.Press(Key::Home);
    ui.Press(Key::Right);
    ui.Press(Key::Right, testsupport::kShift);
    EXPECT_EQ(ui.SelectedText(*form->Edit1), "2");
    ui.Type("x");
    EXPECT_EQ(form->Edit1->Text(), "1x34");
}

TEST_F(ShellWindow, EveryChangeOfAnEditCallsOnChange) {
    ui.Press('A', testsupport::kControl);
    ui.Type("12");
    EXPECT_EQ(form->Edit1->Text(), "12");
    EXPECT_EQ(form->changes, 2);
    ui.Press(Key::Backspace);
    EXPECT_EQ(form->changes, 3);
}

// A field has no length limit of its own (Windows' field keeps 30,000 characters unless told
// otherwise): a paste of a hundred thousand digits arrives whole.
TEST_F(ShellWindow, APasteOfAHundredThousandCharactersArrivesWhole) {
    const std::string text(100000, '7');
    ui.SetClipboard(text);
    ui.Press('A', testsupport::kControl);
    ui.Press('V', testsupport::kControl);
    EXPECT_EQ(form->Edit1->Text(), text);
    EXPECT_EQ(form->Edit1->Text().size(), text.size());
}

TEST_F(ShellWindow, AnEscapedErrorIsReportedInAStopBoxAndTheProgramGoesOn) {
    const auto seen = ui.CatchReport([&] { ui.Click(*form->Button2); });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->text, "Invalid floating point operation.");
    EXPECT_EQ(seen->title, Application.Title());
    EXPECT_TRUE(seen->stopIcon);
    EXPECT_EQ(seen->buttons, 1);
    EXPECT_EQ(form->Edit1->Text(), "before") << "what the handler changed before failing remains";
    ASSERT_TRUE(ui.ReturnedTo(*form));
    ui.Focus(*form->Edit1);
    ui.Press(Key::Tab);
    ui.Press(Key::Space);
    EXPECT_EQ(form->presses, 1);
    ui.Click(*form->Button1);
    EXPECT_EQ(form->presses, 2);
}

// A handler's error of ours is reported with its quote set apart, so that the sentence reads left
// to right around a right-to-left quote; any other error by its own text.
TEST_F(ShellWindow, AnErrorOfOursIsReportedWithItsQuoteSetApartAndAnyOtherByItsText) {
    const std::string hebrew = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";
    struct Case {
        std::function<void()> action;
        std::string shown;
    };
    const Case cases[] = {
        {[&] { Application.Guard([&] { (void)rtl::StrToInt(hebrew); }); },
         "\u200e'\u2068" + hebrew + "\u2069' is not a valid integer value."},
        {[&] { ui.Click(*form->Button3); }, shell::ReportText(OutsideOurs())},
    };
    for (const Case& c : cases) {
        const auto seen = ui.CatchReport(c.action);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->text, c.shown);
        EXPECT_TRUE(seen->stopIcon);
        ASSERT_TRUE(ui.ReturnedTo(*form));
    }
    ui.Click(*form->Button1);
    EXPECT_EQ(form->presses, 1) << "the program goes on";
}

TEST_F(ShellWindow, TheWindowAndItsControlsAreAnnouncedByTheirCaptionsOrTheirOwnNames) {
    if (!ui.TellsReaders()) GTEST_SKIP() << ui.Name() << " opens no accessibility tree to the test";
    const testsupport::Heard window = ui.Announce(*form);
    EXPECT_EQ(window.role, testsupport::Role::Window);
    EXPECT_EQ(window.name, "Zkouška oken");
    EXPECT_EQ(ui.Announce(*form->Button1).name, "Stiskni");
    EXPECT_EQ(ui.Announce(*form->Edit1).name, "a=");
    EXPECT_EQ(ui.Announce(*form->Edit2).name, "čas v ms");
}

TEST_F(ShellWindow, ALabelPaintsItsWholeRectangleOverWhatLiesBeneath) {
    TCanvas& canvas = form->Image1->Canvas();
    canvas.Pen.Color = RGB(255, 0, 0);
    canvas.Brush.Color = RGB(255, 0, 0);
    canvas.Rectangle(0, 0, canvas.Width(), canvas.Height());
    form->Image1->Repaint();
    const TCanvas label = ui.Shown(*form->Label1);
    ASSERT_GT(label.Width(), 0);
    EXPECT_EQ(testsupport::CountColor(label, RGB(255, 0, 0)), 0) << "the image shows through the label";
    const TCanvas image = ui.Shown(*form->Image1);
    EXPECT_EQ(image.Pixel(form->Label1->Left() - form->Image1->Left(),
                          form->Label1->Top() - form->Image1->Top() + form->Label1->Height() + 2),
              RGB(255, 0, 0));
}

TEST_F(ShellWindow, TheImageShowsItsSurfaceAndTakesPressesOutsideOnlyWhileTheLeftButtonHeldOnItIsDown) {
    TCanvas& canvas = form->Image1->Canvas();
    canvas.Pen.Color = RGB(255, 0, 0);
    canvas.Brush.Color = RGB(0, 0, 255);
    canvas.Rectangle(10, 10, 30, 20);
    form->Image1->Repaint();
    // Above the label that lies over its lower part, the image shows exactly its surface.
    const int above = form->Label1->Top() - form->Image1->Top();
    EXPECT_TRUE(testsupport::SameSurface(Rows(ui.Shown(*form->Image1), above), Rows(canvas, above)));

    const TControl& image = *form->Image1;
    const auto press = [&](int x, int y, TMouseButton button, unsigned held = testsupport::kNone) {
        ui.Mouse(image, x, y, button, true, held);
        ui.Mouse(image, x, y, button, false, held);
    };
    press(150, 7, mbRight);
    ui.Mouse(image, 12, 7, mbLeft, true);
    press(150, 7, mbRight);
    ui.Mouse(image, 150, 7, mbLeft, false);
    press(12, 7, mbMiddle, testsupport::kShift);
    // After the release, a press outside is not the image's.
    press(150, 7, mbRight);
    press(12, 7, mbRight);
    ASSERT_EQ(form->downs.size(), 4u) << "a press outside reached the image, or one inside did not";
    const auto& d = form->downs;
    EXPECT_EQ(d[0].button, mbLeft);
    EXPECT_EQ(d[0].shift, ssLeft);
    EXPECT_EQ(d[0].x, 12);
    EXPECT_EQ(d[0].y, 7);
    EXPECT_EQ(d[1].button, mbRight);
    EXPECT_EQ(d[1].shift, ssLeft | ssRight);
    EXPECT_EQ(d[1].x, 150);
    EXPECT_EQ(d[2].button, mbMiddle);
    EXPECT_EQ(d[2].shift, ssShift | ssMiddle);
    EXPECT_EQ(d[3].button, mbRight);
}
