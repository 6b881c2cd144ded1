#pragma once
// What the Qt backend asks of X11 itself, where Qt tells nothing: whether a server answers, the
// frame a reparenting window manager puts around a window, and a client size asked for in the
// screen's own pixels. Elsewhere (Wayland, offscreen) each of these finds no X11 and says so.

#include <QByteArray>
#include <QSize>
#include <QWidget>

#include <optional>
#include <string>

namespace shell::qt {

// Whether an X server answers at the display named.
bool XServerAnswers(const std::string& display);

// The frame's extents in the screen's own pixels, left + right and top + bottom, where the window
// system tells them. The toolkit's frame margins are in scaled pixels, each side rounded by
// itself, so on a scaled screen they can miss the frame by a pixel.
std::optional<QSize> ScreenFrameExtents(const QWidget* window);

// Asks the X server for a new client size in the screen's pixels, naming no position, so the
// window stays wherever the window manager has put its frame. False where there is no X11.
bool RequestClientSize(const QWidget* window, QSize size);

// Whether a native event is X11's note that a property of the window changed: a reparenting window
// manager sets the frame extents as a property of the window after it has framed it, and nothing
// else tells the toolkit's widgets of it.
bool IsPropertyNote(const QByteArray& type, const void* message, const QWidget* window);

}  // namespace shell::qt
