// The window tests' driver on Win32: real input (SendInput) to the real windows behind the
// controls, their messages taken as the program's loop takes them, what a control shows read
// back from its window, the system's own accessibility proxies a screen reader asks.

#include "testsupport/driver.h"

#include "platform/win32/bridge.h"
#include "shell/win32/window.h"
#include "testsupport/canvas_checks.h"
#include "testsupport/win32/input.h"

#include <oleacc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace testsupport {

bool win32::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The quit message, which a handler that ends the program leaves, is kept for the loop that
    // ends by it; the messages behind it are taken meanwhile.
    std::optional<WPARAM> quit;
    bool held = false;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = msg.wParam;
                continue;
            }
            shell::win32::Dispatch(msg);
        }
        if (condition()) {
            held = true;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 50)),
                                  QS_ALLINPUT);
    }
    if (quit) PostQuitMessage(static_cast<int>(*quit));
    return held;
}

namespace {

using vcl::win32::Narrow;
using vcl::win32::Widen;
using win32::WaitFor;

HWND Handle(const vcl::TControl& control) { return vcl::win32::Handle(&control); }

// Sends the input and takes the messages it causes: the system queues the input before SendInput
// returns, and it is taken once none is left.
void Send(std::vector<INPUT> inputs) {
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    EXPECT_EQ(sent, inputs.size()) << "the system refused the input";
    WaitFor([] {
        MSG msg;
        return !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_INPUT);
    });
}

INPUT KeyInput(WORD vk, bool up, bool extended = false) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return in;
}

// Presses and releases a key, holding the modifiers given.
void Tap(WORD vk, unsigned held, bool extended = false) {
    std::vector<WORD> modifiers;
    if (held & kControl) modifiers.push_back(VK_CONTROL);
    if (held & kShift) modifiers.push_back(VK_SHIFT);
    std::vector<INPUT> in;
    for (WORD m : modifiers) in.push_back(KeyInput(m, false));
    in.push_back(KeyInput(vk, false, extended));
    in.push_back(KeyInput(vk, true, extended));
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) in.push_back(KeyInput(*m, true));
    Send(in);
}

struct VirtualKey {
    WORD vk;
    bool extended;  // the key of the navigation block, not the keypad's of the same code
};

VirtualKey Virtual(Key key) {
    switch (key) {
    case Key::Tab:
        return {VK_TAB, false};
    case Key::Enter:
        return {VK_RETURN, false};
    case Key::KeypadEnter:
        return {VK_RETURN, true};
    case Key::Escape:
        return {VK_ESCAPE, false};
    case Key::Space:
        return {VK_SPACE, false};
    case Key::Backspace:
        return {VK_BACK, false};
    case Key::Home:
        return {VK_HOME, true};
    case Key::End:
        return {VK_END, true};
    case Key::Left:
        return {VK_LEFT, true};
    case Key::Right:
        return {VK_RIGHT, true};
    case Key::Insert:
        return {VK_INSERT, true};
    }
    return {0, false};
}

std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

Role RoleOf(long role) {
    switch (role) {
    case ROLE_SYSTEM_WINDOW:
        return Role::Window;
    case ROLE_SYSTEM_TEXT:
        return Role::Edit;
    case ROLE_SYSTEM_PUSHBUTTON:
        return Role::Button;
    case ROLE_SYSTEM_TABLE:
        return Role::Table;
    case ROLE_SYSTEM_CLIENT:
        return Role::Client;
    default:
        return Role::Other;
    }
}

// What the system's proxy of a window tells a reader: the window's own object (OBJID_WINDOW) or
// its client's (OBJID_CLIENT).
struct Proxy {
    Proxy(HWND hwnd, LONG object) {
        if (AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(object), IID_IAccessible,
                                       reinterpret_cast<void**>(&accessible)) != S_OK)
            accessible = nullptr;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
    }
    ~Proxy() {
        if (accessible) accessible->Release();
    }
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    std::optional<std::string> Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const {
        BSTR text = nullptr;
        if (!accessible || (accessible->*get)(self, &text) != S_OK || !text) return std::nullopt;
        std::string result = Narrow(text);
        SysFreeString(text);
        return result;
    }
    Heard Hears() const {
        Heard heard;
        heard.name = Text(&IAccessible::get_accName).value_or("");
        VARIANT role;
        VariantInit(&role);
        if (accessible && accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4)
            heard.role = RoleOf(role.lVal);
        return heard;
    }

    IAccessible* accessible = nullptr;
    VARIANT self;
};

// What a window shows, read back from it pixel by pixel.
vcl::TCanvas Picture(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const int width = client.right, height = client.bottom;
    vcl::TCanvas picture(width, height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC screen = GetDC(hwnd);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        const HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(bits);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
                picture.SetPixel(x, y, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
            }
        }
        SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, screen);
    return picture;
}

// The width of a text in the font the window shows its text in.
int TextExtent(HWND hwnd, const std::wstring& text) {
    const HDC dc = GetDC(hwnd);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return size.cx;
}

// Whether this is Wine rather than Windows: Wine's own library exports its version.
bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

Area AreaOf(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

class Win32Driver : public Driver {
public:
    std::string Name() const override { return "Win32"; }

    ::testing::AssertionResult Activate(const shell::TForm& form) override {
        const HWND hwnd = shell::win32::Handle(&form);
        SetForegroundWindow(hwnd);
        if (!WaitFor([&] { return GetForegroundWindow() == hwnd; }))
            return ::testing::AssertionFailure() << "the window is not the foreground window";
        const std::vector<vcl::TControl*> stops = form.TabStops();
        if (!stops.empty() && !WaitFor([&] { return HasFocus(*stops.front()); }))
            return ::testing::AssertionFailure() << stops.front()->Name << ", the first tab stop, has no focus";
        return ::testing::AssertionSuccess();
    }
    bool HasFocus(const vcl::TControl& control) override { return GetFocus() == Handle(control); }
    void Focus(const vcl::TControl& control) override {
        SetFocus(Handle(control));
        WaitFor([] { return true; });
    }
    std::string SelectedText(const vcl::TEdit& edit) override {
        DWORD from = 0, to = 0;
        SendMessageW(Handle(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        return Narrow(WindowText(Handle(edit)).substr(from, to - from));
    }
    ::testing::AssertionResult LeaveAndReturn(const shell::TForm& form) override {
        const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 400, 200, 100,
                                           nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(other);
        const bool left = WaitFor([&] { return GetForegroundWindow() == other; });
        SetForegroundWindow(shell::win32::Handle(&form));
        const ::testing::AssertionResult back = ReturnedTo(form);
        DestroyWindow(other);
        if (!left) return ::testing::AssertionFailure() << "the other window did not come to the front";
        return back;
    }
    ::testing::AssertionResult ReturnedTo(const shell::TForm& form) override {
        const HWND hwnd = shell::win32::Handle(&form);
        if (!WaitFor([&] { return GetForegroundWindow() == hwnd && GetActiveWindow() == hwnd; }))
            return ::testing::AssertionFailure() << "the window is not active again";
        return ::testing::AssertionSuccess();
    }

    void Press(Key key, unsigned held) override {
        const VirtualKey k = Virtual(key);
        Tap(k.vk, held, k.extended);
    }
    void Press(char letter, unsigned held) override { Tap(static_cast<WORD>(letter), held); }
    void Press(const vcl::TControl& to, Key key) override {
        const VirtualKey k = Virtual(key);
        const LPARAM extended = k.extended ? LPARAM{1} << 24 : 0;
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(k.vk, MAPVK_VK_TO_VSC)) << 16;
        SendMessageW(Handle(to), WM_KEYDOWN, k.vk, 1 | scan | extended);
        SendMessageW(Handle(to), WM_KEYUP, k.vk, 1 | scan | extended | (LPARAM{3} << 30));
        WaitFor([] { return true; });
    }
    // Each character by the key that types it on the keyboard's layout, with Shift where it needs
    // it; one the layout has no key for comes as the character itself (VK_PACKET).
    void Type(std::string_view text) override {
        for (wchar_t c : Widen(text)) {
            const SHORT key = VkKeyScanW(c);
            if (key != -1 && (HIBYTE(key) & ~1) == 0) {
                Tap(LOBYTE(key), (HIBYTE(key) & 1) ? kShift : kNone);
                continue;
            }
            INPUT in[2] = {};
            for (INPUT& i : in) {
                i.type = INPUT_KEYBOARD;
                i.ki.wScan = c;
                i.ki.dwFlags = KEYEVENTF_UNICODE;
            }
            in[1].ki.dwFlags |= KEYEVENTF_KEYUP;
            Send({in[0], in[1]});
        }
    }
    void Click(const vcl::TControl& control, int x, int y) override {
        Mouse(control, x, y, vcl::mbLeft, true, kNone);
        Mouse(control, x, y, vcl::mbLeft, false, kNone);
    }
    void DoubleClick(const vcl::TControl& control, int x, int y, vcl::TMouseButton button) override {
        // In one input, so that the second press comes within the system's double-click time.
        std::vector<INPUT> in = MouseInput(control, x, y, button, true, kNone);
        for (bool down : {false, true, false}) {
            const std::vector<INPUT> more = MouseInput(control, x, y, button, down, kNone);
            in.insert(in.end(), more.begin(), more.end());
        }
        Send(in);
    }
    void Mouse(const vcl::TControl& control, int x, int y, vcl::TMouseButton button, bool down,
               unsigned held) override {
        Send(MouseInput(control, x, y, button, down, held));
    }
    static std::vector<INPUT> MouseInput(const vcl::TControl& control, int x, int y, vcl::TMouseButton button,
                                         bool down, unsigned held) {
        POINT at{x, y};
        ClientToScreen(Handle(control), &at);
        std::vector<INPUT> in;
        if (held & kShift) in.push_back(KeyInput(VK_SHIFT, false));
        INPUT mouse{};
        mouse.type = INPUT_MOUSE;
        mouse.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
        mouse.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
        mouse.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        in.push_back(mouse);
        mouse.mi.dx = mouse.mi.dy = 0;
        switch (button) {
        case vcl::mbLeft:
            mouse.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
            break;
        case vcl::mbRight:
            mouse.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
            break;
        case vcl::mbMiddle:
            mouse.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
            break;
        }
        in.push_back(mouse);
        if (held & kShift) in.push_back(KeyInput(VK_SHIFT, true));
        return in;
    }
    // The quit message among them is taken too: the loop it would end is not running.
    void TakeMessages() override {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_QUIT) shell::win32::Dispatch(msg);
        }
    }
    void SetClipboard(std::string_view text) override {
        const std::wstring wide = Widen(text);
        const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        ASSERT_NE(memory, nullptr);
        std::copy_n(wide.c_str(), wide.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
        GlobalUnlock(memory);
        // The clipboard takes data only from an owner window.
        ASSERT_TRUE(WaitFor([] { return OpenClipboard(GetActiveWindow()) != FALSE; }));
        EmptyClipboard();
        const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        CloseClipboard();
        if (!taken) GlobalFree(memory);
        ASSERT_TRUE(taken) << "the clipboard refused the text";
    }

    vcl::TCanvas Shown(const vcl::TControl& control) override {
        const HWND hwnd = Handle(control);
        UpdateWindow(hwnd);
        WaitFor([] { return true; });
        return Picture(hwnd);
    }
    vcl::TCanvas Shown(const shell::TForm& form) override {
        const HWND hwnd = shell::win32::Handle(&form);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        WaitFor([] { return true; });
        return Picture(hwnd);
    }
    // The scheme's colours carry the system's index in their low byte.
    vcl::TColor SystemColor(vcl::TColor color) override {
        return (color & 0xFF000000u) != 0 ? GetSysColor(static_cast<int>(color & 0xFFu)) : color;
    }
    // A scroll bar that comes or goes on the way takes its width from the client area or gives
    // it back, so the side is dragged again until the client area has the width.
    void SetClientWidth(const shell::TForm& form, int width) override {
        const HWND hwnd = shell::win32::Handle(&form);
        for (int tries = 0; tries < 3; ++tries) {
            RECT outer{}, client{};
            GetWindowRect(hwnd, &outer);
            GetClientRect(hwnd, &client);
            if (client.right == width) return;
            SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left + width - client.right, outer.bottom - outer.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            WaitFor([] { return true; });
        }
    }
    int TextWidth(const vcl::TControl& control) override {
        const HWND hwnd = Handle(control);
        return TextExtent(hwnd, WindowText(hwnd));
    }
    int TextRoom(const vcl::TEdit& edit) override {
        RECT room{};
        SendMessageW(Handle(edit), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
        return room.right - room.left;
    }

    Area Outer(const shell::TForm& form) override {
        RECT r{};
        GetWindowRect(shell::win32::Handle(&form), &r);
        return AreaOf(r);
    }
    // The shown child windows of the window that holds the controls; a hidden text that holds a
    // field's own name for a screen reader is no control.
    int ControlsShown(const shell::TForm& form) override {
        const std::vector<vcl::TControl*> stops = form.TabStops();
        const vcl::TControl* any = stops.empty() ? nullptr : stops.front();
        if (!any) return 0;
        int shown = 0;
        for (HWND child = GetWindow(GetParent(Handle(*any)), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            shown += IsWindowVisible(child) != FALSE;
        return shown;
    }
    std::vector<std::string> ColumnNames(const vcl::TStringGrid&) override { return {}; }

    Heard Announce(const vcl::TControl& control) override { return Proxy(Handle(control), OBJID_CLIENT).Hears(); }
    // A reader hears a top-level window by its own object; where the system's proxies have none
    // (Wine's), by its client area's, which stands for the window.
    Heard Announce(const shell::TForm& form) override {
        Heard heard = Proxy(shell::win32::Handle(&form), OBJID_WINDOW).Hears();
        if (heard.role != Role::Other) return heard;
        heard = Proxy(shell::win32::Handle(&form), OBJID_CLIENT).Hears();
        if (heard.role == Role::Client) heard.role = Role::Window;
        return heard;
    }
    ::testing::AssertionResult HearsWholeValue(const vcl::TEdit& edit) override {
        const std::optional<std::string> value = Proxy(Handle(edit), OBJID_CLIENT).Text(&IAccessible::get_accValue);
        if (!value) return ::testing::AssertionFailure() << edit.Name << " tells a reader no value";
        if (value->empty() || *value != edit.Text())
            return ::testing::AssertionFailure() << "a reader hears \"" << *value << "\" of \"" << edit.Text() << '"';
        return ::testing::AssertionSuccess();
    }
    bool TellsLabels() const override { return false; }
    // The grid is a window class of our own, which the system's proxies tell as a plain client
    // area (named by its columns); Wine's tell a button so too.
    bool TellsRole(Role role) const override { return role != Role::Table && (role != Role::Button || !UnderWine()); }
    bool TakesHugePastes() const override { return !UnderWine(); }
    bool ResizesWindows() const override { return true; }
    bool TellsReaders() const override { return true; }

    // The box is watched from a thread of its own: the one that runs action is inside the box's
    // own loop while it is open.
    std::optional<ReportSeen> CatchReport(const std::function<void()>& action) override {
        const DWORD thread = GetCurrentThreadId();
        std::optional<ReportSeen> seen;
        std::atomic<bool> done = false;
        std::thread watcher([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!done && std::chrono::steady_clock::now() < end) {
                HWND box = nullptr;
                EnumThreadWindows(
                    thread,
                    [](HWND hwnd, LPARAM found) {
                        if (ClassOf(hwnd) != L"#32770" || !IsWindowVisible(hwnd)) return TRUE;
                        *reinterpret_cast<HWND*>(found) = hwnd;
                        return FALSE;
                    },
                    reinterpret_cast<LPARAM>(&box));
                if (!box) {
                    std::this_thread::yield();
                    continue;
                }
                const HWND label = GetDlgItem(box, 0xFFFF);
                const std::wstring text = WindowText(label);
                ReportSeen s{Narrow(WindowText(box)), Narrow(text), false, 0};
                RECT r{};
                GetWindowRect(box, &r);
                s.frame = AreaOf(r);
                MONITORINFO monitor{};
                monitor.cbSize = sizeof monitor;
                GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
                s.screen = AreaOf(monitor.rcWork);
                // The text is read once the box has drawn it. The box is visible a moment before
                // its thread has painted it (a paint asked from this thread is only queued there),
                // so the label is read again, once that thread has taken its messages, until it
                // shows more than its background.
                UpdateWindow(label);
                s.label = Picture(label);
                const auto blank = [](const vcl::TCanvas& c) {
                    return c.Width() == 0 || c.Height() == 0 ||
                           CountColor(c, c.Pixel(0, 0)) == static_cast<long>(c.Width()) * c.Height();
                };
                while (blank(s.label) && std::chrono::steady_clock::now() < end) {
                    SendMessageW(box, WM_NULL, 0, 0);
                    std::this_thread::yield();
                    s.label = Picture(label);
                }
                GetClientRect(label, &r);
                s.labelRoom = r.right;
                for (size_t from = 0; from <= text.size();) {
                    const size_t to = std::min(text.find(L' ', from), text.size());
                    s.widestWord = std::max(s.widestWord, TextExtent(label, text.substr(from, to - from)));
                    from = to + 1;
                }
                const HICON stop = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_HAND));
                for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                    const std::wstring cls = ClassOf(child);
                    if (cls == L"Button" || cls == L"BUTTON") ++s.buttons;
                    const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                    if (icon && icon == stop) s.stopIcon = true;
                }
                seen = s;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
        });
        action();
        done = true;
        watcher.join();
        return seen;
    }
};

}  // namespace

Driver& TheDriver() {
    static Win32Driver driver;
    return driver;
}

}  // namespace testsupport
