#include "e2e/clipboard.h"
#include "e2e/input.h"
#include "e2e/wait.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <optional>

namespace e2e {

namespace {

// A marker in our own clipboard shows when the program's copy has replaced it.
constexpr char kNoCopyYet[] = "<no copy yet>";

// Asks the clipboard's owner for its text as another program does, on a connection and a window
// of its own, and waits for this request's own answer until the deadline. The toolkit's reader
// gives up on an owner after five seconds, which a program busy with a long text takes on a
// loaded machine; its late answer then comes in as the answer to the next request, and the text
// read back is empty or garbage. Here nothing is given up before the deadline, and the window,
// closed with the connection, takes no answer meant for an earlier request.
// Empty where the owner has no text; nothing where no answer came in time.
class ClipboardRequest {
public:
    ClipboardRequest() : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        const Window root = DefaultRootWindow(display_);
        window_ = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display_, window_, PropertyChangeMask);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        property_ = XInternAtom(display_, "E2E_CLIPBOARD_TEXT", False);
        incr_ = XInternAtom(display_, "INCR", False);
    }
    ~ClipboardRequest() {
        if (display_) XCloseDisplay(display_);
    }
    ClipboardRequest(const ClipboardRequest&) = delete;
    ClipboardRequest& operator=(const ClipboardRequest&) = delete;

    std::optional<std::string> Text(const QDeadlineTimer& deadline) {
        if (!display_) return std::nullopt;
        XConvertSelection(display_, clipboard_, utf8_, property_, window_, CurrentTime);
        XFlush(display_);
        XEvent notify{};
        if (!Next(
                deadline,
                [&](const XEvent& e) {
                    return e.type == SelectionNotify && e.xselection.requestor == window_ &&
                           e.xselection.selection == clipboard_ && e.xselection.target == utf8_;
                },
                &notify))
            return std::nullopt;
        if (notify.xselection.property == None) return std::string();
        Atom type = None;
        std::string text = Take(&type);
        if (type != incr_) return text;
        // A text too long for one request comes in pieces, each put in the property once this
        // side has deleted the one before; an empty piece ends it.
        text.clear();
        for (;;) {
            XEvent changed{};
            if (!Next(
                    deadline,
                    [&](const XEvent& e) {
                        return e.type == PropertyNotify && e.xproperty.window == window_ &&
                               e.xproperty.atom == property_ && e.xproperty.state == PropertyNewValue;
                    },
                    &changed))
                return std::nullopt;
            const std::string piece = Take(&type);
            if (piece.empty()) return text;
            text += piece;
        }
    }

private:
    // Waits for the first event that passes the test, serving this process's own meanwhile.
    template <typename Test>
    bool Next(const QDeadlineTimer& deadline, Test test, XEvent* found) {
        return WaitUntil(
            [&] {
                while (XPending(display_)) {
                    XNextEvent(display_, found);
                    if (test(*found)) return true;
                }
                return false;
            },
            static_cast<int>(deadline.remainingTime()));
    }
    // The property's whole value, deleted once read.
    std::string Take(Atom* type) {
        std::string value;
        long offset = 0;
        for (;;) {
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, window_, property_, offset, 1L << 20, False, AnyPropertyType, type,
                                   &format, &items, &after, &data) != Success)
                break;
            const unsigned long bytes = items * (format == 32 ? sizeof(long) : format / 8);
            if (data) {
                value.append(reinterpret_cast<const char*>(data), bytes);
                XFree(data);
            }
            if (after == 0 || format != 8) break;
            offset += static_cast<long>(bytes / 4);
        }
        XDeleteProperty(display_, window_, property_);
        XFlush(display_);
        return value;
    }

    Display* display_;
    Window window_ = None;
    Atom clipboard_ = None, utf8_ = None, property_ = None, incr_ = None;
};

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
    // Asked over the X server even while this process still holds its own offer: the toolkit
    // learns that another program took the clipboard only later, and this process's own answer
    // comes from its event loop, served while the request waits. While the owner changes hands
    // there may be no text at all for a moment.
    const QDeadlineTimer deadline(timeoutMs);
    std::string text = previous;
    WaitUntil(
        [&] {
            ClipboardRequest request;
            const std::optional<std::string> answer = request.Text(deadline);
            if (!answer) return true;  // no answer before the deadline: nothing more to wait for
            text = *answer;
            return text != previous && !text.empty();
        },
        timeoutMs);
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

ClipboardManager::ClipboardManager() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    manager_ = XInternAtom(display_, "CLIPBOARD_MANAGER", False);
    saveTargets_ = XInternAtom(display_, "SAVE_TARGETS", False);
    XSetSelectionOwner(display_, manager_, window_, CurrentTime);
    XFlush(display_);
}

ClipboardManager::~ClipboardManager() {
    if (display_) XCloseDisplay(display_);
}

bool ClipboardManager::Running() const { return display_ && XGetSelectionOwner(display_, manager_) == window_; }

bool ClipboardManager::Serve() {
    while (display_ && XPending(display_)) {
        XEvent event{};
        XNextEvent(display_, &event);
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = display_;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = None;
        // The program that asks waits for the answer, and meanwhile gives its clipboard's text.
        if (request.selection == manager_ && request.target == saveTargets_) {
            asked_ = true;
            saved_ = ClipboardRequest().Text(QDeadlineTimer(10000));
            reply.property = request.property;
        }
        XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(display_);
    }
    return asked_;
}

}  // namespace e2e
