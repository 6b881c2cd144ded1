#include "e2e/clipboard.h"
#include "e2e/input.h"
#include "e2e/wait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace e2e {

namespace {

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

// A marker in our own clipboard shows when the program's copy has replaced it.
constexpr char kNoCopyYet[] = "<no copy yet>";

}  // namespace

void Offer(const QString& text) {
    // The server refuses the clipboard to a request stamped before the last owner took it, and the
    // toolkit stamps it with the last time it heard of; so it asks again once it has heard more.
    QClipboard* clipboard = QGuiApplication::clipboard();
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (clipboard->ownsClipboard() && clipboard->text() == text) return true;
            clipboard->setText(text);
            return false;
        },
        10000))
        << "this process did not get the clipboard";
}

std::string WaitForClipboard(const std::string& previous, int timeoutMs) {
    // While the owner changes hands the toolkit may read no text at all for a moment.
    std::string text = previous;
    WaitUntil([&] { return (text = ClipboardText()) != previous && !text.empty(); }, timeoutMs);
    return text;
}

namespace {

// Watches the clipboard's owner from its creation on, over a connection of its own.
class OwnerWatch {
public:
    OwnerWatch() : display_(XOpenDisplay(nullptr)) {
        int error = 0;
        if (!display_ || !XFixesQueryExtension(display_, &eventBase_, &error)) return;
        XFixesSelectSelectionInput(display_, DefaultRootWindow(display_), XInternAtom(display_, "CLIPBOARD", False),
                                   XFixesSetSelectionOwnerNotifyMask);
        XSync(display_, False);
    }
    ~OwnerWatch() {
        if (display_) XCloseDisplay(display_);
    }
    OwnerWatch(const OwnerWatch&) = delete;
    OwnerWatch& operator=(const OwnerWatch&) = delete;

    // Waits until some client has taken the clipboard since the watch began, and reads its text.
    std::string WaitForNewOwner(int timeoutMs) {
        EXPECT_NE(eventBase_, 0) << "the X server does not tell of new clipboard owners (XFIXES)";
        bool taken = false;
        WaitUntil(
            [&] {
                while (eventBase_ && XPending(display_)) {
                    XEvent event;
                    XNextEvent(display_, &event);
                    taken = taken || event.type == eventBase_ + XFixesSelectionNotify;
                }
                return taken;
            },
            timeoutMs);
        if (!taken) return "<no copy>";
        return Read(timeoutMs);
    }

private:
    // The clipboard's text as UTF-8, asked of its owner over this connection: what it holds now,
    // never a copy that a toolkit kept of what it held before. An owner that has only just taken
    // the clipboard may refuse the first requests (Wine's does while it takes in the copy), so
    // it is asked again until it hands the text over, as UTF-8 or else as Latin-1 text.
    std::string Read(int timeoutMs) {
        const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        const Atom into = XInternAtom(display_, "E2E_COPY", False);
        const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        std::string text = "<the clipboard's owner sent no text>";
        bool asked = false;
        int requests = 0;
        WaitUntil(
            [&] {
                if (!asked) {
                    const Atom target = requests++ % 2 == 0 ? utf8 : XA_STRING;
                    XConvertSelection(display_, clipboard, target, into, window, CurrentTime);
                    XFlush(display_);
                    asked = true;
                }
                XEvent event;
                if (!XCheckTypedWindowEvent(display_, window, SelectionNotify, &event)) return false;
                asked = false;
                Atom type = None;
                int format = 0;
                unsigned long items = 0, left = 0;
                unsigned char* data = nullptr;
                bool got = false;
                if (event.xselection.property == into &&
                    XGetWindowProperty(display_, window, into, 0, 1 << 24, True, AnyPropertyType, &type, &format,
                                       &items, &left, &data) == Success &&
                    data) {
                    got = (type == utf8 || type == XA_STRING) && format == 8;
                    if (got) text.assign(reinterpret_cast<const char*>(data), items);
                    XFree(data);
                }
                return got;
            },
            timeoutMs);
        XDestroyWindow(display_, window);
        return text;
    }

    Display* display_;
    int eventBase_ = 0;
};

}  // namespace

CopySeen copySeen = CopySeen::ByMarker;

std::string CopyFocused(int timeoutMs) {
    if (copySeen == CopySeen::ByNewOwner) {
        OwnerWatch watch;
        Key("ctrl+c");
        return watch.WaitForNewOwner(timeoutMs);
    }
    Offer(kNoCopyYet);
    Key("ctrl+c");
    return WaitForClipboard(kNoCopyYet, timeoutMs);
}

std::string CopyField(unsigned long window, QPoint at) {
    if (copySeen == CopySeen::ByNewOwner) {
        Click(window, at);
        Key("ctrl+a");
        return CopyFocused();
    }
    Offer(kNoCopyYet);
    Click(window, at);
    Key("ctrl+a");
    Key("ctrl+c");
    return WaitForClipboard(kNoCopyYet);
}

}  // namespace e2e
