#pragma once
// What the screen shows, read back as a user sees it, and the moment to read it: once the program
// has handled the input sent to it and painted.

#include <QImage>
#include <QRect>
#include <QString>

namespace e2e {

// What the screen shows of a rectangle in the window's client coordinates.
QImage Grab(unsigned long window, const QRect& area);
// Waits until the program that owns the window has handled all input sent before the call and
// painted what that changed: it answers the window manager's ping only when its event loop comes
// to it, after the input and any long handler before it. False when no answer came in time.
bool Idle(unsigned long window, int timeoutMs = 30000);
// What the screen shows of the area once the program is idle and its picture has stopped changing.
QImage Shown(unsigned long window, const QRect& area);
// What the screen shows of the whole window, once the program is idle.
QImage ShownWindow(unsigned long window);

// How a critical message box with this caption and text looks, drawn here off the screen with the
// same toolkit as the programs use: a box on the screen that looks exactly like it says the text.
QImage MessageBoxPicture(const QString& caption, const QString& text);

}  // namespace e2e
