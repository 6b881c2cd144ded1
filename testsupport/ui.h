#pragma once
// Helpers for driving real windows in tests: the window fixture, clicks, message boxes, what the
// screen shows, and the check of a window against its layout table.

#include "platform/controls.h"
#include "shell/application.h"
#include "shell/layout.h"
#include "testsupport/driver.h"
#include "testsupport/widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QRect>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct MessageBoxSeen {
    std::string title;
    std::string text;
    bool errorIcon = false;
    int buttons = 0;
    QRect frame;        // the box on the screen, frame included
    QRect screen;       // the screen's available area
    QImage label;       // what the box's text looks like
    int labelRoom = 0;  // the width the text has inside the box
    QFont labelFont;
};

// Runs action; when a modal message box opens meanwhile, notes what it shows and presses its OK
// button. Returns what the first box showed, or nothing when none opened.
std::optional<MessageBoxSeen> CatchMessageBox(const std::function<void()>& action);

// Builds a program's window as its main routine does, at the layout's own 96 pixels per inch and
// text height 13 unless told otherwise, shows it and makes it the active window. The caller owns
// the window; window is set as soon as it exists. visibleWhenBuilt, where given, tells whether the
// window showed itself while it was built, before anyone called show().
template <class F>
std::unique_ptr<F> OpenWindow(F*& window, shell::ScreenMetrics metrics = {96, 13}, bool* visibleWhenBuilt = nullptr) {
    shell::Application.Reset();
    shell::Application.CreateForm(window, metrics);
    std::unique_ptr<F> owner(window);
    if (visibleWhenBuilt) *visibleWhenBuilt = window->Visible();
    window->Show();
    QWidget* widget = Q(window);
    QApplication::setActiveWindow(widget);
    (void)QTest::qWaitForWindowExposed(widget);
    (void)QTest::qWaitForWindowActive(widget);
    return owner;
}

// What a screen reader is told of a widget: its role, its name, and the text of the label
// announced as labelling it ("" where none does).
struct Announced {
    QAccessible::Role role = QAccessible::NoRole;
    std::string name;
    std::string labelledBy;
};
Announced Announce(QWidget* widget);
inline Announced Announce(const vcl::TControl* control) { return Announce(Q(control)); }
inline Announced Announce(const shell::TForm* form) { return Announce(Q(form)); }
// The names a screen reader gives the columns of a table (a grid), left to right.
std::vector<std::string> ColumnNames(QWidget* table);
inline std::vector<std::string> ColumnNames(const vcl::TStringGrid* grid) { return ColumnNames(Q(grid)); }

// A test that owns one window of class F (driver.h), for the cases that drive it by Qt's own calls.
template <class F>
using WindowTest = DrivenWindow<F>;

// Left click in the middle of a widget, as the user does it.
void Click(QWidget* widget);
inline void Click(const vcl::TControl* control) { Click(Q(control)); }

// What the widget shows on screen, rendered as the window system would draw it.
QImage Shown(QWidget* widget);
inline QImage Shown(const vcl::TControl* control) { return Shown(Q(control)); }
inline QImage Shown(const shell::TForm* form) { return Shown(Q(form)); }

// Whether the image control shows exactly its surface.
::testing::AssertionResult ShowsItsSurface(vcl::TImage* image);

}  // namespace testsupport
