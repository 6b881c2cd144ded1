#pragma once
// Helpers for driving real windows in tests: clicks, message boxes, what the screen shows.

#include "shell/application.h"
#include "platform/canvas.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QRect>
#include <QImage>
#include <QTest>
#include <QWidget>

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
// the window; window is set as soon as it exists.
template <class F>
std::unique_ptr<F> OpenWindow(F*& window, shell::ScreenMetrics metrics = {96, 13}) {
    shell::Application.Reset();
    shell::Application.CreateForm(window, metrics);
    std::unique_ptr<F> owner(window);
    window->show();
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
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
// The names a screen reader gives the columns of a table (a grid), left to right.
std::vector<std::string> ColumnNames(QWidget* table);

// Left click in the middle of a widget, as the user does it.
void Click(QWidget* widget);

// What the widget shows on screen, rendered as the window system would draw it.
QImage Shown(QWidget* widget);
// One pixel of what the widget shows, as a colour with red in the low byte.
vcl::TColor ShownPixel(const QImage& shown, int x, int y);

}  // namespace testsupport
