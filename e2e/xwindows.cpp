#include "e2e/xwindows.h"
#include "e2e/wait.h"

#include <QMargins>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace e2e {

namespace {

Display* connection = nullptr;

// One property of a window as the server holds it, freed with the object.
class Property {
public:
    Property(Window window, const char* name, Atom type, long maxItems) {
        Atom actual = None;
        unsigned long after = 0;
        if (XGetWindowProperty(X(), window, XInternAtom(X(), name, False), 0, maxItems, False, type, &actual, &format_,
                               &count_, &after, &data_) != Success)
            data_ = nullptr;
    }
    ~Property() {
        if (data_) XFree(data_);
    }
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    // Its items of 32 bits, which Xlib hands over as longs; none where it holds no such items.
    std::span<const unsigned long> Items() const {
        if (!data_ || format_ != 32) return {};
        return {reinterpret_cast<const unsigned long*>(data_), count_};
    }
    // Its text, where it holds 8-bit items.
    std::string Text() const {
        if (!data_ || format_ != 8) return {};
        return std::string(reinterpret_cast<const char*>(data_), count_);
    }

private:
    int format_ = 0;
    unsigned long count_ = 0;
    unsigned char* data_ = nullptr;
};

struct Tree {
    Window root = 0;
    Window parent = 0;
    std::vector<Window> children;
};

std::optional<Tree> QueryTree(Window window) {
    Tree tree;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(X(), window, &tree.root, &tree.parent, &children, &count)) return std::nullopt;
    tree.children.assign(children, children + count);
    if (children) XFree(children);
    return tree;
}

// The window and the windows it lies in, from the window up to the one below the root: that
// last one is the frame, where a window manager made one.
std::vector<Window> Ancestry(Window window) {
    std::vector<Window> chain{window};
    for (std::optional<Tree> tree = QueryTree(window); tree && tree->parent != tree->root && tree->parent != 0;
         tree = QueryTree(tree->parent))
        chain.push_back(tree->parent);
    return chain;
}

// Every window below the root, depth first, with its attributes.
void EachWindow(Window parent, const std::function<void(Window, const XWindowAttributes&)>& visit) {
    const std::optional<Tree> tree = QueryTree(parent);
    if (!tree) return;
    for (Window child : tree->children) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(X(), child, &attributes)) continue;
        visit(child, attributes);
        EachWindow(child, visit);
    }
}

}  // namespace

Display* X() {
    if (!connection) connection = XOpenDisplay(nullptr);
    return connection;
}

void CloseX() {
    if (connection) XCloseDisplay(connection);
    connection = nullptr;
}

unsigned long FindWindow(unsigned long pid, const std::string& caption) {
    XSync(X(), False);
    Window found = 0;
    EachWindow(DefaultRootWindow(X()), [&](Window window, const XWindowAttributes& attributes) {
        if (!found && attributes.map_state == IsViewable && WindowPid(window) == pid && WindowName(window) == caption)
            found = window;
    });
    return found;
}

std::string DescribeWindows(unsigned long pid) {
    std::string seen;
    EachWindow(DefaultRootWindow(X()), [&](Window window, const XWindowAttributes& attributes) {
        if (WindowPid(window) == pid)
            seen += " \"" + WindowName(window) + "\"" + (attributes.map_state == IsViewable ? " viewable" : " hidden");
    });
    return seen.empty() ? " none" : seen;
}

bool Viewable(unsigned long window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(X(), window, &attributes) && attributes.map_state == IsViewable;
}

bool Exists(unsigned long window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(X(), window, &attributes) != 0;
}

std::string WindowName(unsigned long window) {
    return Property(window, "_NET_WM_NAME", XInternAtom(X(), "UTF8_STRING", False), 1024).Text();
}

unsigned long WindowPid(unsigned long window) {
    const Property pid(window, "_NET_WM_PID", XA_CARDINAL, 1);
    return pid.Items().size() == 1 ? pid.Items()[0] : 0;
}

QRect WindowGeometry(unsigned long window) {
    XWindowAttributes a;
    XGetWindowAttributes(X(), window, &a);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(X(), window, DefaultRootWindow(X()), 0, 0, &x, &y, &child);
    return QRect(x, y, a.width, a.height);
}

QRect OuterGeometry(unsigned long window) {
    // A window manager that announces its frame tells how far it reaches beyond the client area;
    // its frame window may be larger than what shows (mutter's holds invisible borders to grab).
    const Property extents(window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    const std::span<const unsigned long> side = extents.Items();  // left, right, top, bottom
    if (side.size() == 4) {
        return WindowGeometry(window).marginsAdded(QMargins(static_cast<int>(side[0]), static_cast<int>(side[2]),
                                                            static_cast<int>(side[1]), static_cast<int>(side[3])));
    }
    // Elsewhere the frame is all of it.
    return WindowGeometry(FrameWindow(window));
}

unsigned long FrameWindow(unsigned long window) { return Ancestry(window).back(); }

bool WaitForDestroyed(unsigned long window, int timeoutMs) {
    // Asking about a window that is gone draws an error; this one is expected, not reported.
    XSync(X(), False);
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const bool gone = WaitUntil([window] { return !Exists(window); }, timeoutMs);
    XSync(X(), False);
    XSetErrorHandler(previous);
    return gone;
}

QImage WindowIcon(unsigned long window, QSize size) {
    // _NET_WM_ICON: one or more pictures, each its width, its height and its ARGB pixels.
    const Property icon(window, "_NET_WM_ICON", XA_CARDINAL, 1 << 20);
    const std::span<const unsigned long> items = icon.Items();
    for (size_t i = 0; i + 2 <= items.size();) {
        const unsigned long w = items[i], h = items[i + 1];
        if (w == 0 || h == 0 || i + 2 + w * h > items.size()) break;
        if (static_cast<int>(w) == size.width() && static_cast<int>(h) == size.height()) {
            QImage found(size, QImage::Format_ARGB32);
            for (unsigned long p = 0; p < w * h; ++p)
                found.setPixel(static_cast<int>(p % w), static_cast<int>(p / w),
                               static_cast<QRgb>(items[i + 2 + p] & 0xFFFFFFFFu));
            return found;
        }
        i += 2 + w * h;
    }
    return {};
}

bool HasFocus(unsigned long window) {
    XSync(X(), False);
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(X(), &focused, &revert);
    if (focused <= PointerRoot) return false;
    const std::vector<Window> chain = Ancestry(focused);
    return std::find(chain.begin(), chain.end(), window) != chain.end();
}

bool WaitForFocus(unsigned long window, int timeoutMs) {
    return WaitUntil([window] { return HasFocus(window); }, timeoutMs);
}

bool WindowManagerAnnounced() {
    // The name alone outlives a manager that has ended, so it alone would take the last manager
    // for the next.
    XWindowAttributes rootAttributes;
    if (!XGetWindowAttributes(X(), DefaultRootWindow(X()), &rootAttributes) ||
        !(rootAttributes.all_event_masks & SubstructureRedirectMask))
        return false;
    const Property check(DefaultRootWindow(X()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
    if (check.Items().size() != 1 || check.Items()[0] == 0) return false;
    const std::optional<Tree> top = QueryTree(DefaultRootWindow(X()));
    return top && std::find(top->children.begin(), top->children.end(), check.Items()[0]) != top->children.end();
}

bool WindowManagerCaughtUp(int timeoutMs) {
    if (!WindowManagerAnnounced()) return true;
    // A window of this process's own, never shown, asks for a new size. While a manager holds the
    // redirection, the server hands that request to the manager instead of carrying it out, and
    // every manager carries it out as asked for a window it does not manage; the server then tells
    // the window. So the news comes once the manager has come to the request in its event loop,
    // after everything before it. (A request for frame extents would serve as well where it is
    // answered, but kwin answers none for a window it does not manage.)
    const Window root = DefaultRootWindow(X());
    const Window probe = XCreateSimpleWindow(X(), root, -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(X(), probe, StructureNotifyMask);
    // A manager that is still starting may drop what was asked of it meanwhile, so the request
    // goes again now and then, each time for a width not asked before, until an answer comes.
    int width = 1;
    int looks = 0;
    const bool answered = WaitUntil(
        [&] {
            if (looks++ % 20 == 0) {
                XResizeWindow(X(), probe, static_cast<unsigned>(++width), 1);
                XFlush(X());
            }
            XEvent event;
            while (XCheckTypedWindowEvent(X(), probe, ConfigureNotify, &event))
                if (event.xconfigure.width > 1) return true;
            return false;
        },
        timeoutMs);
    XDestroyWindow(X(), probe);
    XSync(X(), False);
    return answered;
}

}  // namespace e2e
