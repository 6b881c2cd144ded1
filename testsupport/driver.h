#pragma once
// What a window test asks of the system its window runs on: the user's keys and clicks, the
// focus, what a control shows pixel by pixel, what a screen reader hears, the report box seen.
// The cases are written once against this face, which names no toolkit; each backend gives one
// driver (testsupport/qt/driver.cpp, testsupport/win32/driver.cpp), linked into the window tests
// it builds, so one table of cases runs on every system. Where a system shows a thing differently
// from another, the driver says so (as TellsLabels does), and the case asks it there.
//
//     struct Bangcalc : testsupport::DrivenWindow<bangcalc::TForm1> {};
//     TEST_F(Bangcalc, TypingAtStartReplacesTheStoredN) {
//         ui.Type("5");
//         EXPECT_EQ(form->EditFakt->Text(), "120");
//     }

#include "platform/canvas.h"
#include "platform/controls.h"
#include "shell/application.h"
#include "shell/form.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The keys the cases press besides the letters.
enum class Key { Tab, Enter, KeypadEnter, Escape, Space, Backspace, Home, End, Left, Right, Insert };
// The modifiers held through a press, or'ed together.
enum Held : unsigned { kNone = 0, kShift = 1, kControl = 2 };

// What a screen reader is told a control or a window is.
enum class Role { Window, Client, Edit, Button, Table, Other };
struct Heard {
    Role role = Role::Other;
    std::string name;
    std::string labelledBy;  // the text of the caption announced as labelling it, "" where none
};

// A rectangle on the screen.
struct Area {
    int left = 0, top = 0, width = 0, height = 0;
    bool Contains(const Area& a) const {
        return a.left >= left && a.top >= top && a.left + a.width <= left + width && a.top + a.height <= top + height;
    }
};

// What a report box showed before the driver closed it by its OK button.
struct ReportSeen {
    std::string title;
    std::string text;
    bool stopIcon = false;
    int buttons = 0;
    Area frame;                // the box on the screen, frame included
    Area screen;               // the part of the screen a window may take
    vcl::TCanvas label{0, 0};  // what the box's text looks like
    int labelRoom = 0;         // the width the text has inside the box
    int widestWord = 0;        // the widest word of the text, in the box's font
};

class Driver {
public:
    virtual ~Driver() = default;
    // The system, as a failure names it: "Qt", "Win32".
    virtual std::string Name() const = 0;

    // Makes the shown window the active one and waits until it is, its first tab stop focused.
    virtual ::testing::AssertionResult Activate(const shell::TForm& form) = 0;
    virtual bool HasFocus(const vcl::TControl& control) = 0;
    // Gives the control the focus as the program would, not by a press.
    virtual void Focus(const vcl::TControl& control) = 0;
    // The part of a field's text that is selected.
    virtual std::string SelectedText(const vcl::TEdit& edit) = 0;
    // Another window takes the activation, then the user activates this one again.
    virtual ::testing::AssertionResult LeaveAndReturn(const shell::TForm& form) = 0;
    // Waits until the window is the active one again once a box over it has closed (where no
    // window manager hands the activation back, the driver does, as one would).
    virtual ::testing::AssertionResult ReturnedTo(const shell::TForm& form) = 0;

    // One press of a key, or of a letter 'A' to 'Z', with the modifiers held, to the control that
    // has the focus; the second form sends it to the given control, wherever the focus is (in the
    // browser, whose keys go to the focus alone, the control takes it, showing no focus ring).
    virtual void Press(Key key, unsigned held = kNone) = 0;
    virtual void Press(char letter, unsigned held) = 0;
    virtual void Press(const vcl::TControl& to, Key key) = 0;
    // Types the text, character by character, into the control that has the focus.
    virtual void Type(std::string_view text) = 0;
    // A left click at a point of the control, in its own coordinates.
    virtual void Click(const vcl::TControl& control, int x, int y) = 0;
    void Click(const vcl::TControl& control) { Click(control, control.Width() / 2, control.Height() / 2); }
    // Two quick presses and releases of a button at one point, which the system makes a double
    // click of.
    virtual void DoubleClick(const vcl::TControl& control, int x, int y, vcl::TMouseButton button) = 0;
    // A mouse button pressed (down) or released at a point given in the control's coordinates,
    // inside it or not, with the modifiers held: the system hands it to whichever control takes
    // it there.
    virtual void Mouse(const vcl::TControl& control, int x, int y, vcl::TMouseButton button, bool down,
                       unsigned held = kNone) = 0;
    // Takes the messages waiting, as the program's loop would, up to the request to end it.
    virtual void TakeMessages() = 0;
    // Puts a text on the system's clipboard, as another program copies it.
    virtual void SetClipboard(std::string_view text) = 0;

    // What the control, or the window's client area, shows on the screen, read pixel by pixel
    // from the system.
    virtual vcl::TCanvas Shown(const vcl::TControl& control) = 0;
    virtual vcl::TCanvas Shown(const shell::TForm& form) = 0;
    // The colour the system shows for a colour of its own scheme (clBtnFace, clMenu...); any
    // other colour as it is.
    virtual vcl::TColor SystemColor(vcl::TColor color) = 0;
    // The user drags the window's side until its client area is this wide.
    virtual void SetClientWidth(const shell::TForm& form, int width) = 0;
    // The width the control's text takes in the font the control shows it in, and the width a
    // field has for its text inside its frame and margins.
    virtual int TextWidth(const vcl::TControl& control) = 0;
    virtual int TextRoom(const vcl::TEdit& edit) = 0;

    // The window's place and size on the screen, frame included, and how many controls its client
    // area shows.
    virtual Area Outer(const shell::TForm& form) = 0;
    virtual int ControlsShown(const shell::TForm& form) = 0;

    // What a screen reader is told of a control or a window.
    virtual Heard Announce(const vcl::TControl& control) = 0;
    virtual Heard Announce(const shell::TForm& form) = 0;
    // The names a reader is given for a grid's columns, left to right.
    virtual std::vector<std::string> ColumnNames(const vcl::TStringGrid& grid) = 0;
    // Whether a reader hears the field's whole value: one text, whole, as the field shows it.
    virtual ::testing::AssertionResult HearsWholeValue(const vcl::TEdit& edit) = 0;
    // Whether the system tells a reader which caption labels a field (Heard::labelledBy);
    // where it does not, the caption is heard only as the field's name.
    virtual bool TellsLabels() const = 0;
    // Whether the system tells a reader this role of a control (Win32 tells its grid, and Wine a
    // button, as a plain client area).
    virtual bool TellsRole(Role role) const = 0;
    // Whether a field takes a paste of a million characters at once (Wine's edit control lays
    // such a line out for minutes).
    virtual bool TakesHugePastes() const = 0;
    // Whether the user can drag a window's side (SetClientWidth): a page's window keeps the size
    // its table gives.
    virtual bool ResizesWindows() const = 0;
    // Whether a test can read what a screen reader is told (Announce, ColumnNames,
    // HearsWholeValue): the desktop's accessibility interfaces; a browser's tree only where its
    // protocol opens it to a test (Chromium's DevTools do, Firefox's WebDriver BiDi does not).
    virtual bool TellsReaders() const = 0;

    // Runs action; when a report box opens meanwhile, notes what it shows and presses its OK
    // button. What the first box showed, or nothing where none opened.
    virtual std::optional<ReportSeen> CatchReport(const std::function<void()>& action) = 0;
};

// The driver of the backend this test is built on.
Driver& TheDriver();

// Whether the window holds what its table says, built at the table's own screen: the caption,
// the outer size, one control per row and no other, each of the row's kind at the row's
// position and size (captions size themselves: only their corner), with the row's text, tab
// order and the names a screen reader is given (a control's, a grid's columns), and Tab visiting
// the tab stops in tab order.
// The window must be the active one: the tab chain is walked with real Tab presses. Where the
// system tells no table (TellsRole), a grid's column names are not asked.
::testing::AssertionResult BuiltAsTableSays(Driver& ui, shell::TForm& form, const shell::LayoutTable& layout);

// A test that owns one window of class F, built as its main routine builds it at the layout's own
// 96 pixels per inch and text height 13 (Open again for other screen metrics), shown and active
// before each case. Application is reset before and after.
template <class F>
class DrivenWindow : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    void TearDown() override {
        window.reset();
        form = nullptr;
        shell::Application.Reset();
    }

    void Open(shell::ScreenMetrics metrics = {96, 13}) {
        window.reset();
        form = nullptr;
        shell::Application.Reset();
        shell::Application.CreateForm(form, metrics);
        window.reset(form);
        visibleWhenBuilt = form->Visible();
        form->Show();
        ASSERT_TRUE(ui.Activate(*form));
    }

    Driver& ui = TheDriver();
    F* form = nullptr;
    std::unique_ptr<F> window;
    bool visibleWhenBuilt = false;
};

}  // namespace testsupport
