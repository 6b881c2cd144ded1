#pragma once
// What a user does with the windows: real input through the XTEST extension (sent by xdotool),
// the window manager's requests that a user's drag or close box makes. Each call returns once the
// X server has taken the input; Idle (screen.h) waits for the program to have handled it.

#include <QPoint>
#include <QStringList>

#include <string>

namespace e2e {

// Runs xdotool with the arguments; a case in which it fails fails.
void Xdotool(const QStringList& arguments);

// Coordinates are client coordinates of the window.
void Click(unsigned long window, QPoint at, int button = 1);
inline void Click(unsigned long window, int x, int y, int button = 1) { Click(window, QPoint(x, y), button); }
// A button pressed at a point and held, and released at a point.
void PressAt(unsigned long window, QPoint at, int button);
void ReleaseAt(unsigned long window, QPoint at, int button);
void Type(const std::string& text);
void Key(const std::string& keys);  // xdotool key names, e.g. "ctrl+a", "Return"

// Gives the window the keyboard focus, as a window manager does when it is clicked.
void Focus(unsigned long window);
// Asks for a new size of the window's client area, as a user's drag of its border does.
void Resize(unsigned long window, int width, int height);
// Moves the window's top-left corner to the point on the screen, as a drag of its title bar does.
void Move(unsigned long window, QPoint to);
// Asks the window to close, as its close box and Alt+F4 do.
void CloseWindow(unsigned long window);

}  // namespace e2e
