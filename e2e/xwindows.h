#pragma once
// What the X server tells of the windows on the test display: which window is a program's, its
// caption, icon and place, where the keyboard focus is, and whether a window manager is at work.
// Read over this process's own connection to the display.

#include <QImage>
#include <QRect>
#include <QSize>

#include <string>

struct _XDisplay;

namespace e2e {

// This process's connection to the test display, opened at the first call.
_XDisplay* X();
// Closes that connection, before the server goes.
void CloseX();

// A viewable window of the process pid with the caption, at any depth below the root (a window
// manager reparents windows into frames); 0 where there is none.
unsigned long FindWindow(unsigned long pid, const std::string& caption);
// The windows of the process pid, with their captions and whether they are viewable, for a case
// that did not find the one it waited for.
std::string DescribeWindows(unsigned long pid);
// Whether the window is mapped and all the windows it lies in are.
bool Viewable(unsigned long window);
// Whether the window still exists.
bool Exists(unsigned long window);

std::string WindowName(unsigned long window);
// The process the window says it belongs to; 0 where it does not say.
unsigned long WindowPid(unsigned long window);
// The window's client area in root coordinates.
QRect WindowGeometry(unsigned long window);
// The window as the user sees it in root coordinates: the client area with the frame that a
// window manager put around it (the client area alone where there is none).
QRect OuterGeometry(unsigned long window);
// The window manager's frame around the window: the outermost window below the root that holds it
// (the window itself where there is no frame).
unsigned long FrameWindow(unsigned long window);
// Waits until the window is gone from the server, or false when it is still there after the time.
bool WaitForDestroyed(unsigned long window, int timeoutMs = 10000);
// The icon the window gives the desktop for its title bar and task list, at the size asked for
// (a null image where it gives none of that size).
QImage WindowIcon(unsigned long window, QSize size);

// Whether the keyboard focus is in the window (or in a window inside it).
bool HasFocus(unsigned long window);
// Waits until the keyboard focus is in the window; false when it did not come in time.
bool WaitForFocus(unsigned long window, int timeoutMs = 5000);

// A window manager is at work while some client holds the redirection of the root window's
// children and the check window it names on the root window exists.
bool WindowManagerAnnounced();
// Waits until the window manager at work, if any, has done what it was asked before the call: it
// carries out a request to resize a window it does not manage in its event loop, after those.
bool WindowManagerCaughtUp(int timeoutMs = 30000);

}  // namespace e2e
