#include "e2e/screen.h"
#include "e2e/processes.h"
#include "e2e/wait.h"
#include "e2e/xwindows.h"

#include <QDeadlineTimer>
#include <QMessageBox>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace e2e {

QImage Grab(unsigned long window, const QRect& area) {
    XSync(X(), False);
    FailIfGone(window);
    XImage* image = XGetImage(X(), window, area.x(), area.y(), static_cast<unsigned>(area.width()),
                              static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!image) {
        FailIfGone(window);
        throw std::runtime_error("the area (" + std::to_string(area.x()) + ", " + std::to_string(area.y()) + ") " +
                                 std::to_string(area.width()) + "x" + std::to_string(area.height()) +
                                 " of the window cannot be read");
    }
    QImage out(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) out.setPixel(x, y, 0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFFu));
    XDestroyImage(image);
    return out;
}

bool Idle(unsigned long window, int timeoutMs) {
    // A connection of its own, which alone hears the answers sent to the root window (a Qt program
    // sends them to those who listen for changes of the root's structure, Wine to those who listen
    // for changes of its children's).
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    static long serial = 0;
    const QDeadlineTimer deadline(timeoutMs);
    bool answered = true;
    // Two rounds: the first answer may leave before the paint that the input asked for; the
    // second is asked for after it, so its answer follows that paint on the program's connection.
    for (int round = 0; round < 2 && answered; ++round) {
        const long token = ++serial;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = token;
        event.xclient.data.l[2] = static_cast<long>(window);
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
        // Meanwhile this process goes on serving what it offers, such as a clipboard the program
        // pastes.
        answered = WaitUntil(
            [&] {
                try {
                    FailIfGone(window);
                } catch (...) {
                    XCloseDisplay(display);
                    throw;
                }
                while (XPending(display)) {
                    XEvent reply;
                    XNextEvent(display, &reply);
                    if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                        static_cast<Atom>(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == token)
                        return true;
                }
                return false;
            },
            static_cast<int>(deadline.remainingTime()));
    }
    XCloseDisplay(display);
    return answered;
}

QImage Shown(unsigned long window, const QRect& area) {
    Idle(window);
    QImage shown = Grab(window, area);
    for (int i = 0; i < 20; ++i) {
        Idle(window);
        QImage again = Grab(window, area);
        if (again == shown) break;
        shown = std::move(again);
    }
    return shown;
}

QImage ShownWindow(unsigned long window) { return Shown(window, QRect(QPoint(0, 0), WindowGeometry(window).size())); }

QImage MessageBoxPicture(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.show();
    const QImage picture = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    box.hide();
    return picture;
}

}  // namespace e2e
