#pragma once
// Helpers for driving real windows in tests: clicks, message boxes, what the screen shows.

#include "canvas.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace testsupport {

struct MessageBoxSeen {
    std::string title;
    std::string text;
    bool errorIcon = false;
    int buttons = 0;
};

// Runs action; when a modal message box opens meanwhile, notes what it shows and presses its OK
// button. Returns what the first box showed, or nothing when none opened.
std::optional<MessageBoxSeen> CatchMessageBox(const std::function<void()>& action);

// Left click in the middle of a widget, as the user does it.
void Click(QWidget* widget);

// What the widget shows on screen, rendered as the window system would draw it.
QImage Shown(QWidget* widget);
// One pixel of what the widget shows, as a colour with red in the low byte.
vcl::TColor ShownPixel(const QImage& shown, int x, int y);

}  // namespace testsupport
