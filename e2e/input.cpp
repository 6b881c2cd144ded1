/*
 * Turns a user's actions into X input for the window under test. Mouse, keyboard, focus and
 * geometry calls run xdotool through one function, which checks its result and syncs with the
 * server; a close request goes out directly as an X event. Clicks, presses, releases, typing, keys
 * and close requests are noted before they are sent, so that FailIfGone can name the one after
 * which a program ended.
 */
#include "e2e/input.h"
#include "e2e/processes.h"
#include "e2e/xwindows.h"

#include <QProcess>
#include <QRect>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <string>

namespace e2e {

namespace {

// The pointer moved to a point of the window, then one action of a button there: "click",
// "mousedown" or "mouseup".
void Pointer(unsigned long window, QPoint at, const char* action, int button) {
    // The position is read afresh for each action, so a moved window is still hit: with its client
    // area at (100, 50), point (10, 20) becomes (110, 70) on the screen.
    const QPoint onScreen = WindowGeometry(window).topLeft() + at;
    Xdotool(
        {"mousemove", QString::number(onScreen.x()), QString::number(onScreen.y()), action, QString::number(button)});
}

std::string Where(QPoint at) { return "(" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ")"; }

}  // namespace

void Xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start("xdotool", arguments);
    const bool ended = tool.waitForFinished(30000);
    // A failed expectation marks the case as failed but does not stop it, so the caller goes on.
    EXPECT_TRUE(ended && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        << "xdotool " << arguments.join(' ').left(200).toStdString()
        << " failed: " << tool.readAllStandardError().toStdString();
    // The input is with the X server once this process's next request comes back.
    XSync(X(), False);
}

void Click(unsigned long window, QPoint at, int button) {
    NoteInput("click of button " + std::to_string(button) + " at " + Where(at));
    Pointer(window, at, "click", button);
}

void PressAt(unsigned long window, QPoint at, int button) {
    NoteInput("press of button " + std::to_string(button) + " at " + Where(at));
    Pointer(window, at, "mousedown", button);
}

void ReleaseAt(unsigned long window, QPoint at, int button) {
    NoteInput("release of button " + std::to_string(button) + " at " + Where(at));
    Pointer(window, at, "mouseup", button);
}

void Type(const std::string& text) {
    NoteInput("typing \"" + text.substr(0, 40) + (text.size() > 40 ? "...\"" : "\""));
    // At 30 ms a character, about 1000 characters use up the 30 seconds Xdotool waits.
    Xdotool({"type", "--delay", "30", QString::fromStdString(text)});
}

void Key(const std::string& keys) {
    NoteInput("key " + keys);
    Xdotool({"key", QString::fromStdString(keys)});
}

void Focus(unsigned long window) { Xdotool({"windowfocus", "--sync", QString::number(window)}); }

void Resize(unsigned long window, int width, int height) {
    Xdotool({"windowsize", QString::number(window), QString::number(width), QString::number(height)});
}

void Move(unsigned long window, QPoint to) {
    Xdotool({"windowmove", QString::number(window), QString::number(to.x()), QString::number(to.y())});
}

void CloseWindow(unsigned long window) {
    char id[24];
    std::snprintf(id, sizeof id, "0x%lx", window);
    NoteInput(std::string("close request to window ") + id);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(X(), "WM_PROTOCOLS", False);
    // With format 32 Xlib takes the data as longs, even where a long has 64 bits.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(X(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask sends the event to the client that created the window.
    XSendEvent(X(), window, False, NoEventMask, &event);
    XFlush(X());
}

}  // namespace e2e
